// What the reservation slots ask of the program around them: the clock and the frame's
// timers (tests give a clock and timers of their own), the main view's video view, the
// reservation list and the frame's share of bringing the program up.
#pragma once

#include "include/epg_reservation.h"
#include "platform/base/win_types.h"

class CVideoView;

namespace shell {

// The reservation list's share (CReservedListWnd and its reservations).
class SlotReservations {
 public:
  virtual ~SlotReservations() = default;
  // The next-reservation entry of tuner index t (0 or 1); null when the list has none.
  virtual const EpgReservation* Next(int t) const = 0;
  virtual void LoadFirstReservation(int t) = 0;
  // 1 for id 1, 2 for id 128; 0 for the memo id 8 and ids no tuner has.
  virtual int GetTunerIndex(int tunerId) const = 0;
  // Whether the first record folder takes [start, end) at quality index q (else the second).
  virtual bool ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) = 0;
  virtual bool HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) = 0;
  virtual void RefreshReservations() = 0;
  virtual void UpdateAutoStatus() = 0;
  virtual void FindNextReservations() = 0;
  // Arms each tuner's slot whose next reservation is due (through StartSlotIfIdle).
  virtual void CheckDueReservations() = 0;
};

class SlotHost {
 public:
  virtual ~SlotHost() = default;
  virtual SYSTEMTIME Now() const = 0;  // local time
  virtual void SetTimer(UINT_PTR id, UINT ms) = 0;
  virtual void KillTimer(UINT_PTR id) = 0;
  virtual bool HasMainView() const = 0;
  virtual CVideoView* Video() const = 0;
  virtual SlotReservations* Reservations() const = 0;
  // The mini player closes and the frame comes back.
  virtual void CloseMiniPlayer() = 0;
  // A reservation at quality index q is about to record: the screen mode it needs and the
  // frame in front (from behind the ring window too).
  virtual void BringUp(int q) = 0;
  // The front panel is told that a programme starts.
  virtual void ProgramStarts() = 0;
  // A remote booking's recording reached its end.
  virtual void RemoteReservationDone(int number) = 0;
};

}  // namespace shell
