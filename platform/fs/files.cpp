// File operations on system paths. Each resolves its path through the drive table and
// reports a failure as a Win32 error number in the thread's last error.
#include "platform/fs/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/base/win_error.h"
#include "platform/fs/fault_hook.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/paths.h"

namespace plat::fs {

using detail::CopyContents;
using detail::Fail;
using detail::FailErrno;
using detail::FaultPoint;
using detail::Fd;
using detail::KeepWriteTime;
using detail::WriteAll;

namespace {
std::atomic<FaultHook> gFaultHook{nullptr};
}  // namespace

void SetFaultHook(FaultHook hook) { gFaultHook.store(hook); }

namespace detail {

void FaultPoint() {
  if (FaultHook hook = gFaultHook.load(std::memory_order_relaxed)) hook();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    FaultPoint();
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool CopyContents(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(from, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(buf, static_cast<std::size_t>(n)))) return false;
  }
}

// The copy's last-write time is the source's, as on the other platform.
void KeepWriteTime(int fd, const struct stat& src) {
  struct timespec times[2] = {src.st_atim, src.st_mtim};
  ::futimens(fd, times);
}

}  // namespace detail

namespace {

// The host path, or "" with the last error set.
std::string Host(std::string_view path) {
  LONG error = 0;
  std::string host = detail::ResolveHostPath(path, &error);
  if (host.empty()) Fail(error);
  return host;
}

// The host path for a change to `path`; "" with ERROR_WRITE_PROTECT when the path lies on a
// drive whose medium cannot be written (a pressed disc), as the other platform answers.
std::string WritableHost(std::string_view path) {
  // A host path names its drive through the drive table too.
  std::string absolute = detail::AbsolutePath(path);
  if (!detail::HasDriveLetter(absolute)) absolute = ToSystemPath(absolute);
  if (detail::HasDriveLetter(absolute)) {
    std::optional<DriveInfo> drive = GetDrive(absolute[0]);
    if (drive && drive->readOnly) {
      Fail(ERROR_WRITE_PROTECT);
      return {};
    }
  }
  return Host(path);
}

bool StatHost(std::string_view path, struct stat* st) {
  std::string host = Host(path);
  if (host.empty()) return false;
  if (::stat(host.c_str(), st) != 0) return FailErrno(errno);
  return true;
}

// The entry's own type: a link is not followed.
bool LstatHost(std::string_view path, struct stat* st) {
  std::string host = Host(path);
  if (host.empty()) return false;
  if (::lstat(host.c_str(), st) != 0) return FailErrno(errno);
  return true;
}

// The temporary of an atomic write: "." + the file's name + ".tmp" + six letters or digits.
std::string TemporaryPrefix(const std::string& host) { return "." + FileNameOf(host) + ".tmp"; }
constexpr std::size_t kTemporaryRandom = 6;

// A new temporary beside the host path `host`; its descriptor, and its host path in `temp`.
Fd MakeTemporary(const std::string& host, std::string* temp) {
  *temp = JoinPath(FolderOf(host), TemporaryPrefix(host) + std::string(kTemporaryRandom, 'X'));
  return Fd(::mkostemp(temp->data(), O_CLOEXEC));
}

// Makes a rename in `folder` durable.
void SyncFolder(const std::string& folder) {
  FaultPoint();
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
}

// Puts the flushed file `temp` at `to` when nothing is there (a link counts too), in one
// step; false with errno set (EEXIST when something is there). `temp` is gone on success.
bool PlaceWithoutReplacing(const std::string& temp, const std::string& to) {
  FaultPoint();
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Without no-replace renames a hard link refuses an existing name just as well.
  if (::link(temp.c_str(), to.c_str()) == 0) {
    ::unlink(temp.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // A file system with neither (a camera card's FAT): check, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(temp.c_str(), to.c_str()) == 0;
}

// Puts a new file in place of `host` whole or not at all: `fill` writes a temporary beside
// it, which is flushed and renamed over `host`. The new file keeps the mode of the one it
// replaces; a new one gets `newMode` under the umask.
bool ReplaceThroughTemporary(const std::string& host, mode_t newMode, const std::function<bool(int)>& fill) {
  std::string folder = FolderOf(host);
  std::string temp;
  Fd fd = MakeTemporary(host, &temp);
  if (!fd.ok()) return FailErrno(errno);
  struct stat old;
  mode_t mode;
  if (::stat(host.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = newMode & ~mask;
  }
  bool ok = fill(fd.get()) && ::fchmod(fd.get(), mode) == 0;
  if (ok) FaultPoint();
  ok = ok && ::fsync(fd.get()) == 0;
  int err = errno;
  if (ok) {
    ok = fd.close();
    err = errno;
  }
  if (ok) FaultPoint();
  if (ok && ::rename(temp.c_str(), host.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return FailErrno(err);
  }
  // The rename itself is durable once the folder is flushed.
  SyncFolder(folder);
  return true;
}

// Copies into a temporary file beside `to` and renames it over `to` only when the copy is
// whole, so a failed copy (a full disk) leaves an existing target as it was. The target keeps
// its mode and, where the process may, its owner; a link is followed to the file it names.
bool ReplaceHostFile(int in, const struct stat& src, const std::string& to) {
  std::string target = to;
  struct stat old;
  const bool exists = ::stat(to.c_str(), &old) == 0;
  if (exists) {
    if (char* real = ::realpath(to.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  return ReplaceThroughTemporary(target, src.st_mode & 07777, [&](int out) {
    if (exists && ::fchown(out, old.st_uid, old.st_gid) != 0) {
      // Only an administrator may give the file away; the copy is then the caller's.
    }
    if (!CopyContents(in, out)) return false;
    KeepWriteTime(out, src);
    return true;
  });
}

// Copies a regular file between host paths; the target must not exist when `exclusive`.
bool CopyHostFile(const std::string& from, const std::string& to, bool exclusive) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.ok()) return FailErrno(errno);
  struct stat src;
  if (::fstat(in.get(), &src) != 0) return FailErrno(errno);
  if (S_ISDIR(src.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  struct stat dst;
  if (::stat(to.c_str(), &dst) == 0) {
    if (exclusive) return Fail(ERROR_FILE_EXISTS);
    // A copy onto itself is refused, as the other platform refuses it.
    if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return Fail(ERROR_SHARING_VIOLATION);
  }
  if (!exclusive) return ReplaceHostFile(in.get(), src, to);
  // The new file appears whole or not at all: it is filled under a temporary name beside
  // it, flushed, and only then given its name, so a crash part-way never leaves a part of
  // it under that name (the caller may delete the source once this answers).
  std::string temp;
  Fd out = MakeTemporary(to, &temp);
  if (!out.ok()) return FailErrno(errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(out.get(), src.st_mode & 07777 & ~mask) == 0 && CopyContents(in.get(), out.get());
  if (ok) {
    KeepWriteTime(out.get(), src);
    FaultPoint();
    ok = ::fsync(out.get()) == 0 && out.close() && PlaceWithoutReplacing(temp, to);
  }
  if (!ok) {
    int err = errno;
    ::unlink(temp.c_str());
    return err == EEXIST ? Fail(ERROR_FILE_EXISTS) : FailErrno(err);
  }
  SyncFolder(FolderOf(to));
  return true;
}

// A move between file systems: copy, then remove the source.
bool MoveAcross(const std::string& from, const std::string& to) {
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return FailErrno(errno);
  std::error_code ec;
  if (S_ISDIR(st.st_mode)) {
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, ec);
    if (ec) {
      int err = ec.value();
      std::filesystem::remove_all(to, ec);
      return FailErrno(err);
    }
  } else if (S_ISLNK(st.st_mode)) {
    std::filesystem::copy_symlink(from, to, ec);
    if (ec) return FailErrno(ec.value());
  } else if (!CopyHostFile(from, to, true)) {
    return false;
  }
  FaultPoint();
  std::filesystem::remove_all(from, ec);
  if (ec) return FailErrno(ec.value());
  return true;
}

}  // namespace

bool Exists(std::string_view path) {
  struct stat st;
  return StatHost(path, &st);
}

bool IsDirectory(std::string_view path) {
  struct stat st;
  return StatHost(path, &st) && S_ISDIR(st.st_mode);
}

bool IsFile(std::string_view path) {
  struct stat st;
  return StatHost(path, &st) && S_ISREG(st.st_mode);
}

bool IsRealDirectory(std::string_view path) {
  struct stat st;
  return LstatHost(path, &st) && S_ISDIR(st.st_mode);
}

bool IsRealFile(std::string_view path) {
  struct stat st;
  return LstatHost(path, &st) && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
  struct stat st;
  if (!StatHost(path, &st)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::int64_t> FileTime(std::string_view path) {
  struct stat st;
  if (!StatHost(path, &st)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
  std::string src = Host(from);
  if (src.empty()) return false;
  std::string dst = WritableHost(to);
  if (dst.empty()) return false;
  return CopyHostFile(src, dst, failIfExists);
}

bool MoveFile(std::string_view from, std::string_view to) {
  std::string src = WritableHost(from);
  if (src.empty()) return false;
  std::string dst = WritableHost(to);
  if (dst.empty()) return false;
  // A new spelling of the same name ("a.txt" to "A.TXT") is found as the file itself;
  // the move then only changes the case.
  if (dst == src) dst = JoinPath(FolderOf(src), FileNameOf(to));
  detail::FaultPoint();
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A file system without no-replace renames: check, then rename.
    struct stat st;
    if (::lstat(dst.c_str(), &st) == 0) return Fail(ERROR_ALREADY_EXISTS);
    if (::rename(src.c_str(), dst.c_str()) == 0) return true;
    err = errno;
  }
  if (err != EXDEV) return FailErrno(err);
  struct stat st;
  if (::lstat(dst.c_str(), &st) == 0) return Fail(ERROR_ALREADY_EXISTS);
  return MoveAcross(src, dst);
}

bool LinkOrCopyFile(std::string_view from, std::string_view to) {
  std::string src = Host(from);
  if (src.empty()) return false;
  std::string dst = Host(to);
  if (dst.empty()) return false;
  FaultPoint();
  if (::link(src.c_str(), dst.c_str()) == 0) {
    SyncFolder(FolderOf(dst));
    return true;
  }
  const int err = errno;
  if (err == EEXIST) return Fail(ERROR_FILE_EXISTS);
  // Another file system, or one without second names (FAT): a copy.
  if (err != EXDEV && err != EPERM && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS) return FailErrno(err);
  return CopyHostFile(src, dst, true);
}

bool DeleteFile(std::string_view path) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  detail::FaultPoint();
  if (::unlink(host.c_str()) != 0) return FailErrno(errno);
  return true;
}

bool CreateDirectory(std::string_view path) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  if (::mkdir(host.c_str(), 0777) != 0) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : detail::FsError(errno));
  return true;
}

bool CreateDirectories(std::string_view path) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(host, ec);
  if (std::filesystem::is_directory(host)) return true;
  return FailErrno(ec ? ec.value() : ENOTDIR);
}

bool RemoveDirectory(std::string_view path) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  if (::rmdir(host.c_str()) != 0) return FailErrno(errno);
  return true;
}

bool RemoveTree(std::string_view path) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return FailErrno(errno);
  // remove_all never follows a link: a link inside the tree is removed, not its target.
  std::error_code ec;
  std::filesystem::remove_all(host, ec);
  if (ec) return FailErrno(ec.value());
  return true;
}

std::optional<std::string> ReadFile(std::string_view path, std::size_t maxBytes) {
  std::string host = Host(path);
  if (host.empty()) return std::nullopt;
  Fd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
    FailErrno(errno);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    Fail(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  std::string out;
  if (S_ISREG(st.st_mode)) out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
  char buf[65536];
  while (out.size() < maxBytes) {
    std::size_t want = std::min(sizeof buf, maxBytes - out.size());
    ssize_t n = ::read(fd.get(), buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

bool WriteFileAtomic(std::string_view path, std::string_view bytes) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  return ReplaceThroughTemporary(host, 0666, [&](int fd) { return WriteAll(fd, bytes); });
}

bool WriteFileAtomicInPieces(std::string_view path, const std::function<bool(const PieceWriter& write)>& fill) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  return ReplaceThroughTemporary(host, 0666, [&](int fd) {
    return fill([fd](std::string_view piece) { return WriteAll(fd, piece); });
  });
}

namespace {

// Whether `host` is a plain file holding exactly `bytes` (never waits on a pipe).
bool HoldsExactly(const std::string& host, std::string_view bytes) {
  Fd fd(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) != bytes.size())
    return false;
  std::string have(bytes.size(), '\0');
  std::size_t got = 0;
  while (got < have.size()) {
    const ssize_t n = ::read(fd.get(), have.data() + got, have.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += std::size_t(n);
  }
  return have == bytes;
}

}  // namespace

bool WriteFileAtomicIfChanged(std::string_view path, std::string_view bytes) {
  std::string host = Host(path);
  if (host.empty()) return false;
  if (HoldsExactly(host, bytes)) return true;
  return ReplaceThroughTemporary(host, 0666, [&](int fd) { return WriteAll(fd, bytes); });
}

int RemoveStaleTemporaries(std::string_view path) {
  std::string host = WritableHost(path);
  if (host.empty()) return 0;
  std::string folder = FolderOf(host);
  std::string prefix = TemporaryPrefix(host);
  int removed = 0;
  for (const FindEntry& e : FindFiles(JoinPath(folder, prefix + std::string(kTemporaryRandom, '?')))) {
    bool ours = !e.isDirectory && e.name.size() == prefix.size() + kTemporaryRandom && e.name.starts_with(prefix) &&
                std::all_of(e.name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), e.name.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (ours && ::unlink(JoinPath(folder, e.name).c_str()) == 0) ++removed;
  }
  return removed;
}

bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp";
  if (name.size() < 2 + kMark.size() + kTemporaryRandom || name[0] != '.') return false;
  const std::string_view random = name.substr(name.size() - kTemporaryRandom);
  return name.substr(name.size() - kTemporaryRandom - kMark.size(), kMark.size()) == kMark &&
         std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string CreateTemporaryBeside(std::string_view path) {
  std::string host = Host(path);
  if (host.empty()) return {};
  std::string temp;
  Fd fd = MakeTemporary(host, &temp);
  if (!fd.ok()) {
    FailErrno(errno);
    return {};
  }
  // The same folder in the caller's own spelling.
  const std::string folder = FolderOf(path);
  return folder.empty() ? FileNameOf(temp) : JoinPath(folder, FileNameOf(temp));
}

bool CommitTemporary(std::string_view temporary, std::string_view path, bool replace) {
  std::string temp = Host(temporary);
  if (temp.empty()) return false;
  std::string host = Host(path);
  if (host.empty()) return false;
  Fd fd(::open(temp.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.ok()) return FailErrno(errno);
  FaultPoint();
  bool ok = ::fsync(fd.get()) == 0 && fd.close();
  if (ok) {
    if (replace) {
      FaultPoint();
      ok = ::rename(temp.c_str(), host.c_str()) == 0;
    } else {
      ok = PlaceWithoutReplacing(temp, host);
    }
  }
  if (!ok) {
    const int err = errno;
    ::unlink(temp.c_str());
    return err == EEXIST ? Fail(ERROR_ALREADY_EXISTS) : FailErrno(err);
  }
  SyncFolder(FolderOf(host));
  return true;
}

std::optional<ContentMatch> CompareContents(std::string_view part, std::string_view whole) {
  std::string a = Host(part), b = Host(whole);
  if (a.empty() || b.empty()) return std::nullopt;
  Fd fa(::open(a.c_str(), O_RDONLY | O_CLOEXEC)), fb(::open(b.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fa.ok() || !fb.ok()) {
    FailErrno(errno);
    return std::nullopt;
  }
  // Reads up to `want` bytes, fewer only at the file's end; -1 on an error.
  auto fill = [](int fd, char* buf, std::size_t want) -> ssize_t {
    std::size_t got = 0;
    while (got < want) {
      ssize_t n = ::read(fd, buf + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
  };
  std::vector<char> x(65536), y(65536);
  for (;;) {
    const ssize_t n = fill(fa.get(), x.data(), x.size()), m = fill(fb.get(), y.data(), y.size());
    if (n < 0 || m < 0) {
      FailErrno(errno);
      return std::nullopt;
    }
    if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(std::min(n, m))) != 0) return ContentMatch::kDifferent;
    if (n < m) return ContentMatch::kLeadingPart;
    if (n > m) return ContentMatch::kDifferent;
    if (n == 0) return ContentMatch::kSame;
  }
}

bool AppendToFile(std::string_view path, std::string_view bytes) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  Fd fd(::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (!fd.ok()) return FailErrno(errno);
  if (!WriteAll(fd.get(), bytes)) return FailErrno(errno);
  if (!fd.close()) return FailErrno(errno);
  return true;
}

namespace {

// Writes the whole of a file this call opened; when that fails the file is removed, so no
// part of it stays.
bool FillOrRemove(Fd& fd, const std::string& host, std::string_view bytes) {
  if (WriteAll(fd.get(), bytes) && fd.close()) return true;
  int err = errno;
  ::unlink(host.c_str());
  return FailErrno(err);
}

}  // namespace

bool WriteFile(std::string_view path, std::string_view bytes) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  Fd fd(::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd.ok()) return FailErrno(errno);
  return FillOrRemove(fd, host, bytes);
}

bool CreateNewFile(std::string_view path, std::string_view bytes) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  // O_EXCL: a link at the name fails too, it is never followed.
  Fd fd(::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.ok()) {
    if (errno == EEXIST) return Fail(ERROR_FILE_EXISTS);
    return errno == EROFS ? Fail(ERROR_WRITE_PROTECT) : FailErrno(errno);
  }
  return FillOrRemove(fd, host, bytes);
}

bool WriteFileStart(std::string_view path, std::string_view bytes) {
  std::string host = WritableHost(path);
  if (host.empty()) return false;
  // Opened without truncation or appending: the writes start at the file's start.
  Fd fd(::open(host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!fd.ok()) return FailErrno(errno);
  if (!WriteAll(fd.get(), bytes) || !fd.close()) return FailErrno(errno);
  return true;
}

}  // namespace plat::fs
