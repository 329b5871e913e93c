// The reservation scheduler stand-in: the exported calls over the store (plan_store.h)
// and the time rules (plan_rules.h). Cursors and the pending condition set belong to the
// calling process; everything else lives in the store.
#include "include/epgplanlink.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "outside/EpgPlanLink/plan_rules.h"
#include "outside/EpgPlanLink/plan_store.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"

namespace planlink {
namespace {

// Answers of the reservation calls other than 0 and the overlap answer.
constexpr int kNone = ERROR_NO_MORE_ITEMS;
constexpr int kNotFound = ERROR_NOT_FOUND;
constexpr int kBadArgument = ERROR_INVALID_PARAMETER;
constexpr int kStoreFailed = ERROR_BADDB;

// A snapshot of one tuner's rows taken by FindFirst. Reservations added or deleted later do not
// show in it until the next FindFirst. `next` is the index of the row FindNext hands out.
struct Cursor {
  std::vector<StoredReservation> rows;
  std::size_t next = 0;
};

// `lock` guards all the other fields and is also held across the store work of the calls that use
// the store. A `nextCondition` of 0 means no condition listing is under way.
struct ProcessState {
  std::mutex lock;
  std::map<int, Cursor> cursors;             // by tuner id
  std::vector<EpgAutoCondition> conditions;  // the set read by 35 and 36
  std::size_t nextCondition = 0;
  bool conditionsRead = false;
  std::vector<EpgAutoCondition> pending;  // between 37 and 42
  bool pendingOpen = false;
};

// Built on first use, which C++ makes thread-safe. The mutex is not recursive, so a function that
// takes the lock must not call another one that does.
ProcessState& State() {
  static ProcessState state;
  return state;
}

std::string FieldBytes(const char* field, std::size_t size) { return std::string(EpgFieldText(field, size)); }

enum class Remind { kRead, kIgnore };

// The reservation in the store's form; false when its times are not real times. Deleting
// and the conflict test never look at the remind block, whatever it holds.
bool FromRecord(const EpgReservation& r, StoredReservation* out, Remind remind = Remind::kRead) {
  if (!r.start || !r.end) return false;
  const auto start = WallSeconds(*r.start);
  const auto end = WallSeconds(*r.end);
  // An end equal to the start is accepted; only an end before the start is refused.
  if (!start || !end || *end < *start) return false;
  out->tunerId = r.tunerId;
  out->start = *start;
  out->end = *end;
  out->remind.reset();
  // No remind pointer, or a remind block with year 0, means no remind.
  if (remind == Remind::kRead && r.remind && r.remind->year != 0) {
    out->remind = WallSeconds(*r.remind);
    // A remind block that is filled in but holds no real time refuses the whole reservation
    // instead of dropping the remind.
    if (!out->remind) return false;
  }
  out->channel = r.channel;
  out->quality = r.quality;
  out->period = r.period;
  out->title = FieldBytes(r.title, sizeof r.title);
  out->channelName = FieldBytes(r.channelName, sizeof r.channelName);
  out->updateStamp = r.updateStamp;
  out->text = FieldBytes(r.text, sizeof r.text);
  out->expiryDays = r.expiryDays;
  out->autoMarker = r.autoMarker;
  return true;
}

// Fills a caller's buffer: every field but the pointers, and the blocks the pointers name.
void ToRecord(const StoredReservation& s, EpgReservation* buf) {
  buf->channel = s.channel;
  buf->quality = s.quality;
  buf->period = s.period;
  // Clears everything from `title` to the end of the struct in one go. The time block pointers are
  // read further down, so they must be declared before `title`, as must the three fields set
  // above.
  std::memset(buf->title, 0, sizeof(EpgReservation) - offsetof(EpgReservation, title));
  // Text as long as its field is stored without a closing zero, so readers must go by the field's
  // size.
  std::memcpy(buf->title, s.title.data(), std::min(s.title.size(), sizeof buf->title));
  std::memcpy(buf->channelName, s.channelName.data(), std::min(s.channelName.size(), sizeof buf->channelName));
  buf->tunerId = s.tunerId;
  buf->updateStamp = s.updateStamp;
  std::memcpy(buf->text, s.text.data(), std::min(s.text.size(), sizeof buf->text));
  buf->expiryDays = s.expiryDays;
  buf->autoMarker = s.autoMarker;
  if (buf->start) *buf->start = BlockFromWallSeconds(s.start);
  if (buf->end) *buf->end = BlockFromWallSeconds(s.end);
  // A zeroed block has year 0, which FromRecord takes as no remind, so a record read here can be
  // passed back in unchanged.
  if (buf->remind) *buf->remind = s.remind ? BlockFromWallSeconds(*s.remind) : EpgTimeBlock{};
  if (buf->reservedBlock1) *buf->reservedBlock1 = EpgTimeBlock{};
  if (buf->reservedBlock2) *buf->reservedBlock2 = EpgTimeBlock{};
}

// Drops what is over and rolls repeating reservations on, in memory and, when the store
// may be written, in the store, within the caller's transaction. The rows stay in order.
bool Settle(PlanStore& store, std::vector<StoredReservation>* rows) {
  // One reading of the clock serves all rows, so they are judged against the same moment. When
  // this function fails, `rows` may already be partly moved from, and the caller must discard
  // them.
  const std::int64_t now = WallNow();
  std::vector<StoredReservation> kept;
  kept.reserve(rows->size());
  bool changed = false;
  for (StoredReservation& r : *rows) {
    if (!IsOver(r.end, now)) {
      kept.push_back(std::move(r));
      continue;
    }
    changed = true;
    // No shift means the reservation has no further occurrence and is dropped. Otherwise start,
    // end and remind all move by the same number of seconds, which keeps the length and the lead
    // time of the remind.
    const auto shift = RollOnShift(Occurrences{r.start, r.end, r.period}, now);
    if (!shift) {
      // With a read-only store the row is left out of the answer only, and the stored row stays as
      // it is.
      if (store.writable() && !store.Remove(r.id)) return false;
      continue;
    }
    if (store.writable() && !store.Move(r.id, *shift)) return false;
    r.start += *shift;
    r.end += *shift;
    if (r.remind) *r.remind += *shift;
    kept.push_back(std::move(r));
  }
  if (changed) {
    // A row that was rolled on can pass others: one moved from start 100 to 86500 now belongs
    // behind one at 5000. Equal starts are ordered by id.
    std::stable_sort(kept.begin(), kept.end(), [](const StoredReservation& a, const StoredReservation& b) {
      return a.start != b.start ? a.start < b.start : a.id < b.id;
    });
  }
  *rows = std::move(kept);
  return true;
}

// The tuner's reservations that are still to come, in enumeration order.
int LoadSettled(int tunerId, std::vector<StoredReservation>* rows) {
  int error = 0;
  auto store = PlanStore::Open(&error);
  if (!store) return error;
  // Even counting and listing may write, because Settle removes and moves rows. The commit is
  // therefore part of the answer: if it fails, so does the call.
  StoreTransaction tx(*store, true);
  if (!tx.ok() || !store->LoadTuner(tunerId, rows) || !Settle(*store, rows)) return kStoreFailed;
  return tx.Commit() ? 0 : kStoreFailed;
}

// Seconds within the minute are ignored: 120 and 179 both give minute 2 and match, while 179 and
// 180 do not.
bool SameMinute(std::int64_t a, std::int64_t b) {
  // Wall seconds are never negative for the dates a block can hold.
  return a / 60 == b / 60;
}

// Remind, text, update stamp and expiry days are not compared, so a reservation is still found
// when only those differ.
bool MatchesForDelete(const StoredReservation& s, const StoredReservation& key) {
  return s.tunerId == key.tunerId && SameMinute(s.start, key.start) && SameMinute(s.end, key.end) &&
         s.channel == key.channel && s.channelName == key.channelName && s.title == key.title &&
         s.quality == key.quality && s.period == key.period && s.autoMarker == key.autoMarker;
}

}  // namespace
}  // namespace planlink

using namespace planlink;

extern "C" {

// Counts what is left after Settle, so past reservations are not included. `count` is written only
// on success.
int EpgPlanLink_CountReservations(int tunerId, int* count) {
  if (!count) return kBadArgument;
  std::lock_guard<std::mutex> guard(State().lock);
  std::vector<StoredReservation> rows;
  const int rc = LoadSettled(tunerId, &rows);
  if (rc != 0) return rc;
  *count = static_cast<int>(rows.size());
  return 0;
}

// Each tuner has its own cursor, so lists of different tuners can be read in turns. A second
// FindFirst for the same tuner restarts the list for every user of it in this process.
int EpgPlanLink_FindFirst(int tunerId, EpgReservation* buffer) {
  if (!buffer) return kBadArgument;
  std::lock_guard<std::mutex> guard(State().lock);
  Cursor& cursor = State().cursors[tunerId];
  cursor = Cursor{};
  const int rc = LoadSettled(tunerId, &cursor.rows);
  if (rc != 0) return rc;
  if (cursor.rows.empty()) return kNone;
  ToRecord(cursor.rows[0], buffer);
  // Row 0 has just been handed out, so FindNext goes on with row 1.
  cursor.next = 1;
  return 0;
}

// Reads the snapshot only and never opens the store. Without an earlier FindFirst for this tuner,
// or past the last row, the answer is kNone, and it stays so on repeated calls.
int EpgPlanLink_FindNext(int tunerId, EpgReservation* buffer) {
  if (!buffer) return kBadArgument;
  std::lock_guard<std::mutex> guard(State().lock);
  auto it = State().cursors.find(tunerId);
  if (it == State().cursors.end() || it->second.next >= it->second.rows.size()) return kNone;
  ToRecord(it->second.rows[it->second.next++], buffer);
  return 0;
}

// The record is checked before the lock is taken or the store opened. The new row is compared only
// with rows of its own tuner id, and loading, comparing and inserting share one transaction.
int EpgPlanLink_AddReservation(const EpgReservation* reservation) {
  StoredReservation fresh;
  if (!reservation || !FromRecord(*reservation, &fresh)) return kBadArgument;
  std::lock_guard<std::mutex> guard(State().lock);
  int error = 0;
  auto store = PlanStore::Open(&error);
  if (!store) return error;
  if (!store->writable()) return ERROR_ACCESS_DENIED;
  StoreTransaction tx(*store, true);
  std::vector<StoredReservation> rows;
  // Settling comes before the overlap test, so that reservations already over do not stand in the
  // way and repeating ones are compared at their coming times.
  if (!tx.ok() || !store->LoadTuner(fresh.tunerId, &rows) || !Settle(*store, &rows)) return kStoreFailed;
  // Memo entries skip the test, so they may overlap one another and even be identical.
  if (fresh.tunerId != kEpgTunerMemo) {
    const Occurrences mine{fresh.start, fresh.end, fresh.period};
    for (const StoredReservation& r : rows) {
      if (Collide(mine, Occurrences{r.start, r.end, r.period})) return EPGPLANLINK_OVERLAP;
    }
  }
  if (!store->Insert(fresh)) return kStoreFailed;
  return tx.Commit() ? 0 : kStoreFailed;
}

int EpgPlanLink_DeleteReservation(const EpgReservation* reservation) {
  StoredReservation key;
  if (!reservation || !reservation->start || !reservation->end) return kBadArgument;
  // Missing time pointers are a bad argument, but times that are not real can match no stored row,
  // so they are answered as not found.
  if (!FromRecord(*reservation, &key, Remind::kIgnore)) return kNotFound;
  std::lock_guard<std::mutex> guard(State().lock);
  int error = 0;
  auto store = PlanStore::Open(&error);
  if (!store) return error;
  if (!store->writable()) return ERROR_ACCESS_DENIED;
  StoreTransaction tx(*store, true);
  std::vector<StoredReservation> rows;
  // The rows are not settled here: the key is compared with the times as stored, and a reservation
  // already over can still be deleted.
  if (!tx.ok() || !store->LoadTuner(key.tunerId, &rows)) return kStoreFailed;
  for (const StoredReservation& r : rows) {
    // Only the first match is removed; two identical memos take two calls.
    if (MatchesForDelete(r, key)) {
      if (!store->Remove(r.id)) return kStoreFailed;
      return tx.Commit() ? 0 : kStoreFailed;
    }
  }
  return kNotFound;
}

// Collects in memory only, between Begin and End. Nothing reaches the store before
// EpgPlanLink_EndAutoConditions.
int EpgPlanLink_AddAutoCondition(const EpgAutoCondition* condition) {
  if (!condition) return kBadArgument;
  std::lock_guard<std::mutex> guard(State().lock);
  if (!State().pendingOpen) return kBadArgument;
  State().pending.push_back(*condition);
  return 0;
}

// Answers 1 with a condition or 0 without one, not an error code, so an empty set and a store
// failure look the same to the caller.
int EpgPlanLink_FindFirstAutoCondition(EpgAutoCondition* buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> guard(State().lock);
  ProcessState& s = State();
  s.conditions.clear();
  // Set back before the store is opened, so that after any failure here FindNext answers 0 and
  // does not go on with an older listing.
  s.nextCondition = 0;
  int error = 0;
  auto store = PlanStore::Open(&error);
  if (!store) return 0;
  StoreTransaction tx(*store, false);
  if (!tx.ok() || !store->LoadConditions(&s.conditions) || s.conditions.empty()) return 0;
  *buffer = s.conditions[0];
  s.nextCondition = 1;
  return 1;
}

int EpgPlanLink_FindNextAutoCondition(EpgAutoCondition* buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> guard(State().lock);
  ProcessState& s = State();
  if (s.nextCondition == 0 || s.nextCondition >= s.conditions.size()) return 0;
  *buffer = s.conditions[s.nextCondition++];
  return 1;
}

// Calling this again before End throws away what was collected so far and starts over.
int EpgPlanLink_BeginAutoConditions(void) {
  std::lock_guard<std::mutex> guard(State().lock);
  State().pending.clear();
  State().pendingOpen = true;
  return 0;
}

int EpgPlanLink_EndAutoConditions(void) {
  std::lock_guard<std::mutex> guard(State().lock);
  ProcessState& s = State();
  if (!s.pendingOpen) return kBadArgument;
  // The set is closed and taken out before the store is opened. If a later step fails, the
  // collected conditions are gone, and the caller has to start again from Begin.
  s.pendingOpen = false;
  std::vector<EpgAutoCondition> set = std::move(s.pending);
  s.pending.clear();
  int error = 0;
  auto store = PlanStore::Open(&error);
  if (!store) return error;
  if (!store->writable()) return ERROR_ACCESS_DENIED;
  StoreTransaction tx(*store, true);
  if (!tx.ok() || !store->ReplaceConditions(set)) return kStoreFailed;
  return tx.Commit() ? 0 : kStoreFailed;
}

// Works on the two records alone, without lock or store. Tuner ids are not compared, so two
// reservations on different tuners can conflict here. Records with missing or unreal times answer
// 0, the same as no conflict.
int EpgPlanLink_CheckConflict(const EpgReservation* a, const EpgReservation* b) {
  StoredReservation x, y;
  if (!a || !b || !FromRecord(*a, &x, Remind::kIgnore) || !FromRecord(*b, &y, Remind::kIgnore)) return 0;
  return Collide(Occurrences{x.start, x.end, x.period}, Occurrences{y.start, y.end, y.period}) ? 1 : 0;
}

namespace {
// Writes all values in one transaction, so the three confirm values below are committed together
// or the call reports a failure. It takes the process lock itself, so the caller must not hold it.
int StoreValues(std::initializer_list<std::pair<const char*, std::int64_t>> values) {
  std::lock_guard<std::mutex> guard(State().lock);
  int error = 0;
  auto store = PlanStore::Open(&error);
  if (!store) return error;
  if (!store->writable()) return ERROR_ACCESS_DENIED;
  StoreTransaction tx(*store, true);
  if (!tx.ok()) return kStoreFailed;
  for (const auto& [name, value] : values) {
    if (!store->SetValue(name, value)) return kStoreFailed;
  }
  return tx.Commit() ? 0 : kStoreFailed;
}
}  // namespace

int EpgPlanLink_SetTunerCount(int count) { return StoreValues({{"tuner_count", count}}); }

// The busy-time question from outside (lParam a time in minutes). The stand-in powers
// nothing; it keeps the last question for whoever wants to see it.
int EpgPlanLink_ConfirmTimeRequest(int wParam, int lParam) {
  return StoreValues({{"confirm_wparam", wParam}, {"confirm_lparam", lParam}, {"confirm_received", plat::UnixNow()}});
}

// The numbers are what callers look up and have gaps, such as 29 to 33 and 39, so an entry's
// position says nothing about its ordinal. The entry with ordinal 0 ends the table and must stay
// last.
const EpgPlanLinkExport EpgPlanLink_Exports[] = {
    {24, "EpgPlanLink_CountReservations", reinterpret_cast<void*>(&EpgPlanLink_CountReservations)},
    {25, "EpgPlanLink_FindFirst", reinterpret_cast<void*>(&EpgPlanLink_FindFirst)},
    {26, "EpgPlanLink_FindNext", reinterpret_cast<void*>(&EpgPlanLink_FindNext)},
    {27, "EpgPlanLink_AddReservation", reinterpret_cast<void*>(&EpgPlanLink_AddReservation)},
    {28, "EpgPlanLink_DeleteReservation", reinterpret_cast<void*>(&EpgPlanLink_DeleteReservation)},
    {34, "EpgPlanLink_AddAutoCondition", reinterpret_cast<void*>(&EpgPlanLink_AddAutoCondition)},
    {35, "EpgPlanLink_FindFirstAutoCondition", reinterpret_cast<void*>(&EpgPlanLink_FindFirstAutoCondition)},
    {36, "EpgPlanLink_FindNextAutoCondition", reinterpret_cast<void*>(&EpgPlanLink_FindNextAutoCondition)},
    {37, "EpgPlanLink_BeginAutoConditions", reinterpret_cast<void*>(&EpgPlanLink_BeginAutoConditions)},
    {38, "EpgPlanLink_CheckConflict", reinterpret_cast<void*>(&EpgPlanLink_CheckConflict)},
    {40, "EpgPlanLink_SetTunerCount", reinterpret_cast<void*>(&EpgPlanLink_SetTunerCount)},
    {41, "EpgPlanLink_ConfirmTimeRequest", reinterpret_cast<void*>(&EpgPlanLink_ConfirmTimeRequest)},
    {42, "EpgPlanLink_EndAutoConditions", reinterpret_cast<void*>(&EpgPlanLink_EndAutoConditions)},
    {0, nullptr, nullptr},
};

// Gives null for an unknown ordinal, and for 0 too, since the loop stops at the closing entry
// before comparing it. The caller must cast the result back to the function's exact type before
// calling it.
void* EpgPlanLink_GetProcByOrdinal(int ordinal) {
  for (const EpgPlanLinkExport* e = EpgPlanLink_Exports; e->ordinal != 0; ++e) {
    if (e->ordinal == ordinal) return e->proc;
  }
  return nullptr;
}

}  // extern "C"
