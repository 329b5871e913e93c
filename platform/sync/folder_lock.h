// A lock shared by the processes that may change one folder: a write lock (an open-file-
// description lock, dropped by the kernel when its holder closes or dies) on a file in the
// folder, made with the folder's own write permission, so that only a process that may write
// the folder can open it. A user who cannot change the folder can never hold up those who
// can; one who can is waited for only up to a limit.
#pragma once

#include <chrono>
#include <string>

namespace plat {

class FolderLock {
 public:
  // Takes the lock of `folder` (a host path ending in '/'), its file `name`, waiting at most
  // `limit` while another process holds it.
  FolderLock(const std::string& folder, const std::string& name, std::chrono::milliseconds limit);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // True when held, or when there is nothing to keep anyone from (no folder; a folder this
  // process may not write). False when another process held it beyond the limit, or when
  // something that is no lock file stands at the name.
  explicit operator bool() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace plat
