#include "platform/sync/lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/base/machine_root.h"

namespace plat::locks {

namespace {

constexpr std::string_view kGlobalPrefix = "Global\\";
constexpr std::string_view kLocalPrefix = "Local\\";
constexpr std::size_t kMaxEscaped = 180;

std::string Escape(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

struct flock OneByte(Range range, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = range;
  fl.l_len = 1;
  return fl;
}

// Whether an open file is trusted as a lock file: a regular file with no second name (which
// could be another file's, outside the folder) whose owner is this user or root, or that
// every user may use as this layer makes them (mode 0666). What else someone put there
// would have the record written into it, or lock the name for everyone but its owner.
bool IsLockFile(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         (st.st_uid == ::geteuid() || st.st_uid == 0 || (st.st_mode & 07777) == 0666);
}

}  // namespace

std::optional<std::string> PathOfName(std::string_view name) {
  std::string scope;
  if (name.starts_with(kGlobalPrefix)) {
    name.remove_prefix(kGlobalPrefix.size());
    scope = "global.";
  } else {
    if (name.starts_with(kLocalPrefix)) name.remove_prefix(kLocalPrefix.size());
    scope = "s" + std::to_string(CurrentSessionId()) + ".";
  }
  if (name.empty()) return std::nullopt;
  std::string escaped = Escape(name);
  if (escaped.size() > kMaxEscaped) {
    // '~' is always escaped above, so a cut name cannot meet a whole one.
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    escaped = escaped.substr(0, kMaxEscaped - 20) + "~" + hash;
  }
  return MachineFolder("run/locks") + "/" + scope + escaped + ".lock";
}

int OpenLockFile(const std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Opening an existing file without O_CREAT keeps clear of the protection against
    // creating over other users' files in a shared sticky folder. Never through a link,
    // never waiting on a pipe: the folder is every user's.
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && IsLockFile(fd)) return fd;
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::fchmod(fd, 0666);  // whatever the umask: every user's processes share the name
        return fd;
      }
      if (errno != EEXIST) return -1;
      continue;
    }
    // Something no process of this layer made stands at the name (a link, a pipe, a second
    // name, a file of another user that others may not use): no live object, whatever it
    // is. It goes when this user may remove it (its owner, or root), never followed; the
    // name is then made afresh. Otherwise the name cannot be used: EUCLEAN.
    const int openError = errno;
    struct stat seen;
    const bool looked = fd >= 0 ? ::fstat(fd, &seen) == 0 : ::lstat(path.c_str(), &seen) == 0;
    if (fd >= 0) ::close(fd);
    else if (openError != ELOOP && openError != EACCES && openError != ENXIO && openError != EISDIR) return -1;
    struct stat now;
    // Only what was looked at: a lock made meanwhile by someone else stays.
    if (!looked || ::lstat(path.c_str(), &now) != 0 || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino)
      continue;
    if (S_ISDIR(now.st_mode) || ::unlink(path.c_str()) != 0) {
      if (errno == ENOENT) continue;
      errno = EUCLEAN;
      return -1;
    }
  }
  return -1;
}

bool Lock(int fd, Range range, short type, bool wait) {
  struct flock fl = OneByte(range, type);
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool HeldByOther(int fd, Range range) {
  struct flock fl = OneByte(range, F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

Record ReadRecord(int fd) {
  unsigned char bytes[8] = {};
  Record record;
  if (::pread(fd, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes)) {
    record.owned = bytes[0] == '1';
    record.creatorUid =
        unsigned(bytes[4]) | unsigned(bytes[5]) << 8 | unsigned(bytes[6]) << 16 | unsigned(bytes[7]) << 24;
  }
  return record;
}

void WriteRecord(int fd, const Record& record) {
  unsigned char bytes[8] = {static_cast<unsigned char>(record.owned ? '1' : '0'),
                            ' ',
                            ' ',
                            ' ',
                            static_cast<unsigned char>(record.creatorUid),
                            static_cast<unsigned char>(record.creatorUid >> 8),
                            static_cast<unsigned char>(record.creatorUid >> 16),
                            static_cast<unsigned char>(record.creatorUid >> 24)};
  // A file that holds these bytes already is left as it is.
  unsigned char now[sizeof bytes];
  if (::pread(fd, now, sizeof now, 0) == static_cast<ssize_t>(sizeof now) && std::memcmp(now, bytes, sizeof now) == 0)
    return;
  [[maybe_unused]] ssize_t written = ::pwrite(fd, bytes, sizeof bytes, 0);
}

}  // namespace plat::locks
