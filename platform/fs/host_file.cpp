#include "platform/fs/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace plat::fs {

std::optional<std::size_t> ReadHostFile(const std::string& hostPath, char* buffer, std::size_t capacity) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::size_t have = 0;
  bool ok = true;
  while (have < capacity) {
    const ssize_t n = ::read(fd, buffer + have, capacity - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    have += std::size_t(n);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return have;
}

}  // namespace plat::fs
