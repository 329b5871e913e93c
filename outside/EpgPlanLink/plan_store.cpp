#include "outside/EpgPlanLink/plan_store.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/base/host_info.h"
#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"

namespace planlink {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reservation ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " tuner_id INTEGER NOT NULL, start INTEGER NOT NULL, end INTEGER NOT NULL, remind INTEGER,"
    " channel INTEGER NOT NULL, quality INTEGER NOT NULL, period INTEGER NOT NULL,"
    " title BLOB NOT NULL, channel_name BLOB NOT NULL, update_stamp INTEGER NOT NULL,"
    " text BLOB NOT NULL, expiry_days INTEGER NOT NULL, auto_marker INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reservation_order ON reservation (tuner_id, start, id);"
    "CREATE TABLE IF NOT EXISTS auto_condition ("
    " position INTEGER PRIMARY KEY, sequence INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " genre_code INTEGER NOT NULL, condition_index INTEGER NOT NULL, text BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS setting (name TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// A prepared statement, finalized with its scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return ok_; }
  Statement& Bind(std::int64_t v) {
    ok_ = ok_ && sqlite3_bind_int64(stmt_, ++index_, v) == SQLITE_OK;
    return *this;
  }
  Statement& BindOptional(const std::optional<std::int64_t>& v) {
    if (v) return Bind(*v);
    ok_ = ok_ && sqlite3_bind_null(stmt_, ++index_) == SQLITE_OK;
    return *this;
  }
  Statement& BindBlob(const void* data, std::size_t size) {
    // A zero-length blob must still bind as a blob, not as NULL.
    static const char kEmpty = 0;
    ok_ = ok_ && sqlite3_bind_blob(stmt_, ++index_, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT) ==
                     SQLITE_OK;
    return *this;
  }
  Statement& BindBlob(const std::string& s) { return BindBlob(s.data(), s.size()); }
  Statement& BindText(const std::string& s) {
    ok_ =
        ok_ && sqlite3_bind_text(stmt_, ++index_, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  bool Run() { return Step() == SQLITE_DONE; }

  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::int32_t Int32(int col) const { return static_cast<std::int32_t>(sqlite3_column_int64(stmt_, col)); }
  bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string Blob(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int index_ = 0;
  bool ok_ = false;
};

sqlite3* OpenDatabase(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 10000);
  return db;
}

// The connection a process keeps between calls: opening one costs a dozen looks at the
// files and a schema transaction, and the scheduler is asked many times a minute. It is made
// again for another machine root, for a file that was replaced or removed, and in a child
// after fork (a connection must not cross one). A second store open at the same time has a
// connection of its own.
struct KeptConnection {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string path;
  plat::HostFileIdentity file;
  std::uint32_t pid = 0;
  bool writable = false;
  bool lent = false;
  ~KeptConnection() {
    if (mutex.try_lock()) {
      if (pid == plat::CurrentProcessId()) sqlite3_close(db);
      mutex.unlock();
    }
  }
} g_kept;

// Whether the kept connection is to the file at `path` now, in this process.
bool KeptIsCurrent(const std::string& path) {
  return g_kept.db && g_kept.pid == plat::CurrentProcessId() && g_kept.path == path &&
         plat::IdentifyHostFile(path) == g_kept.file;
}

}  // namespace

std::string PlanStore::Path() { return plat::MachineFolder("epgplanlink") + "/plan.db"; }

std::unique_ptr<PlanStore> PlanStore::Open(int* error) {
  const std::string path = Path();
  {
    std::lock_guard<std::mutex> lock(g_kept.mutex);
    if (!g_kept.lent && KeptIsCurrent(path)) {
      g_kept.lent = true;
      return std::unique_ptr<PlanStore>(new PlanStore(g_kept.db, g_kept.writable, true));
    }
  }
  std::unique_ptr<PlanStore> store = OpenNew(path, error);
  if (!store) return nullptr;
  std::lock_guard<std::mutex> lock(g_kept.mutex);
  const std::optional<plat::HostFileIdentity> file = plat::IdentifyHostFile(path);
  if (g_kept.lent || !file) return store;
  // Kept from now on, in place of one that is no longer current.
  if (g_kept.db && g_kept.pid == plat::CurrentProcessId()) sqlite3_close(g_kept.db);
  g_kept.db = store->db_;
  g_kept.path = path;
  g_kept.file = *file;
  g_kept.pid = plat::CurrentProcessId();
  g_kept.writable = store->writable_;
  g_kept.lent = true;
  store->kept_ = true;
  return store;
}

std::unique_ptr<PlanStore> PlanStore::OpenNew(const std::string& path, int* error) {
  bool writable = true;
  sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db) {
    writable = false;
    db = OpenDatabase(path, SQLITE_OPEN_READONLY);
  }
  if (!db) {
    *error = ERROR_CANTOPEN;
    return nullptr;
  }
  std::unique_ptr<PlanStore> store(new PlanStore(db, writable && !sqlite3_db_readonly(db, "main"), false));
  if (store->writable_) {
    // A crash, even of the machine, loses nothing that was committed. The journal mode is
    // kept in the file: when another process is switching it at this moment, its answer
    // (busy) is as good as ours. The schema is made under the write lock, which waits for
    // other writers, since a write that grows out of a read is refused at once when
    // another process wrote first.
    store->Exec("PRAGMA journal_mode=WAL");
    if (!store->Exec("PRAGMA synchronous=FULL") || !store->Begin(true) || !store->Exec(kSchema) || !store->Commit()) {
      store->Rollback();
      *error = ERROR_BADDB;
      return nullptr;
    }
  }
  return store;
}

PlanStore::~PlanStore() {
  if (!kept_) {
    sqlite3_close(db_);
    return;
  }
  // Handed back as it was lent: without a transaction.
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  std::lock_guard<std::mutex> lock(g_kept.mutex);
  g_kept.lent = false;
}

bool PlanStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool PlanStore::Begin(bool write) { return Exec(write && writable_ ? "BEGIN IMMEDIATE" : "BEGIN"); }

bool PlanStore::Commit() {
  if (Exec("COMMIT")) return true;
  Rollback();
  return false;
}

void PlanStore::Rollback() { Exec("ROLLBACK"); }

bool PlanStore::LoadTuner(std::int32_t tunerId, std::vector<StoredReservation>* out) {
  out->clear();
  Statement q(db_,
              "SELECT id, tuner_id, start, end, remind, channel, quality, period, title, channel_name,"
              " update_stamp, text, expiry_days, auto_marker FROM reservation WHERE tuner_id = ?"
              " ORDER BY start, id");
  q.Bind(tunerId);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    StoredReservation r;
    r.id = q.Int(0);
    r.tunerId = q.Int32(1);
    r.start = q.Int(2);
    r.end = q.Int(3);
    if (!q.IsNull(4)) r.remind = q.Int(4);
    r.channel = q.Int32(5);
    r.quality = q.Int32(6);
    r.period = q.Int32(7);
    r.title = q.Blob(8);
    r.channelName = q.Blob(9);
    r.updateStamp = q.Int32(10);
    r.text = q.Blob(11);
    r.expiryDays = q.Int32(12);
    r.autoMarker = q.Int32(13);
    out->push_back(std::move(r));
  }
  // A store that was never written has no tables yet: it holds nothing.
  return rc == SQLITE_DONE || (!writable_ && !q.ok());
}

bool PlanStore::Insert(const StoredReservation& r) {
  Statement q(db_,
              "INSERT INTO reservation (tuner_id, start, end, remind, channel, quality, period, title,"
              " channel_name, update_stamp, text, expiry_days, auto_marker)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  q.Bind(r.tunerId).Bind(r.start).Bind(r.end).BindOptional(r.remind);
  q.Bind(r.channel).Bind(r.quality).Bind(r.period).BindBlob(r.title).BindBlob(r.channelName);
  q.Bind(r.updateStamp).BindBlob(r.text).Bind(r.expiryDays).Bind(r.autoMarker);
  return q.Run();
}

bool PlanStore::Remove(std::int64_t id) {
  Statement q(db_, "DELETE FROM reservation WHERE id = ?");
  return q.Bind(id).Run();
}

bool PlanStore::Move(std::int64_t id, std::int64_t shift) {
  Statement q(db_,
              "UPDATE reservation SET start = start + ?1, end = end + ?1, remind = remind + ?1"
              " WHERE id = ?2");
  return q.Bind(shift).Bind(id).Run();
}

bool PlanStore::LoadConditions(std::vector<EpgAutoCondition>* out) {
  out->clear();
  Statement q(db_,
              "SELECT sequence, kind, genre_code, condition_index, text FROM auto_condition"
              " ORDER BY position");
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    EpgAutoCondition c{};
    c.sequence = q.Int32(0);
    c.kind = q.Int32(1);
    c.genreCode = q.Int32(2);
    c.conditionIndex = q.Int32(3);
    const std::string text = q.Blob(4);
    std::memcpy(c.text, text.data(), std::min(text.size(), sizeof c.text));
    out->push_back(c);
  }
  return rc == SQLITE_DONE || (!writable_ && !q.ok());
}

bool PlanStore::ReplaceConditions(const std::vector<EpgAutoCondition>& set) {
  if (!Exec("DELETE FROM auto_condition")) return false;
  std::int64_t position = 0;
  for (const EpgAutoCondition& c : set) {
    Statement q(db_,
                "INSERT INTO auto_condition (position, sequence, kind, genre_code, condition_index, text)"
                " VALUES (?, ?, ?, ?, ?, ?)");
    q.Bind(++position).Bind(c.sequence).Bind(c.kind).Bind(c.genreCode).Bind(c.conditionIndex);
    if (!q.BindBlob(c.text, sizeof c.text).Run()) return false;
  }
  return true;
}

bool PlanStore::SetValue(const std::string& name, std::int64_t value) {
  // The same value again changes no page: the store's file is not written (each start sets
  // the tuner count it had).
  if (GetValue(name) == value) return true;
  Statement q(db_, "INSERT OR REPLACE INTO setting (name, value) VALUES (?, ?)");
  return q.BindText(name).Bind(value).Run();
}

std::optional<std::int64_t> PlanStore::GetValue(const std::string& name) {
  Statement q(db_, "SELECT value FROM setting WHERE name = ?");
  if (q.BindText(name).Step() != SQLITE_ROW) return std::nullopt;
  return q.Int(0);
}

}  // namespace planlink
