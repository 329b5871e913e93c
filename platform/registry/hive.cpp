#include "platform/registry/hive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <thread>

#include "platform/base/machine_root.h"
#include "platform/base/text.h"
#include "platform/registry/user_folder.h"

namespace plat::hive {

namespace {

// 'TRVG' in the database header tells our hives from any other SQLite file.
constexpr int kApplicationId = 0x54525647;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 10000;

// Names are kept as first written and found through their folded form; the root key (id 0)
// has no row. A value's data is its bytes exactly as set. `keyseq` holds the highest key id
// ever given, so that a deleted key's id never names another key (see kAddKeySeq).
constexpr const char* kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE keyseq(high INTEGER NOT NULL);"
    "INSERT INTO keyseq VALUES(0);"
    "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold)) WITHOUT ROWID;"
    "PRAGMA application_id = 1414682183;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1414682183);

// Hives made before `keyseq` get it on their first write; readers of any version ignore it.
// Ids deleted before that were only ever held by handles of processes now gone.
constexpr const char* kAddKeySeq =
    "CREATE TABLE IF NOT EXISTS keyseq(high INTEGER NOT NULL);"
    "INSERT INTO keyseq SELECT (SELECT coalesce(max(id), 0) FROM keys) WHERE NOT EXISTS (SELECT 1 FROM keyseq);";

struct HiveState {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string path;
  bool hasSchema = false;
  bool hasKeySeq = false;
  // The thread whose read batch keeps a read transaction open between its sessions, and
  // the machine root whose hive file `path` the batch found: its reads take it without
  // looking again.
  std::thread::id keptFor;
  std::string batchRoot;
  // The calls' statements, prepared once per connection and found by their text (literals of
  // this file): a start makes some thousand calls, each of which parsed its SQL again.
  struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  std::map<const char*, Prepared> prepared;
  // At exit the last connection folds the log back into the file; never under a thread
  // that is still using it.
  ~HiveState() {
    if (mutex.try_lock()) {
      DropPrepared();
      sqlite3_close_v2(db);
      mutex.unlock();
    }
  }
  // Before the connection closes; a statement in use is finalized by its user.
  void DropPrepared() {
    for (auto& [sql, p] : prepared)
      if (!p.inUse) sqlite3_finalize(p.stmt);
    prepared.clear();
  }
};

HiveState g_states[2];

// The read batches this thread has open.
thread_local int tReadBatches = 0;

HiveState& StateOf(Kind kind) { return g_states[kind == Kind::Machine ? 0 : 1]; }

// A prepared statement for one call.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
  // One of the hive connection's kept statements (a fresh one while that one is in use).
  Stmt(HiveState& state, const char* sql) : sql_(sql) {
    HiveState::Prepared& kept = state.prepared[sql];
    if (kept.inUse) {
      rc_ = sqlite3_prepare_v2(state.db, sql, -1, &st_, nullptr);
      return;
    }
    if (!kept.stmt) {
      rc_ = sqlite3_prepare_v3(state.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept.stmt, nullptr);
      if (rc_ != SQLITE_OK) {
        sqlite3_finalize(kept.stmt);
        kept.stmt = nullptr;
        return;
      }
    }
    st_ = kept.stmt;
    kept.inUse = true;
    state_ = &state;
  }
  ~Stmt() {
    if (state_) {
      // Back to the connection's kept statements, unless the connection closed meanwhile.
      const auto kept = state_->prepared.find(sql_);
      if (kept != state_->prepared.end() && kept->second.stmt == st_) {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        kept->second.inUse = false;
        return;
      }
    }
    sqlite3_finalize(st_);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Int(int i, std::int64_t v) {
    if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Stmt& Text(int i, std::string_view v) {
    if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Blob(int i, const BYTE* data, DWORD size) {
    if (rc_ != SQLITE_OK) return *this;
    rc_ = size ? sqlite3_bind_blob(st_, i, data, static_cast<int>(size), SQLITE_TRANSIENT)
               : sqlite3_bind_zeroblob(st_, i, 0);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return rc_ == SQLITE_OK ? sqlite3_step(st_) : rc_; }

  std::int64_t ColInt(int i) const { return sqlite3_column_int64(st_, i); }
  std::string ColText(int i) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, i))) : std::string();
  }
  std::vector<BYTE> ColBlob(int i) const {
    auto* p = static_cast<const BYTE*>(sqlite3_column_blob(st_, i));
    return p ? std::vector<BYTE>(p, p + sqlite3_column_bytes(st_, i)) : std::vector<BYTE>();
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  int rc_ = SQLITE_OK;
  HiveState* state_ = nullptr;  // set while the statement is one of the kept ones
  const char* sql_ = nullptr;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int PragmaInt(sqlite3* db, const char* sql, std::int64_t* value) {
  Stmt st(db, sql);
  int rc = st.Step();
  if (rc == SQLITE_ROW) *value = st.ColInt(0);
  return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Whether the file holds our schema (set), nothing yet (clear), or something else (error).
LONG CheckSchema(sqlite3* db, bool* hasSchema) {
  std::int64_t tables = 0;
  int rc = PragmaInt(db, "SELECT count(*) FROM sqlite_master", &tables);
  if (rc != SQLITE_OK) return rc == SQLITE_BUSY ? ERROR_BUSY : ERROR_BADDB;  // unreadable or not a database
  if (tables == 0) {
    *hasSchema = false;
    return ERROR_SUCCESS;
  }
  std::int64_t appId = 0, version = 0;
  if (PragmaInt(db, "PRAGMA application_id", &appId) != SQLITE_OK || appId != kApplicationId ||
      PragmaInt(db, "PRAGMA user_version", &version) != SQLITE_OK || version != kSchemaVersion)
    return ERROR_BADDB;
  for (const char* probe :
       {"SELECT id, parent, name, fold FROM keys LIMIT 0", "SELECT key, name, fold, type, data FROM vals LIMIT 0"}) {
    Stmt st(db, probe);
    if (st.Step() != SQLITE_DONE) return ERROR_BADDB;
  }
  *hasSchema = true;
  return ERROR_SUCCESS;
}

LONG CreateSchema(sqlite3* db, bool* hasSchema) {
  // WAL lets readers go on while one process writes; it stays set in the file.
  Exec(db, "PRAGMA journal_mode=WAL");
  if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return ERROR_BUSY;
  LONG result = CheckSchema(db, hasSchema);  // another process may have been first
  if (result == ERROR_SUCCESS && !*hasSchema) {
    int rc = Exec(db, kSchema);
    result = rc == SQLITE_OK ? ERROR_SUCCESS : (rc == SQLITE_READONLY ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE);
  }
  if (result != ERROR_SUCCESS || Exec(db, "COMMIT") != SQLITE_OK) {
    Exec(db, "ROLLBACK");
    return result != ERROR_SUCCESS ? result : ERROR_CANTWRITE;
  }
  *hasSchema = true;
  return ERROR_SUCCESS;
}

LONG AddKeySeq(sqlite3* db, bool* hasKeySeq) {
  {
    // A hive that has it needs no write (a writing process's first session looks once).
    Stmt st(db, "SELECT 1 FROM keyseq LIMIT 1");
    if (st.Step() == SQLITE_ROW) {
      *hasKeySeq = true;
      return ERROR_SUCCESS;
    }
  }
  if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return ERROR_BUSY;
  int rc = Exec(db, kAddKeySeq);
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    Exec(db, "ROLLBACK");
    return rc == SQLITE_READONLY ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
  }
  *hasKeySeq = true;
  return ERROR_SUCCESS;
}

// Opens an existing file, or creates it for a write: the per-user hive is private to its
// user (0600), the machine hive readable by all.
LONG OpenHive(HiveState& state, Kind kind, bool forWrite) {
  struct stat st {};
  if (::stat(state.path.c_str(), &st) != 0) {
    if (!forWrite) return ERROR_SUCCESS;  // nothing to read; never create on a read
    int fd = ::open(state.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kind == Kind::User ? 0600 : 0644);
    if (fd < 0) return ErrorFromErrno(errno);
    ::close(fd);
  } else if (!S_ISREG(st.st_mode)) {
    return ERROR_BADDB;
  }
  int flags = ::access(state.path.c_str(), W_OK) == 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(state.path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return ERROR_BADDB;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (flags == SQLITE_OPEN_READWRITE) {
    // The log and its index stay after the last writer closes: a user who may only read
    // the file (the machine hive) can open it in WAL mode only when they exist.
    // Emptied on close, so no committed page waits in the log of a closed hive.
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Exec(db, "PRAGMA journal_size_limit=1048576");
  }
  bool hasSchema = false;
  LONG result = CheckSchema(db, &hasSchema);
  if (result != ERROR_SUCCESS) {
    sqlite3_close_v2(db);
    return result;
  }
  // A committed change must survive a crash of the process and of the machine.
  Exec(db, "PRAGMA synchronous=FULL");
  state.db = db;
  state.hasSchema = hasSchema;
  return ERROR_SUCCESS;
}

void CloseHive(HiveState& state) {
  state.DropPrepared();
  sqlite3_close_v2(state.db);
  state.db = nullptr;
  state.hasSchema = false;
  state.hasKeySeq = false;
  state.keptFor = {};
  state.batchRoot.clear();
}

// A read session's statements run in one read transaction (one look at the log, not one per
// statement); a read batch keeps it open across its thread's sessions. Outside a session a
// connection is in a transaction only when a batch keeps one: writes commit or roll back
// before their session ends.
void BeginRead(sqlite3* db) {
  if (sqlite3_get_autocommit(db)) Exec(db, "BEGIN");
}
void EndRead(HiveState& state) {
  if (state.db && !sqlite3_get_autocommit(state.db)) Exec(state.db, "COMMIT");
  state.keptFor = {};
  state.batchRoot.clear();
}

}  // namespace

std::optional<std::string> HivePath(Kind kind, bool forWrite) {
  // The machine root's layout has the folder; a write makes it again if it went.
  if (kind == Kind::Machine)
    return (forWrite ? plat::MachineFolder("hives") : plat::MachineRoot() + "/hives") + "/machine.db";
  std::optional<std::string> folder = UserFolder(forWrite);
  if (!folder) return std::nullopt;
  std::string user = plat::CurrentUserName();
  for (char& c : user)
    if (c == '/') c = '_';
  return *folder + "/user-" + user + ".db";
}

std::string Fold(std::string_view name) { return plat::ToLowerAscii(name); }

void BeginReadBatch() { ++tReadBatches; }

void EndReadBatch() {
  if (tReadBatches == 0 || --tReadBatches > 0) return;
  for (HiveState& state : g_states) {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.keptFor == std::this_thread::get_id()) EndRead(state);
  }
}

Session::Session(Kind kind, bool forWrite) : kind_(kind) {
  HiveState& state = StateOf(kind);
  lock_ = std::unique_lock<std::mutex>(state.mutex);
  // Only the batch's own reads share its snapshot: a write (which then reads what it wrote)
  // or another thread ends it.
  const bool mine = state.keptFor == std::this_thread::get_id();
  if (forWrite || !mine) EndRead(state);
  if (!forWrite && mine && state.db && state.hasSchema && !state.batchRoot.empty() &&
      state.batchRoot == plat::MachineRoot()) {
    // The batch found the file already: the hive is read on from its snapshot.
    path_ = state.path;
    db_ = state.db;
    return;
  }
  std::optional<std::string> path = HivePath(kind, forWrite);
  if (!path) {
    status_ = ERROR_ACCESS_DENIED;
    return;
  }
  path_ = *path;
  if (state.db && state.path != path_) CloseHive(state);
  state.path = path_;
  if (!state.db) {
    status_ = OpenHive(state, kind, forWrite);
  } else if (!state.hasSchema) {
    status_ = CheckSchema(state.db, &state.hasSchema);  // another process may have made it
  }
  if (status_ == ERROR_SUCCESS && state.db && forWrite && !state.hasSchema)
    status_ = CreateSchema(state.db, &state.hasSchema);
  if (status_ == ERROR_SUCCESS && state.db && forWrite && !state.hasKeySeq)
    status_ = AddKeySeq(state.db, &state.hasKeySeq);
  if (status_ != ERROR_SUCCESS) {
    if (state.db) CloseHive(state);
    return;
  }
  if (state.hasSchema) db_ = state.db;
  if (db_ && !forWrite) BeginRead(db_);
}

Session::~Session() {
  HiveState& state = StateOf(kind_);
  if (inTransaction_) {
    Rollback();
  } else if (tReadBatches > 0 && db_ && db_ == state.db && !sqlite3_get_autocommit(db_)) {
    // Kept for the batch's next read.
    if (state.keptFor != std::this_thread::get_id()) state.batchRoot = plat::MachineRoot();
    state.keptFor = std::this_thread::get_id();
  } else {
    EndRead(state);
  }
}

LONG Session::Fail(int rc) {
  switch (rc) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: {
      // Read again from scratch next time; the file itself is left alone.
      if (inTransaction_) Rollback();
      CloseHive(StateOf(kind_));
      db_ = nullptr;
      return ERROR_BADDB;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_BUSY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
    case SQLITE_TOOBIG: return ERROR_INVALID_PARAMETER;
    default: return ERROR_CANTWRITE;
  }
}

LONG Session::Begin() {
  if (!db_) return ERROR_BADDB;
  EndRead(StateOf(kind_));
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return Fail(rc);
  inTransaction_ = true;
  return ERROR_SUCCESS;
}

LONG Session::Commit() {
  int rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    LONG result = Fail(rc);
    if (inTransaction_) Rollback();
    return result;
  }
  inTransaction_ = false;
  return ERROR_SUCCESS;
}

void Session::Rollback() {
  if (db_) Exec(db_, "ROLLBACK");
  inTransaction_ = false;
}

LONG Session::FindKey(std::int64_t parent, std::string_view name, std::int64_t* id) {
  if (!db_) return ERROR_FILE_NOT_FOUND;
  Stmt st(StateOf(kind_), "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
  int rc = st.Int(1, parent).Text(2, Fold(name)).Step();
  if (rc == SQLITE_ROW) {
    *id = st.ColInt(0);
    return ERROR_SUCCESS;
  }
  return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : Fail(rc);
}

LONG Session::CreateKey(std::int64_t parent, std::string_view name, std::int64_t* id, bool* created) {
  LONG found = FindKey(parent, name, id);
  *created = false;
  if (found != ERROR_FILE_NOT_FOUND) return found;
  // SQLite alone would give a deleted key's id again, and a handle still holding it would
  // reach the new key. The highest row counts too: a former version may have written the hive.
  Stmt st(StateOf(kind_),
          "INSERT INTO keys(id, parent, name, fold) VALUES(max((SELECT max(high) FROM keyseq),"
          " coalesce((SELECT max(id) FROM keys), 0)) + 1, ?1, ?2, ?3)");
  int rc = st.Int(1, parent).Text(2, name).Text(3, Fold(name)).Step();
  if (rc != SQLITE_DONE) return Fail(rc);
  *id = sqlite3_last_insert_rowid(db_);
  Stmt high(StateOf(kind_), "UPDATE keyseq SET high = ?1");
  rc = high.Int(1, *id).Step();
  if (rc != SQLITE_DONE) return Fail(rc);
  *created = true;
  return ERROR_SUCCESS;
}

LONG Session::KeyExists(std::int64_t id) {
  if (id == 0) return ERROR_SUCCESS;
  if (!db_) return ERROR_KEY_DELETED;
  Stmt st(StateOf(kind_), "SELECT 1 FROM keys WHERE id = ?1");
  int rc = st.Int(1, id).Step();
  if (rc == SQLITE_ROW) return ERROR_SUCCESS;
  return rc == SQLITE_DONE ? ERROR_KEY_DELETED : Fail(rc);
}

LONG Session::HasSubKeys(std::int64_t id, bool* has) {
  Stmt st(StateOf(kind_), "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
  int rc = st.Int(1, id).Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
  *has = rc == SQLITE_ROW;
  return ERROR_SUCCESS;
}

LONG Session::DeleteKeyRow(std::int64_t id) {
  Stmt values(StateOf(kind_), "DELETE FROM vals WHERE key = ?1");
  int rc = values.Int(1, id).Step();
  if (rc != SQLITE_DONE) return Fail(rc);
  Stmt key(StateOf(kind_), "DELETE FROM keys WHERE id = ?1");
  rc = key.Int(1, id).Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

LONG Session::DeleteBelow(std::int64_t id, bool self) {
  std::vector<std::int64_t> ids;
  {
    Stmt st(StateOf(kind_),
            "WITH RECURSIVE sub(id) AS (SELECT id FROM keys WHERE parent = ?1"
            " UNION ALL SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) SELECT id FROM sub");
    st.Int(1, id);
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) ids.push_back(st.ColInt(0));
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  for (std::int64_t sub : ids) {
    LONG result = DeleteKeyRow(sub);
    if (result != ERROR_SUCCESS) return result;
  }
  if (self && id != 0) return DeleteKeyRow(id);
  Stmt values(StateOf(kind_), "DELETE FROM vals WHERE key = ?1");
  int rc = values.Int(1, id).Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

LONG Session::EnumKey(std::int64_t id, DWORD index, std::string* name) {
  if (!db_) return ERROR_NO_MORE_ITEMS;
  Stmt st(StateOf(kind_), "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2");
  int rc = st.Int(1, id).Int(2, index).Step();
  if (rc == SQLITE_ROW) {
    *name = st.ColText(0);
    return ERROR_SUCCESS;
  }
  return rc == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : Fail(rc);
}

LONG Session::GetValue(std::int64_t key, std::string_view name, DWORD* type, std::vector<BYTE>* data) {
  if (!db_) return ERROR_FILE_NOT_FOUND;
  Stmt st(StateOf(kind_), "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2");
  int rc = st.Int(1, key).Text(2, Fold(name)).Step();
  if (rc == SQLITE_ROW) {
    *type = static_cast<DWORD>(st.ColInt(0));
    *data = st.ColBlob(1);
    return ERROR_SUCCESS;
  }
  return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : Fail(rc);
}

LONG Session::SetValue(std::int64_t key, std::string_view name, DWORD type, const BYTE* data, DWORD size) {
  // The name keeps the case it was first written with. A value written again as it is
  // changes no page (SQLite leaves a cell overwritten with its own bytes clean), so the commit
  // writes nothing: a start writes some settings it read.
  Stmt st(StateOf(kind_),
          "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
          " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
  int rc = st.Int(1, key).Text(2, name).Text(3, Fold(name)).Int(4, type).Blob(5, data, size).Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

LONG Session::DeleteValue(std::int64_t key, std::string_view name) {
  Stmt st(StateOf(kind_), "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
  int rc = st.Int(1, key).Text(2, Fold(name)).Step();
  if (rc != SQLITE_DONE) return Fail(rc);
  return sqlite3_changes(db_) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG Session::EnumValue(std::int64_t key, DWORD index, std::string* name, DWORD* type, std::vector<BYTE>* data) {
  if (!db_) return ERROR_NO_MORE_ITEMS;
  Stmt st(StateOf(kind_), "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY fold LIMIT 1 OFFSET ?2");
  int rc = st.Int(1, key).Int(2, index).Step();
  if (rc == SQLITE_ROW) {
    if (name) *name = st.ColText(0);
    if (type) *type = static_cast<DWORD>(st.ColInt(1));
    if (data) *data = st.ColBlob(2);
    return ERROR_SUCCESS;
  }
  return rc == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : Fail(rc);
}

}  // namespace plat::hive
