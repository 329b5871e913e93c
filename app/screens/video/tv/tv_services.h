// What a TV pane asks of the program beyond the container's share (CVideoContainer): the
// channel table, the reservation slots and lists, the main frame's session and modal state,
// the error box and the DVD medium. The video view implements it; tests give their own. The
// defaults answer as a program without a main frame, reservation list or recordable DVD would.
#pragma once

#include <string>

#include "outside/chtable/channel_table.h"
#include "platform/ui/window.h"

namespace video {

class CTvRecordingServices;

class CTvServices {
 public:
  virtual ~CTvServices() = default;

  // --- the application ------------------------------------------------------------------
  virtual const chtable::CChannelTable* Channels() const { return nullptr; }
  // The display aspect code (16/17, 32/33, 48/49; others: no correction).
  virtual int DisplayAspectCode() const { return 0; }
  // The active session is the one this program started in.
  virtual bool IsConsoleSession() const;

  // --- the main frame ---------------------------------------------------------------------
  virtual bool IsSessionLocked() const { return false; }
  // A modal window of the main frame is open.
  virtual bool IsModalOpen() const { return false; }
  // A message in the error box, with a message-box icon.
  virtual void ShowMessage(const std::string&, UINT) {}
  // The reservation slot of tuner 1 or 2: its state (0 idle, 5 recording) and its remote
  // booking number (0 none); reporting that booking (by its number) as stopped early.
  virtual int SlotState(int) const { return 0; }
  virtual int SlotRemoteNumber(int) const { return 0; }
  virtual void NotifyRemoteReservation(int) {}
  // Closes the outside EPG client's window.
  virtual void CloseEpgClientWindow() {}

  // --- the reservation list and its channel list page ---------------------------------------
  virtual void ReRegisterRepeating(int) {}
  virtual void FindNextReservations() {}
  virtual void RefreshChannelListTitles() {}
  virtual void HighlightCurrentSource() {}
  virtual void RebuildChannelListPage() {}
  // Phase 4 of a mode change: count the inputs, show the mode's list page, fit its columns.
  virtual void ShowListPageForMode() {}

  // --- the video view ----------------------------------------------------------------------
  // The mute state kept for the main (true) or the second pane.
  virtual int StoredMute(bool) const { return 0; }
  // 1 or 2: show that tuner's pane.
  virtual void SwitchTuner(int) {}
  virtual void RestoreWaveVolume() {}
  // The pane kind (1, 2) of the tuner that records to DVD; 0 none.
  virtual int RecordingTuner() const { return 0; }
  // Whether either tuner pane records to DVD.
  virtual bool AnyTunerRecordsToDvd() const { return false; }
  // The DVD medium needs finalizing; finalize it now (with eject: the medium comes out). The
  // shapes are the video view's own DVD writer's, which answers them.
  virtual int IsFinalizeMedium() { return 0; }
  virtual void Finalize(BOOL) {}

  // --- the recording part's share (app/screens/video/tv/recording/tv_recording_services.h) -------------
  // Null: the recording answers as without a main view, guide, library or recording pane.
  virtual CTvRecordingServices* RecordingServices() { return nullptr; }
};

}  // namespace video
