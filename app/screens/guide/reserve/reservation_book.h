// The reservation window's copy of the scheduler's reservations and the work on it: loading
// in start order, the rows of the three lists, each tuner's next reservation and the due
// check, the slot snapshot and the re-registration of a repeating reservation, the periodic
// difference test, the tuner choice with its conflict tests, and the list commands' logic.
// The main frame, the content frame and the message boxes are reached through ReserveHost.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/screens/guide/reserve/capacity.h"
#include "app/screens/guide/reserve/owned_reservation.h"
#include "platform/base/win_types.h"

namespace guide {

class ReserveHost {
 public:
  virtual ~ReserveHost() = default;
  virtual bool IsTvSupported() const = 0;
  // The main frame's reservation slots (n 1-based; 0 while idle).
  virtual void StartSlotIfIdle(int t) = 0;
  virtual int GetSlotState(int n) const = 0;
  virtual bool FillReservationRecord(EpgReservation& rec, int t) const = 0;
  // The content frame's refresh (the automatic conditions matched again, then the full
  // sequence); false without a content frame: the book runs the sequence itself.
  virtual bool RefreshContentFrame() = 0;
  // The automatic-reservation list writes its status column again.
  virtual void UpdateAutoStatus() = 0;
  virtual void NotifyRemoteReservation(int mailNumber) = 0;
  // Message boxes: answers the button pressed.
  virtual int Message(const std::string& text, UINT type) = 0;
};

// One row of the reservation lists.
struct ReservationRow {
  std::string columns[13];
  int image = 1;         // 0 automatic, 1 otherwise
  LPARAM itemData = 0;   // low byte the tuner id; negative for an automatic reservation
  enum Kind { kManual, kAutomatic, kMemo } kind = kManual;
};

// A selected row as the list commands see it.
struct SelectedRow {
  std::string title;  // column 0
  std::string date;   // column 1 "YYYY/MM/DD"
  std::string time;   // column 2 "HH:MM"
  LPARAM itemData = 0;
};

// The start a row names, seconds 0; nothing for texts that are not a date and time.
std::optional<SYSTEMTIME> RowStart(const std::string& date, const std::string& time);

class ReservationBook {
 public:
  ReservationBook(ReserveHost& host, RecorderAccess& recorder, const DiskSpace& disks);

  // The tuner count n (0 on a model without TV).
  void SetTunerCount(int n);
  int TunerCount() const { return tuners_; }

  // Reloads the reservations and recomputes the capacity and the rows.
  void RefreshReservations();
  void FindNextReservations();
  void CheckDueReservations();
  void LoadFirstReservation(int t);
  void ReRegisterRepeating(int t);
  void ClearAndReload();
  // The local sequence after a refresh: update status, next reservations, due check and
  // the second reservations.
  void RunRefreshSequence();
  // The 60-second tick: the difference test (unless busy), then the due check.
  void OnRefreshTimer();
  // A drive came or went: the next tick reloads whatever the counts say.
  void ForgetCount() { countForgotten_ = true; }
  bool CountForgotten() const { return countForgotten_; }

  int GetTunerIndex(int tunerId) const;
  int FindLoadedReservation(const SYSTEMTIME& start, int tunerId) const;
  void RemoveLoadedReservation(const EpgReservation& r);
  int HasAutoReservationFor(int conditionIndex) const;

  int ChooseTuner(int choice, EpgReservation& record, const EpgReservation* replaced);
  int CheckConflictAndAdd(const EpgReservation& record, const EpgReservation* replaced);
  int CollidesWithActiveSlot(const EpgReservation& record, int t) const;
  void DeletePendingAutoReservations();
  // Appends a copy to the loaded reservations (unsorted until the next refresh).
  void AppendLoaded(ReservationPtr r) { loaded_.push_back(std::move(r)); }

  // The Delete command on the selected rows of the current list.
  void DeleteRows(const std::vector<SelectedRow>& rows);
  // The Edit command: the reservation of the first selected row, or nothing (the lists
  // were refreshed instead when the scheduler is empty or the row has gone).
  ReservationPtr ReservationToEdit(const std::vector<SelectedRow>& rows);

  // Memos whose time has come (start <= now < end) and that were not shown yet; each is
  // marked shown. A repeating memo then rolls on to its next occurrence in the scheduler.
  std::vector<ReservationPtr> TakeDueMemos(const SYSTEMTIME& now);
  // Seconds from now to the next memo's start (nothing without one).
  std::optional<std::int64_t> SecondsToNextMemo(const SYSTEMTIME& now) const;

  const std::vector<ReservationPtr>& loaded() const { return loaded_; }
  const std::vector<ReservationRow>& rows() const { return rows_; }
  const OwnedReservation& next(int t) const { return *next_[static_cast<std::size_t>(t)]; }
  const OwnedReservation& current(int t) const { return *current_[static_cast<std::size_t>(t)]; }
  const std::vector<ReservationPtr>& seconds() const { return seconds_; }
  CapacityEstimate& capacity() { return capacity_; }
  ReserveHost& host() { return host_; }

  bool busy = false;
  // Called whenever the rows were built anew.
  std::function<void()> rowsChanged;

 private:
  bool countForgotten_ = false;
  void EmptyEntry(OwnedReservation& e, int t) const;
  void BuildRows();
  bool RollOn(const OwnedReservation& shown, const SYSTEMTIME& now);
  bool ExpectedChange(int i) const;
  void InsertSorted(ReservationPtr r);

  ReserveHost& host_;
  RecorderAccess& recorder_;
  CapacityEstimate capacity_;
  int tuners_ = 0;
  std::vector<ReservationPtr> loaded_;
  std::vector<ReservationRow> rows_;
  std::vector<ReservationPtr> next_;
  std::vector<ReservationPtr> current_;
  std::vector<ReservationPtr> seconds_;
  std::set<std::tuple<std::int64_t, std::string>> shownMemos_;
};

}  // namespace guide
