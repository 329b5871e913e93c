// What the TV pane's recording asks of the program beyond CTvServices: the programme guide's
// quality answers and reservation list, the main frame's current programme and slots, the
// library's categories, the video view's DVD operations on the recording pane, and the
// DVD prompts. The pane reaches it through CTvServices::RecordingServices; the defaults
// answer as a program without a main view, reservation list, library or recording pane would.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/win_types.h"
#include "platform/framework/wnd.h"

namespace video {

class CTvRecordingServices {
 public:
  virtual ~CTvRecordingServices() = default;

  // --- the programme guide and reservations ------------------------------------------------
  // A main view with its reservation list exists (the quality answers below are its own).
  virtual bool HasReservationList() const { return false; }
  virtual int GetQualityDataRate(int) const { return 1600; }
  virtual int IsQualityAvailable(int) const { return 0; }
  // Whether a folder has room for `minutes` of recording at a quality.
  virtual bool HasRecordFolderSpace(const std::string&, long long, int) const { return true; }
  virtual void RefreshReservations() {}
  // The DVD's free blocks for the list's free-space display.
  virtual void SetDvdFreeBlocks(DWORD) {}

  // --- the main frame -----------------------------------------------------------------------------
  // The title of the programme being broadcast on a channel; "" when none.
  virtual std::string FindCurrentProgram(int) const { return {}; }
  // Ends the reservation slot of tuner id 1 or 128 after its recording stopped.
  virtual void StopReservationSlot(int) {}

  // --- the media library --------------------------------------------------------------------------
  // The folder of the library's video category of that name.
  virtual std::optional<std::string> LibraryCategoryFolder(const std::string&) const { return std::nullopt; }

  // --- the video view's DVD operations on the recording pane ------------------------------------------
  // The machine has a recording drive number (read from the BIOS strings at the start).
  virtual bool HasRecordingDrive() const { return false; }
  // Texts are UTF-8 here (the video view hands them to the engine in CP932). Results without a
  // recording pane in brackets.
  virtual int MainEngineIndex() const { return -1; }
  virtual void SetMainEngineIndex(int) {}
  virtual int CheckDvdRecordingDrive(int, int*) { return -1; }  // 0 ready, 1 format, 2 blank [-1]
  virtual int LoadRecordingSdk() { return -1; }                  // 0 loaded
  virtual int UnloadRecordingSdk() { return -1; }                // 0 unloaded
  virtual int IsRecordingSdkInitialized() { return -1; }         // nonzero: initialised
  // Nonzero: accepted.
  virtual int SetPvrMenuInformation(int, const std::string&, const std::string&, const SYSTEMTIME&) { return -1; }
  virtual int StartDvdCapture(const std::string&, WORD, int, bool, int, int, int) { return -1; }
  virtual int StartDvdCaptureNoTs(const std::string&, WORD, int, bool, int, int, int) { return -1; }
  virtual int SetProgramInfo(const std::string&, const SYSTEMTIME&) { return -1; }
  virtual int LockDevice() { return -1; }
  virtual DWORD GetRecFreeBlocks() { return 0; }
  virtual void AcquireFinalizeMutex() {}
  virtual int OpenTray(int) { return -1; }
  // The medium in the recorder is busy (locked after a direct recording).
  virtual void SetMediaBusy() {}
  // CVideoView::ShowVideo.
  virtual void ShowVideo(bool) {}

  // --- DVD prompts -----------------------------------------------------------------------------------
  // The format confirmation (708) and the format with its progress (688): IDOK to go on / done.
  virtual int ConfirmFormat(int) { return IDCANCEL; }
  virtual int RunFormat() { return IDCANCEL; }
  // After a format: the drive check again until the medium is ready (at most 30 s) without
  // holding the user interface; `done` gets the last answer and media type.
  virtual void RecheckDvdDrive(int, std::function<void(int, int)> done) { done(-1, 0); }
  // A question with the warning icon and Yes/No: IDYES or IDNO.
  virtual int AskYesNo(const std::string&, const std::string&) { return IDNO; }
  virtual void ShowWarning(const std::string&, const std::string&) {}
};

}  // namespace video
