// The storage under the registry calls: one SQLite database per hive, one connection per
// hive per process, shared by every thread under the hive's mutex. Internal to
// platform/registry; callers use registry.h.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

struct sqlite3;

namespace plat::hive {

enum class Kind { Machine, User };

// The hive's file for the current machine root and user; nothing when the user's folder
// cannot be trusted (see user_folder.h). `forWrite` makes the user's folder when missing.
std::optional<std::string> HivePath(Kind kind, bool forWrite);

// The folded form under which names are compared and indexed.
std::string Fold(std::string_view name);

// A read batch (counted, per thread): while one is open, the thread's reads of each hive
// share one read transaction, begun by the first read and ended with the thread's last batch,
// by a write of this process or by another thread's session, so that a burst of reads costs
// one transaction and one check of the hive's file per hive instead of one per call.
void BeginReadBatch();
void EndReadBatch();

// Holds a hive's mutex for the life of the object and gives its connection. The
// connection is opened on first use, and reopened when the machine root changes.
class Session {
 public:
  // `forWrite` creates the hive file and its schema when missing; a read never does.
  Session(Kind kind, bool forWrite);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ERROR_SUCCESS, or ERROR_BADDB (corrupt, foreign or unreadable file, left as it is).
  LONG status() const { return status_; }
  // True when there is nothing to read: no file yet, or a file without any table.
  bool empty() const { return db_ == nullptr; }
  const std::string& path() const { return path_; }

  // Key rows. The root of the hive is id 0 and has no row.
  LONG FindKey(std::int64_t parent, std::string_view name, std::int64_t* id);
  LONG CreateKey(std::int64_t parent, std::string_view name, std::int64_t* id, bool* created);
  LONG KeyExists(std::int64_t id);
  LONG HasSubKeys(std::int64_t id, bool* has);
  LONG DeleteKeyRow(std::int64_t id);
  // Deletes the values and sub-keys of `id`, and the key itself when `self` is set.
  LONG DeleteBelow(std::int64_t id, bool self);
  LONG EnumKey(std::int64_t id, DWORD index, std::string* name);

  LONG GetValue(std::int64_t key, std::string_view name, DWORD* type, std::vector<BYTE>* data);
  LONG SetValue(std::int64_t key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
  LONG DeleteValue(std::int64_t key, std::string_view name);
  LONG EnumValue(std::int64_t key, DWORD index, std::string* name, DWORD* type, std::vector<BYTE>* data);

  // A write transaction (taken before the first read so that two writers never deadlock).
  LONG Begin();
  LONG Commit();
  void Rollback();

 private:
  LONG Fail(int sqliteCode);

  std::unique_lock<std::mutex> lock_;
  sqlite3* db_ = nullptr;
  std::string path_;
  LONG status_ = ERROR_SUCCESS;
  bool inTransaction_ = false;
  Kind kind_;
};

}  // namespace plat::hive
