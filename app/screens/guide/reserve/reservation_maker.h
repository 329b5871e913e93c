// The reservation maker: a programme that needs no dialog (a ticked search row) becomes a
// stored reservation with the defaults the maker carries, on a tuner the reservation book
// finds free. It shows nothing; its callers collect the failures.
#pragma once

#include <array>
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

  int quality = 1;  // the user's quality index + 1
  int period = 1;   // once
  int remind = 0;   // non-zero: remind 5 minutes before the start
  int tunerId = 1;
  int updateStamp = 0;
  std::string text;

 private:
  ReservationBook* book_;
  const chtable::CChannelTable* channels_;
};

}  // namespace guide
