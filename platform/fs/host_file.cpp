#include "platform/fs/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

std::optional<std::vector<std::string>> ListHostFiles(const std::string& hostPath) {
  DIR* dir = ::opendir(hostPath.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool file = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {  // the entry's type takes a look
      struct stat st;
      file = ::stat((hostPath + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (file) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace plat::fs
