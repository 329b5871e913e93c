#include "platform/sync/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace plat {

FolderLock::FolderLock(const std::string& folder, const std::string& name, std::chrono::milliseconds limit) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    held_ = true;  // nothing in it to keep anyone from
    return;
  }
  // Read and write exactly for those who may write the folder.
  const mode_t mode = 0600 | (st.st_mode & S_IWGRP ? 0060 : 0) | (st.st_mode & S_IWOTH ? 0006 : 0);
  const std::string file = folder + name;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd_ >= 0) ::fchmod(fd_, mode);  // whatever the umask took away
  else if (errno == EEXIST) fd_ = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    // Not this process's to write (so neither is the folder): nothing to keep others from.
    held_ = errno == EACCES || errno == EPERM || errno == EROFS;
    return;
  }
  struct stat lock;
  if (::fstat(fd_, &lock) != 0 || !S_ISREG(lock.st_mode) || lock.st_nlink != 1) return;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_len = 1;
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
      held_ = true;
      return;
    }
    if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // drops the lock
}

}  // namespace plat
