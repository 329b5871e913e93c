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
  void CloseMiniPlayer() override;

 private:
  // The reservations of the list the main view has at each call: a layout or design change
  // makes the list (and its book) anew, and a new book may take a freed one's address.
  class CurrentList : public shell::SlotReservations {
   public:
    explicit CurrentList(CMainFrame& frame) : frame_(frame) {}
    guide::ReservationBook* Book() const;
    const EpgReservation* Next(int t) const override;
    void LoadFirstReservation(int t) override;
    int GetTunerIndex(int tunerId) const override;
    bool ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) override;
    bool HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) override;
    void RefreshReservations() override;
    void UpdateAutoStatus() override;
    void FindNextReservations() override;
    void CheckDueReservations() override;

   private:
    CMainFrame& frame_;
  };
  CMainFrame& frame_;
  mutable CurrentList list_{frame_};
};
