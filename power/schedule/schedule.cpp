#include "power/schedule/schedule.h"

#include <chrono>
#include <cstring>
#include <optional>

#include "platform/sync/folder_lock.h"

namespace wakeup {
namespace {

// In the entry folder; the leading dot keeps it out of the entries.
constexpr const char* kLockFile = ".CScheduleForVESKED_MUTEX_NAME_.lock";
constexpr int kDueMinutes = 5;
constexpr int kShutdownMarginMinutes = 15;

// Step times: minutes from the start; steps 2, 3, 6, 8 and 9 have none.
constexpr struct {
  bool has;
  int minutes;
} kSteps[13] = {{false, 0}, {true, -5}, {false, 0}, {false, 0}, {true, -2}, {true, -1}, {false, 0},
                {true, -1}, {false, 0}, {false, 0}, {true, 1},  {true, 0},  {true, 0}};

std::optional<SYSTEMTIME> StepTime(int step, const Record& r) {
  if (step < 1 || step > 12 || !kSteps[step].has) return std::nullopt;
  return plat::AddMinutes(r.start(), kSteps[step].minutes);
}

bool Later(const SYSTEMTIME& a, const SYSTEMTIME& b) { return plat::CompareSystemTime(a, b) > 0; }

bool IsDue(const SYSTEMTIME& now, const Record& r) { return Later(now, plat::AddMinutes(r.start(), -kDueMinutes)); }

int CompareRecords(const Record& a, const Record& b) {
  if (a.Int(kKindAt) == b.Int(kKindAt)) return 0;
  return b.Int(kKindAt) < a.Int(kKindAt) ? 1 : -1;
}

}  // namespace

// The schedule lock, held for one call: the lock of the entry folder's writers (see
// folder_lock.h), so a user who cannot write the entries can never hold up the hosts that
// can; one who can is waited for up to a limit, and the call then answers that it did nothing.
class Schedule::Lock : public plat::FolderLock {
 public:
  Lock(const EntryFolder& folder, std::chrono::milliseconds limit) : FolderLock(folder.path(), kLockFile, limit) {}
};

Schedule::Schedule(EntryFolder folder, ScheduleHost& host, void* settingsBlock)
    : folder_(std::move(folder)), host_(host), settings_(static_cast<std::uint8_t*>(settingsBlock)) {}

Schedule::~Schedule() {
  Lock lock(folder_, lockWait);
  if (!lock) return;
  // Only into the files still there: an entry another process cancelled stays cancelled.
  for (Entry& e : entries_) folder_.Update(e.record);
}

void Schedule::LoadFiles(const SYSTEMTIME& now) {
  Lock lock(folder_, lockWait);
  if (!lock) return;
  entries_.clear();
  for (const Record& r : folder_.Load(now)) Insert(r);
}

bool Schedule::Insert(const Record& record) {
  auto at = entries_.begin();
  for (; at != entries_.end(); ++at) {
    int order = plat::CompareSystemTime(at->record.start(), record.start());
    if (order == 0) return false;
    if (order > 0) break;
  }
  Entry& e = *entries_.insert(at, Entry{0, record});
  SetStatus(e, 0);
  return true;
}

void Schedule::SetStatus(Entry& e, int status) {
  e.status = status;
  e.record.SetInt(kStatusAt, status);
}

int Schedule::StatusAt(std::size_t index) const {
  auto it = entries_.begin();
  std::advance(it, index);
  return it->status;
}

std::int32_t* Schedule::PowerOffRequest() const {
  return settings_ ? reinterpret_cast<std::int32_t*>(settings_ + 16312) : nullptr;
}

int Schedule::AddEntry(Record& record, const SYSTEMTIME& now) {
  if (!plat::IsValidSystemTime(record.start()) || Later(now, record.start())) return 0;
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  // One entry per start, across every process using these files: the entry file is made
  // only where none is, under the lock. (Without the folder nothing is written, as ever.)
  if (HasStart(record.start()) || folder_.Create(record) == EntryFolder::Created::kTaken) return 0;
  return Insert(record) ? 1 : 0;
}

bool Schedule::HasStart(const SYSTEMTIME& start) const {
  for (const Entry& e : entries_) {
    if (plat::CompareSystemTime(e.record.start(), start) == 0) return true;
  }
  return false;
}

// A repeating entry moved on to a start that another entry holds (here or in another
// process's file) goes on to its next free occurrence: that start wakes the PC anyway, and
// neither entry is lost. A file with this entry's very bytes is this entry, moved on by
// another process that holds it too.
void Schedule::Reinsert(Record& record) {
  do {
    if (HasStart(record.start())) continue;
    EntryFolder::Created made = folder_.Create(record);
    if (made != EntryFolder::Created::kTaken || folder_.Holds(record)) {
      Insert(record);
      return;
    }
  } while (SkipOccurrence(record));
  // Not repeating after all, or no valid start: kept as the step found it.
  folder_.Write(record);
  Insert(record);
}

int Schedule::CancelEntry(const Record& record) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (plat::CompareSystemTime(it->record.start(), record.start()) != 0) continue;
    folder_.Remove(it->record);
    entries_.erase(it);
    return 1;
  }
  return 0;
}

// The handlers of the statuses 1 to 12, with and without a desktop shell. The two
// condition texts of this schedule are empty, which fixes the branches that test them.
int Schedule::Handle(int status, Entry& e, const SYSTEMTIME& now) {
  const Record& r = e.record;
  const bool shell = host_.IsExplorerRunning();
  auto T = [&](int n) { return StepTime(n, r); };
  auto passed = [&](int n) {
    auto t = T(n);
    return t && Later(now, *t);
  };
  auto pending = [&](int n) { return T(n) && !passed(n); };  // exists and not passed
  auto noneOrPassed = [&](int n) { return !T(n) || passed(n); };
  switch (status) {
    case 1: return shell ? (pending(4) ? 1 : 4) : (noneOrPassed(1) ? 4 : 1);
    case 2: return shell ? (noneOrPassed(4) ? 4 : 2) : (noneOrPassed(2) ? 4 : 2);
    case 3: return shell ? (pending(4) ? 3 : 4) : (noneOrPassed(3) ? 4 : 3);
    case 4:
      if (shell) return pending(5) ? 4 : 5;
      if (!T(4)) return 5;
      if (!passed(4)) return 4;
      host_.StartWakeupHelper(1);
      return 5;
    case 5: return shell ? (pending(7) ? 5 : 7) : (noneOrPassed(5) ? 7 : 5);
    case 6:
      if (shell) return pending(7) ? 6 : 7;
      if (!T(6)) return 7;
      if (!passed(6)) return 6;
      host_.CloseStartMessage();
      return 7;
    case 7: return shell ? (noneOrPassed(10) ? 10 : 7) : (noneOrPassed(7) ? 10 : 7);
    case 8:
      if (shell) return checkEndMessage_ == 1 ? 9 : (pending(9) ? 8 : 9);
      if (!T(8)) return 9;
      if (!passed(8)) return 8;
      if (host_.IsExplorerRunning()) {
        endPhaseMode_ = 0;
        host_.ShowEndMessage(r, PowerOffRequest());
      }
      return 9;
    case 9: return 10;
    case 10:
      if (shell) return pending(11) ? 10 : 11;
      if (!T(10)) return 11;
      if (!passed(10)) return 10;
      // AcknowledgePowerOff: in the end phase 2 the host's power-off request is taken.
      if (std::int32_t* request = PowerOffRequest(); request && endPhaseMode_ == 2 && *request != 0) *request = 0;
      return 11;
    case 11: return 11;
    case 12: return shell ? (pending(11) ? 12 : 11) : (noneOrPassed(12) ? 11 : 12);
  }
  return status;
}

void Schedule::StepEntry(Entry& e, const SYSTEMTIME& now) {
  int status = e.status;
  if (status < 1 || status > 12) return;
  if (status >= 6) {
    SetStatus(e, Handle(status, e, now));
    return;
  }
  // Statuses 1 to 5 cascade: each handler's result stops the walk or goes on to the next.
  static constexpr int kStopAt[6][2] = {{0, 0}, {1, 11}, {2, 4}, {3, 3}, {4, 4}, {-1, -1}};
  for (int h = status; h <= 5; ++h) {
    int result = Handle(h, e, now);
    SetStatus(e, result);
    if (h == 5 || result == kStopAt[h][0] || result == kStopAt[h][1]) return;
  }
}

void Schedule::Step(const SYSTEMTIME& now, int* endPhaseMode) {
  Lock lock(folder_, lockWait);
  if (!lock) return;  // the next step does it
  endPhaseMode_ = endPhaseMode ? *endPhaseMode : 0;
  bool active = false;
  for (Entry& e : entries_) {
    StepEntry(e, now);
    if (e.status == 0) {
      if (IsDue(now, e.record)) SetStatus(e, 1);
      // Over only once its start has passed too: an end before the start must not retire
      // an entry that is still ahead.
      if (Later(now, e.record.end()) && Later(now, e.record.start())) SetStatus(e, 11);
    }
    active = active || e.status != 0;
  }
  if (active) host_.KeepAwake();
  if (endPhaseMode) *endPhaseMode = endPhaseMode_;
  while (!entries_.empty() && entries_.front().status == 11) {
    Record r = entries_.front().record;
    entries_.pop_front();
    folder_.Remove(r);
    if (NextOccurrence(now, r) == 0) Reinsert(r);
  }
}

bool Schedule::HasActiveEntry() const {
  for (const Entry& e : entries_) {
    if (e.status != 0) return true;
  }
  return false;
}

int Schedule::CanShutdownNow(const SYSTEMTIME& now) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;  // not known: not now
  if (entries_.empty()) return 1;
  const Entry& head = entries_.front();
  if (head.status != 0) return 0;
  return Later(now, plat::AddMinutes(head.record.start(), -kShutdownMarginMinutes)) ? 0 : 1;
}

int Schedule::IsWakeupTime(const SYSTEMTIME& time) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  return !entries_.empty() && IsDue(time, entries_.front().record) ? 1 : 0;
}

int Schedule::GetFirstAfter(Record* out, const SYSTEMTIME* after, bool noDate) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  if (after != nullptr && noDate) return HasActiveEntry() ? 1 : 0;
  for (const Entry& e : entries_) {
    if (after == nullptr || Later(e.record.start(), *after)) {
      *out = e.record;
      return 1;
    }
  }
  return 0;
}

int Schedule::NextAfterUnlocked(Record* inOut) const {
  const SYSTEMTIME start = inOut->start();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    int order = plat::CompareSystemTime(it->record.start(), start);
    if (order == 0) {
      if (CompareRecords(*inOut, it->record) < 0) {
        *inOut = it->record;
        return 1;
      }
      if (++it == entries_.end()) return 0;
      *inOut = it->record;
      return 1;
    }
    if (order > 0) {
      *inOut = it->record;
      return 1;
    }
  }
  return 0;
}

int Schedule::GetNextAfter(Record* inOut) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  return NextAfterUnlocked(inOut);
}

int Schedule::WalkInOrder(Record* inOut, int mode, int* more) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  int found = 0;
  if (mode == 1) {
    found = entries_.empty() ? 0 : 1;
    if (found) *inOut = entries_.front().record;
    if (more) *more = entries_.size() > 1 ? 1 : 0;
    return found;
  }
  found = NextAfterUnlocked(inOut);
  Record probe = *inOut;
  if (more) *more = found && NextAfterUnlocked(&probe) ? 1 : 0;
  return found;
}

int Schedule::CountAfter(int* count, const SYSTEMTIME* after, bool noDate) {
  Lock lock(folder_, lockWait);
  if (!lock) return 0;
  // A time without a date counts every entry, as no time does.
  if (noDate) after = nullptr;
  int n = 0;
  for (const Entry& e : entries_) {
    if (after == nullptr || Later(e.record.start(), *after)) ++n;
  }
  if (count) *count = n;
  return 1;
}

}  // namespace wakeup
