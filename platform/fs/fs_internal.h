// Shared between the parts of the files-and-drives module; not part of its API.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"

namespace plat::fs::detail {

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }
inline bool HasDriveLetter(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// The components of a path, split at either separator, with "." dropped and ".." applied
// as text (never above the start).
std::vector<std::string> SplitComponents(std::string_view rest);

// The path made absolute against the current directory, in its own form ("C:\A\b" or
// "/x/y"), "." and ".." applied.
std::string AbsolutePath(std::string_view path);

// ToHostPath with the reason for an empty answer (ERROR_PATH_NOT_FOUND, ERROR_NOT_READY)
// and, when asked for, whether the path exists (unknown for an empty answer).
std::string ResolveHostPath(std::string_view path, LONG* error, PathPresence* presence = nullptr);

// The Win32 number for an errno of a file call (a few the base table leaves general).
LONG FsError(int err);
// Sets the last error and answers false.
bool Fail(LONG code);
inline bool FailErrno(int err) { return Fail(FsError(err)); }

// Name order of listings: without case, then by bytes so that the order is total.
bool NameLess(std::string_view a, std::string_view b);

// An owned file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now, so that a failing close is seen.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Runs the test's fault hook, if one is set (fault_hook.h): before every step that changes
// the disk.
void FaultPoint();

// The whole of `bytes`, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes);
// The rest of `from` into `to`.
bool CopyContents(int from, int to);
// The copy's last-write time is the source's, as on the other platform.
void KeepWriteTime(int fd, const struct stat& src);

// The stored drive table (machine hive "System\Drives\<letter>"); no defaults here.
std::vector<DriveInfo> LoadStoredDrives();
LONG StoreDrive(const DriveInfo& drive);
LONG EraseDrive(char letter);
// Writes the stored drive's "Media" value alone; ERROR_FILE_NOT_FOUND for a drive not stored.
LONG StoreDriveMedia(char letter, bool present);

}  // namespace plat::fs::detail
