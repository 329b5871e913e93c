// What the TV pane's recording asks of the video view beyond CTvServices: the programme
// guide's quality answers and reservation list, the main frame's current programme and slots
// and the library's categories (which the video view asks of its hosts), its own DVD
// operations on the recording pane, and the DVD prompts. The pane reaches it through
// CTvServices::RecordingServices; the video view answers every operation.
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
  virtual bool HasReservationList() const = 0;
  virtual int GetQualityDataRate(int) const = 0;
  virtual int IsQualityAvailable(int) const = 0;
  // Whether a folder has room for `minutes` of recording at a quality.
  virtual bool HasRecordFolderSpace(const std::string&, long long, int) const = 0;
  virtual void RefreshReservations() = 0;
  // The DVD's free blocks for the list's free-space display.
  virtual void SetDvdFreeBlocks(DWORD) = 0;

  // --- the main frame -----------------------------------------------------------------------------
  // The title of the programme being broadcast on a channel; "" when none.
  virtual std::string FindCurrentProgram(int) const = 0;
  // Ends the reservation slot of tuner id 1 or 128 after its recording stopped.
  virtual void StopReservationSlot(int) = 0;

  // --- the media library --------------------------------------------------------------------------
  // The folder of the library's video category of that name.
  virtual std::optional<std::string> LibraryCategoryFolder(const std::string&) const = 0;

  // --- the video view's DVD operations on the recording pane ------------------------------------------
  // The machine has a recording drive number (read from the BIOS strings at the start).
  virtual bool HasRecordingDrive() const = 0;
  // Texts are UTF-8 here (the video view hands them to the engine in CP932). Results without a
  // recording pane in brackets.
  virtual int MainEngineIndex() const = 0;
  virtual void SetMainEngineIndex(int) = 0;
  virtual int CheckDvdRecordingDrive(int, int*) = 0;  // 0 ready, 1 format, 2 blank [-1]
  virtual int LoadRecordingSdk() = 0;                  // 0 loaded
  virtual int UnloadRecordingSdk() = 0;                // 0 unloaded
  virtual int IsRecordingSdkInitialized() = 0;         // nonzero: initialised
  // Nonzero: accepted.
  virtual int SetPvrMenuInformation(int, const std::string&, const std::string&, const SYSTEMTIME&) = 0;
  virtual int StartDvdCapture(const std::string&, WORD, int, bool, int, int, int) = 0;
  virtual int StartDvdCaptureNoTs(const std::string&, WORD, int, bool, int, int, int) = 0;
  virtual int SetProgramInfo(const std::string&, const SYSTEMTIME&) = 0;
  virtual int LockDevice() = 0;
  virtual DWORD GetRecFreeBlocks() = 0;
  virtual void AcquireFinalizeMutex() = 0;
  virtual int OpenTray(int) = 0;
  // The medium in the recorder is busy (locked after a direct recording).
  virtual void SetMediaBusy() = 0;
  // CVideoView::ShowVideo.
  virtual void ShowVideo(bool) = 0;

  // --- DVD prompts -----------------------------------------------------------------------------------
  // The format confirmation (708) and the format with its progress (688): IDOK to go on / done.
  virtual int ConfirmFormat(int) = 0;
  virtual int RunFormat() = 0;
  // After a format: the drive check again until the medium is ready (at most 30 s) without
  // holding the user interface; `done` gets the last answer and media type.
  virtual void RecheckDvdDrive(int, std::function<void(int, int)> done) = 0;
  // A question with the warning icon and Yes/No: IDYES or IDNO.
  virtual int AskYesNo(const std::string&, const std::string&) = 0;
  virtual void ShowWarning(const std::string&, const std::string&) = 0;
};

}  // namespace video
