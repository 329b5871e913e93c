// The reservation list's share of the slots over its reservations (guide::ReservationBook):
// the next entries, the hand-over and the capacity answers.
#pragma once

#include "app/screens/guide/reserve/reservation_book.h"
#include "app/main_window/recording/slot_host.h"

namespace shell {

class BookReservations : public SlotReservations {
 public:
  explicit BookReservations(guide::ReservationBook& book) : book_(book) {}
  const EpgReservation* Next(int t) const override;
  void LoadFirstReservation(int t) override { book_.LoadFirstReservation(t); }
  int GetTunerIndex(int tunerId) const override { return book_.GetTunerIndex(tunerId); }
  bool ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) override;
  bool HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) override;
  void RefreshReservations() override { book_.RefreshReservations(); }
  void UpdateAutoStatus() override { book_.host().UpdateAutoStatus(); }
  void FindNextReservations() override { book_.FindNextReservations(); }
  void CheckDueReservations() override { book_.CheckDueReservations(); }

 private:
  guide::ReservationBook& book_;
};

}  // namespace shell
