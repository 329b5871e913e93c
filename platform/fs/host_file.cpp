/*
 * Keeps a folder open by descriptor and lists and reads its files relative to that, so both calls
 * stay with the same folder even when its path is renamed. A folder that could not be opened
 * raises nothing in the constructor; it shows as nullopt from each later call.
 */
#include "platform/fs/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat::fs {

namespace {

// The kernel's directory entry as getdents64 writes it.
struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

}  // namespace

HostFolder::HostFolder(const std::string& hostPath)
    : fd_(::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

HostFolder::~HostFolder() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::vector<std::string>> HostFolder::ListFiles() const {
  // Listing moves the descriptor's position, so each call rewinds first; without that a second
  // call would find nothing.
  if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return std::nullopt;
  // On the stack: opendir's heap buffer is large enough to make glibc consolidate its free
  // lists on every listing.
  alignas(LinuxDirent64) char buffer[8192];
  std::vector<std::string> names;
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    for (long at = 0; at < n;) {
      const auto* e = reinterpret_cast<const LinuxDirent64*>(buffer + at);
      // Steps on before the entry is judged, so that `continue` cannot stay on the same record.
      at += e->d_reclen;
      const char* name = e->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      bool file = e->d_type == DT_REG;
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {  // the entry's type takes a look
        struct stat st;
        // Flags of 0 follow a link: one to a plain file is listed, a dangling one is not.
        file = ::fstatat(fd_, name, &st, 0) == 0 && S_ISREG(st.st_mode);
      }
      if (file) names.emplace_back(name);
    }
  }
  return names;
}

std::optional<std::size_t> HostFolder::ReadFile(const std::string& name, char* buffer, std::size_t capacity) const {
  // A slash would lead out of the folder's own entries.
  if (fd_ < 0 || name.find('/') != std::string::npos) return std::nullopt;
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::size_t have = 0;
  bool ok = true;
  // A short read goes round again. A file longer than `capacity` is cut there, and the answer
  // equals `capacity` just as for an exact fit.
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
