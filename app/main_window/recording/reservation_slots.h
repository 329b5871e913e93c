// The two reservation slots of the main frame, one per tuner, and the five-state machine that
// carries out a reserved recording on the slot's timer: armed (1) until start - 41 s, then
// preparing (2: destination and the program in front), tuning (3, 2 s later), starting the
// recording (4, 30 s later; about 5 s before the start) and recording (5) until the end,
// when the recording is stopped, retried each second while the tuner still records.
#pragma once

#include <optional>
#include <vector>

#include "app/main_window/recording/reservation_slot.h"
#include "app/main_window/recording/slot_host.h"

namespace shell {

// A slot as the busy-time answer sees it: armed or recording, and until when (no end: a
// recording that runs until it is stopped).
struct SlotBusy {
  bool busy = false;
  std::optional<SYSTEMTIME> end;
};

class ReservationSlots {
 public:
  static constexpr UINT_PTR kFirstTimer = 1025;
  static constexpr int kSlots = 2;
  static constexpr int kArmSeconds = 41;    // state 1 -> 2 at start - 41 s
  static constexpr UINT kPrepareMs = 2000;  // state 2 after 2 s
  static constexpr UINT kTuneMs = 30000;    // state 3 after 30 s
  static constexpr UINT kStartMs = 4000;    // state 4 after 4 s
  static constexpr UINT kTickMs = 1000;
  static constexpr int kPickFromSeconds = 45;  // the next reservations picked from end - 45 s
  static constexpr int kPickUntilSeconds = 5;  // ... to end - 5 s

  explicit ReservationSlots(SlotHost& host);
  SlotHost& Host() const { return host_; }

  // Slot i: timer 1025 + i, tuner id 1 or 128, idle, empty.
  void Reset();
  // The slots in use: the video view's tuner count, at most two.
  int UsedSlots() const;

  // The reservation list's hand-over: arms slot `index` from the tuner's next reservation.
  void StartSlotIfIdle(int index);
  void StartReservationSlot(int index);
  // The recording of the tuner with that scheduler id has stopped: its slot goes idle and its
  // timer stops. Tuner id 0 means slot 0; an id no used tuner has is ignored.
  void StopReservationSlot(int tunerId);
  // The close's answer Yes for an armed slot: the reservation is given up, its timer stops.
  void GiveUp(int index);
  void KillTimers();

  // n: tuner number 1 or 2; 0 past the tuners in use.
  int GetSlotState(int n) const;
  int State(int index) const { return states_[index]; }
  const ReservationSlot& Slot(int index) const { return slots_[index]; }
  bool FillReservationRecord(EpgReservation& r, int index) const;
  // 1 when a slot is busy or a tuner's next reservation starts within `minutes`, else the
  // current pane's answer whether it records to the programme's end.
  int IsTunerBusyWithin(int minutes) const;
  // Each slot, busy when armed or its tuner records: until the reservation's end, or open
  // ended for a recording of the tuner's own (one-touch).
  std::vector<SlotBusy> BusyStates() const;

  // A timer tick: steps the used slot with that timer id; false for any other id.
  bool OnTimer(UINT_PTR id);
  void Step(int index);

 private:
  void Retime(int index, UINT ms);
  void Arm(int index);
  void Prepare(int index, CVideoView& video, SlotReservations& list);
  void Tune(int index, CVideoView& video, SlotReservations& list);
  void StartRecording(int index, CVideoView& video, SlotReservations& list);
  void Record(int index, const SYSTEMTIME& now, CVideoView& video, SlotReservations& list);

  SlotHost& host_;
  ReservationSlot slots_[kSlots];
  int states_[kSlots] = {0, 0};
};

}  // namespace shell
