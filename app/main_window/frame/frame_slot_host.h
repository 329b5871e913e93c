// The main frame as the reservation slots' host: the local clock, the frame's timers, the
// main view's video view and reservation list, and bringing the program up for a recording.
#pragma once

#include <memory>

#include "app/main_window/frame/main_frame.h"
#include "app/main_window/recording/book_reservations.h"

class CMainFrame::SlotHost : public shell::SlotHost {
 public:
  explicit SlotHost(CMainFrame& frame) : frame_(frame) {}
  SYSTEMTIME Now() const override;
  void SetTimer(UINT_PTR id, UINT ms) override;
  void KillTimer(UINT_PTR id) override;
  bool HasMainView() const override { return frame_.m_pView != nullptr; }
  CVideoView* Video() const override { return frame_.Video(); }
  shell::SlotReservations* Reservations() const override;
  void BringUp(int q) override;
  void ProgramStarts() override;
  void RemoteReservationDone(int number) override;

 private:
  CMainFrame& frame_;
  // Over the reservation list's reservations, made anew when the list is another.
  mutable std::unique_ptr<shell::BookReservations> book_;
  mutable const guide::ReservationBook* bookOf_ = nullptr;
};
