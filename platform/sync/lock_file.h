// Named objects on the host: each named mutex is a small file under
// <machine root>/run/locks whose byte-range locks (open-file-description locks, which the
// kernel drops when the holder's last descriptor closes, also when it dies) carry its state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::locks {

// The lock file of an object name: "Global\NAME" machine-wide, "Local\NAME" and other
// names in the caller's session. Every character outside [A-Za-z0-9_-] is escaped, so the
// file stays directly in the locks folder whatever the name holds; a long name is cut and
// completed by a hash. nullopt for an empty name.
std::optional<std::string> PathOfName(std::string_view name);

// Opens (creating it exclusively when missing, readable and writable by every user) a lock
// file. A link, pipe, second name of a file, or another user's file that others may not use
// found in its place is no lock: it is removed (never followed or written) and the file made
// afresh when this user may remove it, otherwise the name is unusable (EUCLEAN). -1 with
// errno on failure.
int OpenLockFile(const std::string& path);

// Byte offsets of the lock ranges.
enum Range { kOwner = 0, kPresence = 1, kCreateGuard = 2 };

// Takes a lock of one byte: type F_RDLCK, F_WRLCK or F_UNLCK; wait blocks until granted.
bool Lock(int fd, Range range, short type, bool wait);
// Whether another open file description holds a lock on the range that a write lock
// would conflict with.
bool HeldByOther(int fd, Range range);

// The record kept in the file: whether an owner holds the mutex while another process has
// it open (left set by an owner that died) and the user that created the live object.
// WriteRecord leaves a file that holds the record already unwritten.
struct Record {
  bool owned = false;
  unsigned creatorUid = 0;
};
Record ReadRecord(int fd);
void WriteRecord(int fd, const Record& record);

}  // namespace plat::locks
