// The reservation maker: a programme that needs no dialog (a ticked search row, or a
// programme an automatic condition found) becomes a stored reservation with the defaults the maker carries, on a tuner the reservation book
// finds free. It shows nothing; its callers collect the failures.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/screens/guide/reserve/reservation_book.h"
#include "platform/base/win_types.h"

namespace chtable {
class CChannelTable;
}

namespace guide {

// A search result row: start date "YYYY/MM/DD", start and end "HH:MM", channel, title.
using SearchRow = std::array<std::string, 5>;

struct ReservationSource {
  std::string channelName;
  std::string title;  // UTF-8
  SYSTEMTIME start{}, end{};
};

class CReservationMaker {
 public:
  // Without a book (no reservation window) nothing is ever stored.
  CReservationMaker(ReservationBook* book, const chtable::CChannelTable* channels) : book_(book), channels_(channels) {}

  // 0 when the row's programme was stored, non-zero otherwise (1 also for a row that names
  // no date).
  int ReserveListRow(const SearchRow& row);
  // 0 stored; 1 no tuner free or no reservation window; otherwise the scheduler's code.
  int Register(const ReservationSource& source, int channelNumber);
  // An automatic hit: no remind time, the expiry days, the condition text as the text and
  // the condition's marker. True when stored.
  bool ReserveHit(const SYSTEMTIME& start, const SYSTEMTIME& end, const std::string& channelName,
                  const std::string& title, const std::string& conditionText, int conditionIndex);
  // The record ReserveHit stores (tuner id 1 until a tuner is chosen).
  ReservationPtr HitRecord(const SYSTEMTIME& start, const SYSTEMTIME& end, const std::string& channelName,
                           const std::string& title, const std::string& conditionText, int conditionIndex) const;

  int quality = 1;  // the user's quality index + 1
  int period = 1;   // once
  int remind = 0;   // non-zero: remind 5 minutes before the start
  int tunerId = 1;
  int updateStamp = 0;
  std::string text;
  int expiryDays = 0;  // of automatic reservations
  // Asked when the scheduler finds the chosen tuner taken: true when it freed the place
  // (the record is then offered once more).
  std::function<bool(const EpgReservation&)> makeRoom;

 private:
  // The record to the scheduler on a free tuner; a record the scheduler refuses leaves the
  // book's loaded list again, so later ones of the batch are not tested against it.
  int Store(EpgReservation& rec);

  ReservationBook* book_;
  const chtable::CChannelTable* channels_;
};

}  // namespace guide
