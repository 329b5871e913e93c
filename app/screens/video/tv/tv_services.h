// What a TV pane asks of the program beyond the container's share (CVideoContainer): the
// channel table, the reservation slots and lists, the main frame's session and modal state,
// the error box and the DVD medium. The video view answers it; tests give their own.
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
  virtual const chtable::CChannelTable* Channels() const = 0;
  // The display aspect code (16/17, 32/33, 48/49; others: no correction).
  virtual int DisplayAspectCode() const = 0;
  // The active session is the one this program started in.
  virtual bool IsConsoleSession() const = 0;

  // --- the main frame ---------------------------------------------------------------------
  virtual bool IsSessionLocked() const = 0;
  // A modal window of the main frame is open.
  virtual bool IsModalOpen() const = 0;
  // A message in the error box, with a message-box icon.
  virtual void ShowMessage(const std::string& text, UINT icon) = 0;
  // The reservation slot of tuner 1 or 2: its state (0 idle, 5 recording) and its remote
  // booking number (0 none); reporting that booking (by its number) as stopped early.
  virtual int SlotState(int tuner) const = 0;
  virtual int SlotRemoteNumber(int tuner) const = 0;
  virtual void NotifyRemoteReservation(int number) = 0;
  // Closes the outside EPG client's window.
  virtual void CloseEpgClientWindow() = 0;

  // --- the reservation list and its channel list page ---------------------------------------
  virtual void ReRegisterRepeating(int slot) = 0;
  virtual void FindNextReservations() = 0;
  virtual void RefreshChannelListTitles() = 0;
  virtual void HighlightCurrentSource() = 0;
  virtual void RebuildChannelListPage() = 0;
  // Phase 4 of a mode change: count the inputs, show the mode's list page, fit its columns.
  virtual void ShowListPageForMode() = 0;

  // --- the video view ----------------------------------------------------------------------
  // The mute state kept for the main (true) or the second pane.
  virtual int StoredMute(bool main) const = 0;
  // 1 or 2: show that tuner's pane.
  virtual void SwitchTuner(int n) = 0;
  virtual void RestoreWaveVolume() = 0;
  // The pane kind (1, 2) of the tuner that records to DVD; 0 none.
  virtual int RecordingTuner() const = 0;
  // Whether either tuner pane records to DVD.
  virtual bool AnyTunerRecordsToDvd() const = 0;
  // The DVD medium needs finalizing; finalize it now (with eject: the medium comes out). The
  // shapes are the video view's own DVD writer's, which answers them.
  virtual int IsFinalizeMedium() = 0;
  virtual void Finalize(BOOL eject) = 0;

  // --- the recording part's share (app/screens/video/tv/recording/tv_recording_services.h) -------------
  virtual CTvRecordingServices& RecordingServices() = 0;
};

}  // namespace video
