/*
 * Takes a reservation from the list into a slot and walks it step by step to a finished recording.
 * StartReservationSlot arms a slot and runs Step at once; after that OnTimer finds the slot by
 * timer id and calls Step, which hands over to the handler of the current state. A handler that
 * finishes its part writes the next state and sets the interval until the next tick. slots_ and
 * states_ share one index, and the tuner number is that index plus one.
 */
#include "app/main_window/recording/reservation_slots.h"

#include <algorithm>

#include "app/screens/guide/quality/quality.h"
#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/time.h"

namespace shell {

ReservationSlots::ReservationSlots(SlotHost& host) : host_(host) { Reset(); }

void ReservationSlots::Reset() {
  const SYSTEMTIME now = host_.Now();
  for (int i = 0; i < kSlots; ++i) {
    slots_[i] = EmptySlot(now, kFirstTimer + i, guide::GetTunerId(i + 1));
    states_[i] = 0;
  }
}

int ReservationSlots::UsedSlots() const {
  CVideoView* video = host_.Video();
  // Clamping keeps loops up to this count inside slots_ and states_; without a video view the
  // count is 0, so nothing can be armed and no tick is matched.
  return video ? std::clamp(video->GetTunerCount(), 0, kSlots) : 0;
}

void ReservationSlots::Retime(int index, UINT ms) {
  host_.KillTimer(slots_[index].timerId);
  host_.SetTimer(slots_[index].timerId, ms);
}

void ReservationSlots::StartSlotIfIdle(int index) {
  if (index >= 0 && index < kSlots && states_[index] == 0) StartReservationSlot(index);
}

void ReservationSlots::StartReservationSlot(int index) {
  SlotReservations* list = host_.Reservations();
  if (index < 0 || index >= UsedSlots() || !host_.HasMainView() || !list || states_[index] != 0) return;
  const EpgReservation* next = list->Next(index);
  if (!next) return;
  // The entry belongs to the list, so it is copied into the slot before LoadFirstReservation gets
  // a chance to change the list.
  TakeReservation(slots_[index], *next);
  list->LoadFirstReservation(index);
  Retime(index, kTickMs);
  // Set before Step, which would take state 0 for idle and kill the timer just started. Stepping
  // at once lets a late reservation go on to state 2 without waiting a tick.
  states_[index] = 1;
  Step(index);
}

void ReservationSlots::StopReservationSlot(int tunerId) {
  SlotReservations* list = host_.Reservations();
  int index = 0;
  if (tunerId != 0 && host_.HasMainView() && list) index = list->GetTunerIndex(tunerId) - 1;
  // The memo id and ids of no tuner name no slot.
  if (index < 0 || index >= kSlots) return;
  // Only the slot is released here; the tuner's recording is not touched, so Record calls
  // StopRecording itself first.
  states_[index] = 0;
  host_.KillTimer(slots_[index].timerId);
}

void ReservationSlots::GiveUp(int index) {
  if (index < 0 || index >= kSlots) return;
  states_[index] = 0;
  host_.KillTimer(slots_[index].timerId);
}

void ReservationSlots::KillTimers() {
  for (int i = 0; i < UsedSlots(); ++i) host_.KillTimer(slots_[i].timerId);
}

int ReservationSlots::GetSlotState(int n) const {
  if (n < 1 || n > UsedSlots()) return 0;
  return states_[n - 1];
}

bool ReservationSlots::FillReservationRecord(EpgReservation& r, int index) const {
  if (index < 0 || index >= kSlots || !host_.HasMainView() || !host_.Reservations()) return false;
  FillRecordFromSlot(slots_[index], guide::GetTunerId(index + 1), r);
  return true;
}

int ReservationSlots::IsTunerBusyWithin(int minutes) const {
  CVideoView* video = host_.Video();
  SlotReservations* list = host_.Reservations();
  if (!host_.HasMainView() || !video || !list) return 0;
  const SYSTEMTIME limit = plat::AddMinutes(host_.Now(), minutes);
  for (int i = 0; i < UsedSlots(); ++i) {
    if (states_[i] != 0) return 1;
    const EpgReservation* next = list->Next(i);
    // The limit itself is excluded: at 21:00 with 15 minutes, a start at 21:14:59 counts and one
    // at 21:15:00 does not. A start already past counts too.
    if (next && next->start && plat::CompareSystemTime(guide::ToSystemTime(*next->start), limit) < 0) return 1;
  }
  return video->IsRecordingToProgrammeEnd(0) ? 1 : 0;
}

std::vector<SlotBusy> ReservationSlots::BusyStates() const {
  std::vector<SlotBusy> out(kSlots);
  CVideoView* video = host_.Video();
  for (int i = 0; i < kSlots; ++i) {
    if (states_[i] != 0) {
      out[i] = {true, slots_[i].end};
    } else if (video && video->IsRecording(i + 1)) {
      // Not the slot's recording: its end is not the slot's (an old one, or ten years ahead).
      out[i] = {true, std::nullopt};
    }
  }
  return out;
}

bool ReservationSlots::OnTimer(UINT_PTR id) {
  for (int i = 0; i < UsedSlots(); ++i) {
    if (slots_[i].timerId == id) {
      Step(i);
      return true;
    }
  }
  return false;
}

void ReservationSlots::Step(int index) {
  const SYSTEMTIME now = host_.Now();
  CVideoView* video = host_.Video();
  SlotReservations* list = host_.Reservations();
  ReservationSlot& slot = slots_[index];
  if (!host_.HasMainView() || !video || !list || states_[index] == 0) {
    // Nothing to carry out: an idle slot's timer does not run on.
    states_[index] = 0;
    host_.KillTimer(slot.timerId);
    return;
  }
  const int tuner = index + 1;
  switch (states_[index]) {
    case 1:
      // With a start at 21:00:00 the slot waits until 20:59:19; then 2 s, 30 s and 4 s follow, so
      // recording begins at 20:59:55.
      if (plat::CompareSystemTime(now, plat::AddSeconds(slot.start, -kArmSeconds)) < 0) return;
      // The tuner is needed: whatever it records now stops.
      if (video->IsRecording(tuner)) video->StopRecording(tuner);
      if (video->IsMiniPlayerOpen()) host_.CloseMiniPlayer();
      states_[index] = 2;
      Retime(index, kPrepareMs);
      return;
    case 2: Prepare(index, *video, *list); return;
    case 3: Tune(index, *video, *list); return;
    case 4: StartRecording(index, *video, *list); return;
    case 5: Record(index, now, *video, *list); return;
    default: return;
  }
}

void ReservationSlots::Prepare(int index, CVideoView&, SlotReservations& list) {
  ReservationSlot& slot = slots_[index];
  // A plain DVD index passes through unchanged, as its space is checked in Tune. A DVD-RAM index
  // without space drops by 4, so 6 becomes 2, the same grade on the hard disk, before BringUp sees
  // it.
  if (slot.quality <= 3) {
    slot.firstFolder = list.ChooseRecordFolder(slot.start, slot.end, slot.quality) ? 1 : 0;
  } else if (IsDvdRamIndex(slot.quality) && !list.HasDvdSpace(slot.start, slot.end, slot.quality)) {
    slot.quality -= 4;
    slot.firstFolder = list.ChooseRecordFolder(slot.start, slot.end, slot.quality) ? 1 : 0;
  }
  host_.BringUp(slot.quality);
  host_.ProgramStarts();
  states_[index] = 3;
  Retime(index, kTuneMs);
}

void ReservationSlots::Tune(int index, CVideoView& video, SlotReservations& list) {
  ReservationSlot& slot = slots_[index];
  // The two tuners never tune and start in the same step.
  for (int j = 0; j < UsedSlots(); ++j) {
    // State 4 lasts from the other tuner's channel change to its StartRecording, 4 s later. This
    // slot asks again each second instead of waiting another 30 s, so two equal starts record at
    // -5 s and -1 s.
    if (slots_[j].tunerId != slot.tunerId && states_[j] == 4) {
      Retime(index, kTickMs);
      return;
    }
  }
  if (video.IsBlankScreenEnabled() && !video.IsBlankScreenShown()) video.ToggleBlankScreen(1);
  if (IsDvdIndex(slot.quality) && !list.HasDvdSpace(slot.start, slot.end, slot.quality)) {
    slot.quality -= 7;
    slot.firstFolder = list.ChooseRecordFolder(slot.start, slot.end, slot.quality) ? 1 : 0;
  }
  video.SelectChannel(slot.channel, index + 1);
  states_[index] = 4;
  Retime(index, kStartMs);
}

void ReservationSlots::StartRecording(int index, CVideoView& video, SlotReservations& list) {
  ReservationSlot& slot = slots_[index];
  const int tuner = index + 1;
  const std::string name = RecordingFileName(slot.start, slot.channel, tuner);
  // True from the outset, so indexes other than DVD go straight to StartRecording; a DVD start
  // that returns 0 ends there as well, with index 9 turned into 2.
  bool onDisk = true;
  if (IsDvdIndex(slot.quality)) {
    onDisk = video.StartDvdRecording(name, slot.title, slot.start, slot.channel, 0, slot.quality,
                                     slot.firstFolder != 0, tuner) == 0;
    if (onDisk) {
      // The disk takes it at the same grade, in the folder that has room for it now.
      slot.quality -= 7;
      slot.firstFolder = list.ChooseRecordFolder(slot.start, slot.end, slot.quality) ? 1 : 0;
    }
  }
  if (onDisk) {
    video.StartRecording(name, slot.title, slot.start, slot.end, slot.channel, 0, slot.quality, slot.text,
                         slot.period, slot.value236, slot.value304, slot.firstFolder != 0, tuner);
  }
  slot.nextPicked = 0;
  list.RefreshReservations();
  list.UpdateAutoStatus();
  states_[index] = 5;
  Retime(index, kTickMs);
}

void ReservationSlots::Record(int index, const SYSTEMTIME& now, CVideoView& video, SlotReservations& list) {
  ReservationSlot& slot = slots_[index];
  const int tuner = index + 1;
  // For an end at 21:02:00 the window runs from 21:01:15 up to, but not including, 21:01:55.
  // nextPicked limits the search to one per recording.
  if (!slot.nextPicked && plat::CompareSystemTime(now, plat::AddSeconds(slot.end, -kPickFromSeconds)) >= 0 &&
      plat::CompareSystemTime(now, plat::AddSeconds(slot.end, -kPickUntilSeconds)) < 0) {
    list.FindNextReservations();
    slot.nextPicked = 1;
  }
  if (plat::CompareSystemTime(now, slot.end) < 0) return;
  video.StopRecording(tuner);
  // Still recording: tried again a second later.
  if (video.IsRecording(tuner)) return;
  // The slot's reservation is done with; what follows may arm the slot again at once.
  const int remote = slot.remoteNumber;
  // Done before the busy check below, which would otherwise count this slot itself as busy.
  StopReservationSlot(slot.tunerId);
  if (video.IsBlankScreenEnabled() && video.IsBlankScreenShown()) {
    if (IsTunerBusyWithin(15)) video.FocusBackPane();
    else video.ToggleBlankScreen(0);
  }
  if (remote != 0) host_.RemoteReservationDone(remote);
  // Comes last because it can refill this slot through StartSlotIfIdle, which needs state 0; the
  // slot then holds the next reservation's values.
  list.CheckDueReservations();
}

}  // namespace shell
