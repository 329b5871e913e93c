/*
 * Keeps a local copy of the scheduler's reservations and bases the window's lists, tuner choices
 * and recording starts on it. A reload fills loaded_ in start order, then the capacity figures,
 * then the rows; the sequence that follows derives next_ from loaded_, starts due slots and notes
 * a second reservation per tuner in seconds_. The entry a slot records is copied from next_ to
 * current_, so that it can later be deleted from the scheduler and rolled on. Conflict tests see
 * only loaded_ and the active slots, so code that changes the scheduler must also change loaded_
 * or reload it.
 */
#include "app/screens/guide/reserve/reservation_book.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/screens/guide/quality/quality.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wait_cursor.h"

namespace guide {
namespace {

// About ten years: an empty entry starts so far ahead that a nearer reservation compares as
// earlier and the due check does not fire for it.
constexpr int kEmptyDays = 3650;

// Indexed by period - 1, so period 1 takes the first text; the order must follow the period
// numbers.
const char* const kPeriodTexts[] = {"1回のみ", "毎日", "毎週", "月～金", "月～土", "土日"};
const char* const kQualityTexts[] = {"HDD/標準",        "HDD/高画質",      "HDD/長時間",      "HDD/MPEG1標準",
                                     "標準(DVD-RAM)",   "高画質(DVD-RAM)", "長時間(DVD-RAM)", "DVD/標準",
                                     "DVD/高画質",      "DVD/長時間"};

// Unused arguments are harmless to snprintf, so one helper serves formats with one to three
// numbers; a result over 63 bytes is cut off.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Compares the whole channel name field, including the bytes behind the terminator, so equal names
// match only if their padding is equal too. Both records need their start and end blocks.
bool SameStartEndName(const EpgReservation& a, const EpgReservation& b) {
  return SameMinute(*a.start, *b.start) && SameMinute(*a.end, *b.end) &&
         std::memcmp(a.channelName, b.channelName, sizeof a.channelName) == 0;
}

// A failed count reads as 0, just like an empty scheduler; a caller that must tell the two apart
// passes ok.
int CountOf(int tunerId, bool* ok = nullptr) {
  int count = 0;
  const bool good = EpgPlanLink_CountReservations(tunerId, &count) == 0;
  if (ok) *ok = good;
  return good ? count : 0;
}

SYSTEMTIME Now() { return plat::GetLocalTime(); }

}  // namespace

// Date and time are parsed one after the other into the same structure, and if either fails the
// row names no start at all.
std::optional<SYSTEMTIME> RowStart(const std::string& date, const std::string& time) {
  SYSTEMTIME st{};
  if (!plat::ParseSystemTime(date, "%Y/%m/%d", &st) || !plat::ParseSystemTime(time, "%H:%M", &st)) {
    return std::nullopt;
  }
  st.wSecond = 0;
  return st;
}

ReservationBook::ReservationBook(ReserveHost& host, RecorderAccess& recorder, const DiskSpace& disks)
    : host_(host), recorder_(recorder), capacity_(recorder, disks) {}

// Old snapshots are dropped. Each tuner then owns one next and one current entry, so an index from
// 0 to n - 1 can be dereferenced without a null test.
void ReservationBook::SetTunerCount(int n) {
  tuners_ = n;
  next_.clear();
  current_.clear();
  for (int t = 0; t < n; ++t) {
    next_.push_back(std::make_unique<OwnedReservation>());
    current_.push_back(std::make_unique<OwnedReservation>());
    EmptyEntry(*next_.back(), t);
    EmptyEntry(*current_.back(), t);
  }
}

// Makes an entry that stands for "no reservation": quality 0, which LoadFirstReservation and
// ReRegisterRepeating test for, and a start and end far in the future. The index t is zero-based,
// while GetTunerId is asked with t + 1.
void ReservationBook::EmptyEntry(OwnedReservation& e, int t) const {
  const EpgTimeBlock ahead = ToBlock(plat::AddDays(Now(), kEmptyDays));
  // The wipe runs from channel to the end of the record, so members laid out before channel keep
  // their values. A new member's place in the structure decides whether it is cleared here.
  std::memset(&e.rec().channel, 0, sizeof(EpgReservation) - offsetof(EpgReservation, channel));
  e.start() = ahead;
  e.end() = ahead;
  e.SetRemind(nullptr);
  EpgReservation& r = e.rec();
  r.reservedBlock1 = nullptr;
  r.reservedBlock2 = nullptr;
  r.tunerId = GetTunerId(t + 1);
}

// Goes past equal starts, so reservations beginning together keep the order they were read in: a
// second 20:00 lands behind the first and before 21:00.
void ReservationBook::InsertSorted(ReservationPtr r) {
  auto it = loaded_.begin();
  while (it != loaded_.end() && CompareBlocks((*it)->start(), r->start()) <= 0) ++it;
  loaded_.insert(it, std::move(r));
}

void ReservationBook::RefreshReservations() {
  loaded_.clear();
  // Index 0 is read in either case; without TV support it is the only one.
  const int m = host_.IsTvSupported() ? tuners_ : 0;
  int sum = 0;
  for (int i = 0; i <= m; ++i) sum += CountOf(GetTunerId(i));
  if (sum > 0) {
    OwnedReservation buffer;
    buffer.PrepareForReading();
    for (int i = 0; i <= m; ++i) {
      const int id = GetTunerId(i);
      for (int r = EpgPlanLink_FindFirst(id, &buffer.rec()); r == 0; r = EpgPlanLink_FindNext(id, &buffer.rec())) {
        InsertSorted(CopyReservation(buffer.rec()));
        // The record was copied just before, so the buffer can be made ready again. This also
        // serves the FindFirst of the next tuner id.
        buffer.PrepareForReading();
      }
    }
  }
  bool dvdQuality = false;
  for (const auto& r : loaded_) {
    if (r->rec().tunerId != kEpgTunerMemo && r->rec().quality >= kEpgQualityDvdStandard &&
        r->rec().quality <= kEpgQualityDvdLong) {
      dvdQuality = true;
    }
  }
  // The capacity must be refreshed before BuildRows, which asks it for the figures of each row.
  capacity_.Refresh(ReadCapacitySettings(recorder_), dvdQuality);
  BuildRows();
}

// Builds one row per loaded reservation in the same order. Periods and qualities outside the text
// tables leave their column empty, and memos leave the tuner, update, quality, text and expiry
// columns empty.
void ReservationBook::BuildRows() {
  rows_.clear();
  for (const auto& owned : loaded_) {
    const EpgReservation& r = owned->rec();
    ReservationRow row;
    const bool memo = IsMemo(r);
    row.kind = memo ? ReservationRow::kMemo : IsAutomatic(r) ? ReservationRow::kAutomatic : ReservationRow::kManual;
    row.columns[0] = FieldUtf8(r.title);
    row.columns[1] = Format("%04d/%02d/%02d", r.start->year, r.start->month, r.start->day);
    row.columns[2] = Format("%02d:%02d", r.start->hour, r.start->minute);
    row.columns[3] = Format("%02d:%02d", r.end->hour, r.end->minute);
    const CapacityEstimate::RowFigures figures = capacity_.AccountRow(r);
    row.columns[4] = figures.size;
    row.columns[5] = figures.state;
    row.columns[6] = FieldUtf8(r.channelName);
    if (r.period >= 1 && r.period <= 6) row.columns[8] = kPeriodTexts[r.period - 1];
    if (!memo) {
      row.columns[7] = Format("TV %d", GetTunerIndex(r.tunerId));
      row.columns[9] = r.updateStamp ? "する" : "しない";
      if (r.quality >= 1 && r.quality <= 10) row.columns[10] = kQualityTexts[r.quality - 1];
      row.columns[11] = FieldUtf8(r.text);
      if (r.expiryDays) row.columns[12] = Format("%d 日", r.expiryDays);
    }
    const bool automatic = IsAutomatic(r);
    row.image = automatic ? 0 : 1;
    // For an automatic reservation only the upper 16 bits of the marker are kept, making room for
    // the tuner id: marker 0x80030005 on tuner id 2 gives 0x80030002. The cast through a signed
    // 32-bit value keeps it negative in a wider LPARAM, and DeleteRows tests that sign.
    const std::int32_t value = automatic ? static_cast<std::int32_t>(static_cast<std::uint32_t>(r.autoMarker) & 0xFFFF0000u)
                                         : r.autoMarker;
    row.itemData = static_cast<LPARAM>(static_cast<std::int32_t>(value + r.tunerId));
    rows_.push_back(std::move(row));
  }
  if (rowsChanged) rowsChanged();
}

// The qualifier is needed: without it the member's own name would hide the free function.
int ReservationBook::GetTunerIndex(int tunerId) const { return guide::GetTunerIndex(tunerId, tuners_); }

// Searches for the earliest start per tuner rather than taking the first match, because loaded_
// may have unsorted entries appended since the last reload.
void ReservationBook::FindNextReservations() {
  const SYSTEMTIME now = Now();
  for (int t = 0; t < tuners_; ++t) {
    EmptyEntry(*next_[static_cast<std::size_t>(t)], t);
    const int tunerId = GetTunerId(t + 1);
    // While the tuner's slot records, the reservation it records (the one begun) is not its next.
    const bool recording = host_.GetSlotState(t + 1) == 5;
    EpgTimeBlock candidate = next_[static_cast<std::size_t>(t)]->start();
    for (const auto& owned : loaded_) {
      const EpgReservation& r = owned->rec();
      if (IsMemo(r) || r.tunerId != tunerId) continue;
      // One whose end has passed is never started, so it must not hold back the later ones.
      if (plat::CompareSystemTime(ToSystemTime(*r.end), now) <= 0) continue;
      if (recording && plat::CompareSystemTime(ToSystemTime(*r.start), now) <= 0) continue;
      EpgTimeBlock start = *r.start;
      // Seconds are ignored in the comparison, so 20:00:10 and 20:00:40 tie, and the strict test
      // below keeps the one found first.
      start.second = 0;
      if (CompareBlocks(start, candidate) < 0) {
        next_[static_cast<std::size_t>(t)] = CopyReservation(r);
        candidate = start;
      }
    }
  }
}

// A reservation is due from 90 seconds before its start until just before its end: one from 20:00
// to 21:00 counts from 19:58:30, and no longer at 21:00:00. The host is asked on every call within
// that span and has to ignore a slot that is already busy.
void ReservationBook::CheckDueReservations() {
  const SYSTEMTIME now = Now();
  for (int t = 0; t < tuners_; ++t) {
    const OwnedReservation& entry = *next_[static_cast<std::size_t>(t)];
    const SYSTEMTIME start = ToSystemTime(entry.start());
    const SYSTEMTIME end = ToSystemTime(entry.end());
    if (plat::CompareSystemTime(now, end) < 0 && plat::CompareSystemTime(now, plat::AddSeconds(start, -90)) >= 0) {
      host_.StartSlotIfIdle(t);
    }
  }
}

void ReservationBook::LoadFirstReservation(int t) {
  if (t < 0 || t >= tuners_) return;
  OwnedReservation& entry = *current_[static_cast<std::size_t>(t)];
  // Emptied first, so that a tuner without a next reservation does not keep the snapshot of an
  // earlier recording.
  EmptyEntry(entry, t);
  // The slot records the next entry the frame has just copied: that is the reservation to
  // delete and roll on afterwards, whatever else the scheduler holds first for the tuner.
  const OwnedReservation& next = *next_[static_cast<std::size_t>(t)];
  if (next.rec().quality == 0) return;
  auto copy = CopyReservation(next.rec());
  // The copy is independent of next_, which a refresh during the recording may replace. This also
  // destroys the object entry refers to, so entry must not be used below.
  current_[static_cast<std::size_t>(t)] = std::move(copy);
}

// Finishes a recording: its reservation is deleted, then stored again at its next occurrence if it
// has one. If the deletion fails the snapshot is kept, and the lists are refreshed either way.
void ReservationBook::ReRegisterRepeating(int t) {
  if (t < 0 || t >= tuners_) return;
  int sum = 0;
  for (int i = 1; i <= tuners_; ++i) sum += CountOf(GetTunerId(i));
  OwnedReservation& entry = *current_[static_cast<std::size_t>(t)];
  if (sum > 0 && entry.rec().quality != 0 && EpgPlanLink_DeleteReservation(&entry.rec()) == 0) {
    // Changes the entry in place, so it must come after the deletion, which needs the record with
    // its old times.
    if (RollForward(entry, Now())) {
      if (EpgPlanLink_AddReservation(&entry.rec()) != 0) {
        host_.Message("予約録画の再登録に失敗しました.", MB_OK | MB_ICONWARNING);
      } else {
        loaded_.push_back(CopyReservation(entry.rec()));
      }
    }
    // Recorded and rolled on (or gone): the slot's snapshot is used up.
    EmptyEntry(entry, t);
  }
  if (!host_.RefreshContentFrame()) {
    RefreshReservations();
    RunRefreshSequence();
  }
}

// Remembers the second reservation the scheduler returns for each tuner. Once the first is gone,
// ExpectedChange recognises the new first one by it.
void ReservationBook::ClearAndReload() {
  seconds_.clear();
  const int k = host_.IsTvSupported() ? tuners_ : 1;
  OwnedReservation buffer;
  for (int t = 0; t < k; ++t) {
    const int id = GetTunerId(t + 1);
    if (CountOf(id) < 2) continue;
    buffer.PrepareForReading();
    if (EpgPlanLink_FindFirst(id, &buffer.rec()) != 0) continue;
    // The first record is read only to move the search on; the buffer is made ready again for the
    // second, which is the one kept.
    buffer.PrepareForReading();
    if (EpgPlanLink_FindNext(id, &buffer.rec()) == 0) seconds_.push_back(CopyReservation(buffer.rec()));
  }
}

// The order matters: the due check reads next_, so the next reservations must be found before it,
// and loaded_ must be current before either.
void ReservationBook::RunRefreshSequence() {
  host_.UpdateAutoStatus();
  FindNextReservations();
  CheckDueReservations();
  ClearAndReload();
}

// Tells whether a changed count comes from a recording under way. With A and B stored, A may leave
// the scheduler while its slot is active; B, noted in seconds_, is then first, and the change is
// no reason to match the automatic conditions again.
bool ReservationBook::ExpectedChange(int i) const {
  if (host_.GetSlotState(i) == 0) return false;
  OwnedReservation first;
  first.PrepareForReading();
  const int id = GetTunerId(i);
  if (EpgPlanLink_FindFirst(id, &first.rec()) != 0) return false;
  for (const auto& s : seconds_) {
    const EpgReservation& r = s->rec();
    if (r.tunerId == id && SameStartEndName(r, first.rec()) && r.period == first.rec().period &&
        r.updateStamp == first.rec().updateStamp) {
      return true;
    }
  }
  return false;
}

// The difference decides only whether the content frame's refresh is tried; without one the local
// reload still runs on each tick that is not busy. The due check at the end runs even when busy or
// after a failed count.
void ReservationBook::OnRefreshTimer() {
  if (!busy) {
    bool difference = false;
    bool failed = false;
    if (tuners_ >= 1) {
      for (int i = 1; i <= tuners_ && !failed; ++i) {
        const int id = GetTunerId(i);
        int loadedCount = 0;
        for (const auto& r : loaded_) loadedCount += r->rec().tunerId == id ? 1 : 0;
        bool ok = false;
        const int count = CountOf(id, &ok);
        if (!ok) {
          // One failed count stops the loop and skips the reload, so the loaded list stays as it
          // is. A forgotten count then stays marked for the next tick.
          failed = true;
        } else if (count != loadedCount && count > 0 && !ExpectedChange(i)) {
          difference = true;
        }
      }
    }
    if (!failed) {
      difference |= countForgotten_;
      countForgotten_ = false;
      if (difference && host_.RefreshContentFrame()) {
        // The content frame ran the whole sequence.
      } else {
        RefreshReservations();
        RunRefreshSequence();
      }
    }
  }
  CheckDueReservations();
}

// Matches by tuner and start minute and returns the first hit, or -1. The index holds only until
// loaded_ is next changed.
int ReservationBook::FindLoadedReservation(const SYSTEMTIME& start, int tunerId) const {
  for (std::size_t k = 0; k < loaded_.size(); ++k) {
    if (loaded_[k]->rec().tunerId == tunerId && SameMinute(loaded_[k]->start(), start)) return static_cast<int>(k);
  }
  return -1;
}

// A record without a start block is ignored. If r itself lives in loaded_, it is destroyed here
// and must not be used afterwards.
void ReservationBook::RemoveLoadedReservation(const EpgReservation& r) {
  if (!r.start) return;
  const int k = FindLoadedReservation(ToSystemTime(*r.start), r.tunerId);
  if (k >= 0) loaded_.erase(loaded_.begin() + k);
}

int ReservationBook::HasAutoReservationFor(int conditionIndex) const {
  for (const auto& r : loaded_) {
    if (IsAutomatic(r->rec()) && AutoConditionIndex(r->rec().autoMarker) == conditionIndex) return 1;
  }
  return 0;
}

// The slot state is asked with a 1-based number, the slot's record with the zero-based t. Any
// non-zero answer of the conflict check counts as a collision here, while CheckConflictAndAdd
// looks for 1.
int ReservationBook::CollidesWithActiveSlot(const EpgReservation& record, int t) const {
  if (host_.GetSlotState(t + 1) == 0) return 0;
  OwnedReservation scratch;
  scratch.SetRemind(nullptr);
  if (!host_.FillReservationRecord(scratch.rec(), t)) return 0;
  return EpgPlanLink_CheckConflict(&record, &scratch.rec()) != 0 ? 1 : 0;
}

// Returns 0 and appends a copy when the record fits, or 1 with the list unchanged. The scheduler
// is not written, so a caller whose store then fails must take the copy out again.
int ReservationBook::CheckConflictAndAdd(const EpgReservation& record, const EpgReservation* replaced) {
  auto copy = CopyReservation(record);
  const bool automatic = IsAutomatic(record);
  const std::size_t present = loaded_.size();
  for (std::size_t k = 0; k < present; ++k) {
    const EpgReservation& l = loaded_[k]->rec();
    // Stands before the tuner test on purpose: an automatic hit with the same start minute and
    // channel is a duplicate even on another tuner.
    if (automatic && SameMinute(*l.start, *record.start) &&
        std::memcmp(l.channelName, record.channelName, sizeof l.channelName) == 0) {
      return 1;
    }
    if (l.tunerId != record.tunerId) continue;
    // While a reservation is edited, its old version is still loaded and must not block the new
    // one.
    if (replaced && SameStartEndName(l, *replaced)) continue;
    if (EpgPlanLink_CheckConflict(&copy->rec(), &l) == 1) return 1;
  }
  loaded_.push_back(std::move(copy));
  return 0;
}

// Choice 0 tries the tuners in order; any other value is a 1-based tuner number. The chosen id is
// written into the record, which keeps the last id tried even when 0 is returned. The slot test
// comes first because the second test adds to loaded_ when it succeeds.
int ReservationBook::ChooseTuner(int choice, EpgReservation& record, const EpgReservation* replaced) {
  if (choice == 0) {
    for (int t = 0; t < tuners_; ++t) {
      record.tunerId = GetTunerId(t + 1);
      if (!CollidesWithActiveSlot(record, t) && !CheckConflictAndAdd(record, replaced)) return record.tunerId;
    }
    return 0;
  }
  record.tunerId = GetTunerId(choice);
  if (CollidesWithActiveSlot(record, choice - 1) || CheckConflictAndAdd(record, replaced)) return 0;
  return record.tunerId;
}

// Spares automatic reservations starting within the next minute: at 19:59:30 one for 20:00 stays
// and one for 20:01 goes. One the scheduler does not delete stays loaded as well.
void ReservationBook::DeletePendingAutoReservations() {
  const SYSTEMTIME limit = plat::AddMinutes(Now(), 1);
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    const EpgReservation& r = (*it)->rec();
    if (IsAutomatic(r) && plat::CompareSystemTime(ToSystemTime(*r.start), limit) >= 0 &&
        EpgPlanLink_DeleteReservation(&r) == 0) {
      it = loaded_.erase(it);
    } else {
      ++it;
    }
  }
}

void ReservationBook::DeleteRows(const std::vector<SelectedRow>& rows) {
  if (rows.empty()) return;
  bool anyAutomatic = false;
  for (const SelectedRow& row : rows) anyAutomatic |= row.itemData < 0;
  const char* question =
      anyAutomatic ? "自動録画予約は削除対象に含まれません.\n続けますか?" : "予約を取り消します. よろしいですか?";
  if (host_.Message(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The scheduler's files are written one by one: the wait cursor says so until the lists are
  // refreshed, or until a failure is to be read.
  std::optional<CWaitCursor> wait(std::in_place);
  for (const SelectedRow& row : rows) {
    const auto start = RowStart(row.date, row.time);
    // A row whose reservation has left the loaded ones since the last refresh is passed over.
    const int k = start ? FindLoadedReservation(*start, static_cast<int>(row.itemData & 0xFF)) : -1;
    if (k < 0) continue;
    const EpgReservation& r = loaded_[static_cast<std::size_t>(k)]->rec();
    if (IsAutomatic(r)) continue;
    // A negative channel marks a reservation the mail side must hear about. The mask used below
    // clears bits 25 to 30, so 0x86001234 is reported as 0x80001234.
    const std::int32_t channel = r.channel;
    const int code = EpgPlanLink_DeleteReservation(&r);
    if (code != 0) {
      const std::string title = row.title.empty() ? "" : "\n「" + row.title + "」\n";
      char text[512];
      std::snprintf(text, sizeof text, "番組%sの\n予約取り消しに失敗しました.\nError code = %d", title.c_str(), code);
      wait.reset();
      host_.Message(text, MB_OK | MB_ICONWARNING);
      // The first failure ends the command; rows handled before it stay deleted.
      return;
    }
    // The mail side hears of the cancellation only once it has happened.
    if (channel < 0) host_.NotifyRemoteReservation(static_cast<int>(static_cast<std::uint32_t>(channel) & 0x81FFFFFFu));
    // Erased at once, so that the search for the next row does not find it again; r is invalid
    // from here on.
    loaded_.erase(loaded_.begin() + k);
  }
  if (!host_.RefreshContentFrame()) {
    RefreshReservations();
    RunRefreshSequence();
  }
}

// Hands out a separate copy, so changes made while editing do not touch the loaded list. Only the
// first selected row counts.
ReservationPtr ReservationBook::ReservationToEdit(const std::vector<SelectedRow>& rows) {
  if (rows.empty()) return nullptr;
  int sum = 0;
  for (int i = 0; i <= tuners_; ++i) sum += CountOf(GetTunerId(i));
  const auto start = RowStart(rows[0].date, rows[0].time);
  const int k = start ? FindLoadedReservation(*start, static_cast<int>(rows[0].itemData & 0xFF)) : -1;
  if (sum == 0 || k < 0) {
    RefreshReservations();
    return nullptr;
  }
  return CopyReservation(loaded_[static_cast<std::size_t>(k)]->rec());
}

// The new occurrence is worked out on a copy before the scheduler is touched, so a memo that does
// not repeat returns false with nothing changed.
bool ReservationBook::RollOn(const OwnedReservation& shown, const SYSTEMTIME& now) {
  auto moved = CopyReservation(shown.rec());
  if (!RollForward(*moved, plat::AddSeconds(now, 1))) return false;
  if (EpgPlanLink_DeleteReservation(&shown.rec()) != 0) return false;
  if (EpgPlanLink_AddReservation(&moved->rec()) != 0) {
    // The old record is already deleted at this point, so it is offered to the scheduler again.
    EpgPlanLink_AddReservation(&shown.rec());
    return false;
  }
  RemoveLoadedReservation(shown.rec());
  InsertSorted(std::move(moved));
  return true;
}

std::vector<ReservationPtr> ReservationBook::TakeDueMemos(const SYSTEMTIME& now) {
  std::vector<ReservationPtr> due;
  const std::int64_t nowSeconds = plat::SecondsBetween(plat::MakeSystemTime(1970, 1, 1), now);
  for (const auto& owned : loaded_) {
    const EpgReservation& r = owned->rec();
    if (!IsMemo(r)) continue;
    const SYSTEMTIME start = ToSystemTime(*r.start);
    if (plat::CompareSystemTime(start, now) > 0 || plat::CompareSystemTime(now, ToSystemTime(*r.end)) >= 0) continue;
    const auto key = std::make_tuple(plat::SecondsBetween(plat::MakeSystemTime(1970, 1, 1), start), FieldUtf8(r.title));
    // The insertion is both test and mark: a memo with this start and title already in the set is
    // not shown again at a later call.
    if (!shownMemos_.insert(key).second) continue;
    due.push_back(CopyReservation(r));
  }
  // Done after the search because RollOn erases from and inserts into loaded_, which would break
  // the loop above. It works on the copies in due, which keep the times that were shown.
  for (const auto& memo : due) RollOn(*memo, now);
  // Marks of memos long past are not needed any more.
  for (auto it = shownMemos_.begin(); it != shownMemos_.end();) {
    // Marks go one day after the memo's start: with now at 1000000 seconds, those below 913600 are
    // erased.
    it = std::get<0>(*it) < nowSeconds - 86400 ? shownMemos_.erase(it) : std::next(it);
  }
  return due;
}

// A memo starting exactly now gives 0; those already begun give negative values and are skipped.
std::optional<std::int64_t> ReservationBook::SecondsToNextMemo(const SYSTEMTIME& now) const {
  std::optional<std::int64_t> best;
  for (const auto& owned : loaded_) {
    if (!IsMemo(owned->rec())) continue;
    const std::int64_t s = plat::SecondsBetween(now, ToSystemTime(owned->start()));
    if (s >= 0 && (!best || s < *best)) best = s;
  }
  return best;
}

}  // namespace guide
