/*
 * Answers the slots' questions from the reservation book: a tuner index out of range gives null,
 * and the capacity calls take the quality index as unsigned.
 */
#include "app/main_window/recording/book_reservations.h"

namespace shell {

const EpgReservation* BookReservations::Next(int t) const {
  return t >= 0 && t < book_.TunerCount() ? &book_.next(t).rec() : nullptr;
}

bool BookReservations::ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) {
  return book_.capacity().ChooseRecordFolder(start, end, static_cast<unsigned>(q)) != 0;
}

bool BookReservations::HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) {
  return book_.capacity().HasDvdSpace(start, end, static_cast<unsigned>(q));
}

}  // namespace shell
