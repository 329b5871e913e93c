// The scheduler's store: one SQLite database under the machine root that keeps the
// reservations, the condition set and a few values. Several processes may use it at once
// (WAL); every change is a transaction. Records are kept field by field: no pointer and no
// in-memory record layout ever reaches the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include/epg_reservation.h"

struct sqlite3;

namespace planlink {

// One stored reservation. Times are wall-clock seconds (plan_rules.h); texts are the CP932
// bytes of the field up to its first NUL.
struct StoredReservation {
  std::int64_t id = 0;  // grows with every insertion: ties in start keep insertion order
  std::int32_t tunerId = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::optional<std::int64_t> remind;
  std::int32_t channel = 0;
  std::int32_t quality = 0;
  std::int32_t period = 0;
  std::string title;
  std::string channelName;
  std::int32_t updateStamp = 0;
  std::string text;
  std::int32_t expiryDays = 0;
  std::int32_t autoMarker = 0;
};

class PlanStore {
 public:
  // Opens (creating when missing) the machine's store; null with *error set on failure.
  // A store this process may not write is opened for reading.
  static std::unique_ptr<PlanStore> Open(int* error);
  ~PlanStore();
  PlanStore(const PlanStore&) = delete;
  PlanStore& operator=(const PlanStore&) = delete;

  bool writable() const { return writable_; }

  // A transaction; a write transaction takes the write lock at once so that a read-check-
  // write sequence is not interleaved with another process's.
  bool Begin(bool write);
  bool Commit();
  void Rollback();

  // The reservations of one tuner, ascending by start, ties in insertion order.
  bool LoadTuner(std::int32_t tunerId, std::vector<StoredReservation>* out);
  bool Insert(const StoredReservation& r);
  bool Remove(std::int64_t id);
  bool Move(std::int64_t id, std::int64_t shift);  // start, end and remind by `shift` seconds

  bool LoadConditions(std::vector<EpgAutoCondition>* out);
  bool ReplaceConditions(const std::vector<EpgAutoCondition>& set);

  bool SetValue(const std::string& name, std::int64_t value);
  std::optional<std::int64_t> GetValue(const std::string& name);

  // The database file's host path (for tools and tests).
  static std::string Path();

 private:
  PlanStore(sqlite3* db, bool writable, bool kept) : db_(db), writable_(writable), kept_(kept) {}
  static std::unique_ptr<PlanStore> OpenNew(const std::string& path, int* error);
  bool Exec(const char* sql);

  sqlite3* db_;
  bool writable_;
  bool kept_;  // the process's kept connection, lent to this store
};

// Commits on Commit(), rolls back otherwise.
class StoreTransaction {
 public:
  StoreTransaction(PlanStore& store, bool write) : store_(store), open_(store.Begin(write)) {}
  ~StoreTransaction() {
    if (open_) store_.Rollback();
  }
  bool ok() const { return open_; }
  bool Commit() {
    const bool done = open_ && store_.Commit();
    open_ = false;
    return done;
  }

 private:
  PlanStore& store_;
  bool open_;
};

}  // namespace planlink
