// The confined changes: every step names its file relative to an open folder descriptor.
#include "platform/fs/confined_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/fs/fs_internal.h"

namespace plat::fs {

using detail::CopyContents;
using detail::Fd;
using detail::KeepWriteTime;
using detail::WriteAll;

namespace {

// Where an open descriptor really is: the kernel's path of it, links resolved.
std::string RealPathOfFd(int fd) {
  char link[32], buf[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, buf, sizeof buf);
  return n > 0 && static_cast<std::size_t>(n) < sizeof buf ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

bool IsWithin(const std::string& real, const std::string& folder) {
  if (real.empty() || folder.empty()) return false;
  return real == folder ||
         (real.compare(0, folder.size(), folder) == 0 && (folder == "/" || real[folder.size()] == '/'));
}

std::optional<std::string> RealFolder(const std::string& folder) {
  char buf[PATH_MAX];
  if (!::realpath(folder.c_str(), buf)) return std::nullopt;
  return std::string(buf);
}

// A path's last component and the open folder that holds it.
struct Place {
  Fd dir;
  std::string name;
};

// The place of `path`, when the folder that holds it really is inside `folder`; or the
// EPG data folder itself, found in the folder above it.
std::optional<Place> OpenPlace(const std::string& folder, std::string path) {
  std::optional<std::string> realFolder = RealFolder(folder);
  if (!realFolder) return std::nullopt;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::nullopt;
  Place place{Fd(::open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
              path.substr(slash + 1)};
  if (!place.dir.ok() || place.name.empty() || place.name == "." || place.name == "..") return std::nullopt;
  if (IsWithin(RealPathOfFd(place.dir.get()), *realFolder)) return place;
  struct stat entry, self;
  if (::fstatat(place.dir.get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      ::stat(realFolder->c_str(), &self) == 0 && entry.st_dev == self.st_dev && entry.st_ino == self.st_ino)
    return place;
  return std::nullopt;
}

std::string TempSuffix() {
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                bytes[5]);
  return text;
}

// Fills a new file beside the place's name, flushes it and renames it over the name. A
// file already there keeps its permission bits (never the set-id ones); a new one gets
// `newMode` under the umask. A folder at the name is not replaced.
template <typename Fill>
bool ReplaceWith(const Place& place, mode_t newMode, Fill fill) {
  struct stat old;
  const bool exists = ::fstatat(place.dir.get(), place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISDIR(old.st_mode)) return false;
  std::string temp;
  Fd out;
  for (int attempt = 0; attempt < 16 && !out.ok(); ++attempt) {
    std::string suffix = TempSuffix();
    if (suffix.empty()) return false;
    temp = "." + place.name + ".tmp" + suffix;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    out = Fd(::openat(place.dir.get(), temp.c_str(), flags, newMode & 0777));
    if (!out.ok() && errno != EEXIST) return false;
  }
  if (!out.ok()) return false;
  bool ok = fill(out.get()) && (!exists || !S_ISREG(old.st_mode) || ::fchmod(out.get(), old.st_mode & 0777) == 0) &&
            ::fsync(out.get()) == 0;
  ok = out.close() && ok;
  ok = ok && ::renameat(place.dir.get(), temp.c_str(), place.dir.get(), place.name.c_str()) == 0;
  if (!ok) {
    ::unlinkat(place.dir.get(), temp.c_str(), 0);
    return false;
  }
  ::fsync(place.dir.get());  // the rename itself is durable once the folder is flushed
  return true;
}

}  // namespace

bool ConfinedCopyFile(const std::string& folder, const std::string& from, const std::string& to) {
  std::optional<std::string> realFolder = RealFolder(folder);
  if (!realFolder) return false;
  // Not blocking on a pipe; judged by where the opened file really is.
  Fd in(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat src;
  if (!in.ok() || ::fstat(in.get(), &src) != 0 || !S_ISREG(src.st_mode) ||
      !IsWithin(RealPathOfFd(in.get()), *realFolder))
    return false;
  std::optional<Place> place = OpenPlace(folder, to);
  if (!place) return false;
  struct stat dst;
  // Copying a file onto itself fails, as it does on the other platform.
  if (::fstatat(place->dir.get(), place->name.c_str(), &dst, 0) == 0 && dst.st_dev == src.st_dev &&
      dst.st_ino == src.st_ino)
    return false;
  return ReplaceWith(*place, src.st_mode, [&](int out) {
    if (!CopyContents(in.get(), out)) return false;
    KeepWriteTime(out, src);
    return true;
  });
}

bool ConfinedCreateDirectory(const std::string& folder, const std::string& path) {
  if (std::optional<Place> place = OpenPlace(folder, path))
    return ::mkdirat(place->dir.get(), place->name.c_str(), 0777) == 0;
  // The confining folder itself when it is not there yet (a first download makes it), in the
  // folder above it, which must be there; nothing else outside it.
  auto trimmed = [](std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  };
  const std::string self = trimmed(folder);
  struct stat st;
  if (trimmed(path) != self || ::lstat(self.c_str(), &st) == 0 || errno != ENOENT) return false;
  const std::size_t slash = self.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == self.size()) return false;
  Fd above(::open(slash == 0 ? "/" : self.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return above.ok() && ::mkdirat(above.get(), self.c_str() + slash + 1, 0777) == 0;
}

bool ConfinedDeleteFile(const std::string& folder, const std::string& path) {
  std::optional<Place> place = OpenPlace(folder, path);
  return place && ::unlinkat(place->dir.get(), place->name.c_str(), 0) == 0;
}

bool ConfinedRemoveDirectory(const std::string& folder, const std::string& path) {
  std::optional<Place> place = OpenPlace(folder, path);
  return place && ::unlinkat(place->dir.get(), place->name.c_str(), AT_REMOVEDIR) == 0;
}

bool ConfinedWriteFile(const std::string& folder, const std::string& path, std::string_view bytes) {
  std::optional<Place> place = OpenPlace(folder, path);
  return place && ReplaceWith(*place, 0666, [bytes](int out) { return WriteAll(out, bytes); });
}

}  // namespace plat::fs
