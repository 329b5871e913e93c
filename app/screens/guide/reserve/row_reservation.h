// Reserving the ticked search rows together: the pending automatic reservations make way
// for them and come back afterwards, each row goes to the reservation maker, and the rows
// that could not be stored are named in one warning.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/screens/guide/reserve/reservation_maker.h"

namespace guide {

// A failed row's line of the warning: the title cut to 64 CP932 bytes on a whole
// character, "..." when it was longer, in 「」.
std::string FailedTitleLine(const std::string& title);
// The first 20 failed titles, then "(他%d件)\n" with the number of the rest.
std::string FailureText(const std::vector<std::string>& failedTitles);
// `format`'s first "%s" replaced by `text` (the text is never read as a format); the
// program's own text when `format` has no "%s".
std::string FailureMessage(std::string format, const std::string& text);
inline constexpr const char* kFailureFormat = "%sの予約に失敗しました.";

// Deletes the automatic reservations that have not begun (they would hold tuners the user's
// own reservations may take) and keeps copies. Unless the automatic conditions were matched
// again (Settle(true)), each copy is put back where it still fits, so that no automatic
// reservation is lost to a failed or missing match; a keeper left unsettled puts them back.
class PendingAutoKeeper {
 public:
  explicit PendingAutoKeeper(ReservationBook& book);
  ~PendingAutoKeeper() { Settle(false); }
  PendingAutoKeeper(const PendingAutoKeeper&) = delete;
  PendingAutoKeeper& operator=(const PendingAutoKeeper&) = delete;

  void Settle(bool matchedAgain);
  std::size_t kept() const { return kept_.size(); }

 private:
  ReservationBook& book_;
  std::vector<ReservationPtr> kept_;
};

// The rows' way through the automatic reservations that have not begun: the book leaves them
// out when it chooses tuners (the user's rows come first), but one leaves the scheduler only
// when a row needs its place. Unless the conditions were matched again (Settle(true)), each
// one deleted is put back where it still fits; the others were never away.
class AutoWayMaker {
 public:
  explicit AutoWayMaker(ReservationBook& book);
  ~AutoWayMaker() { Settle(false); }
  AutoWayMaker(const AutoWayMaker&) = delete;
  AutoWayMaker& operator=(const AutoWayMaker&) = delete;

  // Deletes the set-aside reservations that collide with `rec` on its tuner; true when one was.
  bool MakeRoom(const EpgReservation& rec);
  void Settle(bool matchedAgain);
  std::size_t deleted() const { return deleted_.size(); }

 private:
  ReservationBook& book_;
  std::vector<ReservationPtr> aside_;    // still in the scheduler
  std::vector<ReservationPtr> deleted_;  // deleted for a row
  bool settled_ = false;
};

// The batch: busy meanwhile; the failed rows' titles answered (and shown in one warning
// through the book's host with `format`). `matchAgain` matches the automatic conditions
// again and answers whether it did; without it the automatic reservations are put back.
std::vector<std::string> ReserveRows(ReservationBook& book, CReservationMaker& maker, const std::vector<SearchRow>& rows,
                                     const std::string& format, const std::function<bool()>& matchAgain);

}  // namespace guide
