// Storing from the reservation dialogs: OK and Cancel of the recording reservation dialog
// and of the notice memo dialog, on the list window's reservations and the scheduler.
#pragma once

#include <memory>

#include "app/screens/guide/reserve/reservation_book.h"
#include "app/screens/guide/reserve/reserve_form.h"
#include "app/screens/guide/reserve/row_reservation.h"

namespace guide {

class ReserveStore {
 public:
  enum class Result { kStay, kStored, kCancelled };
  // `existing`: the reservation being edited (a copy the caller owns), or null.
  ReserveStore(ReservationBook& book, const EpgReservation* existing);

  // OnOK from step 10 on, with the record built from the controls.
  Result Ok(OwnedReservation& record, int tunerChoice);
  // Puts the edited reservation back when an OK attempt removed it (a refused OK has done so
  // already).
  void Cancel();
  bool deleted() const { return deleted_; }

 private:
  void Refresh();
  // The automatic reservations an OK removed come back before the refresh (a match of the
  // conditions, where there is one, removes and registers them anew).
  void PutBackAutomatic();
  // Undoes an OK attempt's removals: the edited reservation and the automatic ones.
  void PutBack();
  ReservationBook& book_;
  const EpgReservation* existing_;
  bool removed_ = false;  // this OK attempt's removals are done
  bool deleted_ = false;
  bool existingWithAutos_ = false;  // the edited reservation went with the pending automatic ones
  std::unique_ptr<PendingAutoKeeper> autos_;
};

class MemoStore {
 public:
  enum class Result { kStay, kStored };
  MemoStore(ReservationBook& book, const EpgReservation* existing);
  Result Ok(const EpgReservation& memo);
  void Cancel();
  bool deleted() const { return deleted_; }

 private:
  ReservationBook& book_;
  const EpgReservation* existing_;
  bool deleted_ = false;
};

}  // namespace guide
