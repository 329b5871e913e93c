// What the library pane asks of the video view and, through it, of the library and the
// program, beyond the pane container. The defaults answer as a video view without a library,
// list pages or recording pane would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/message_box.h"
#include "platform/framework/wnd.h"
#include "platform/ui/window.h"

namespace video {

class CMediaLibCtrl;

class CLibServices {
 public:
  virtual ~CLibServices() = default;

  // --- the library ---------------------------------------------------------------------------
  // The link the video view embeds (null: none).
  virtual CMediaLibCtrl* LibraryLink() { return nullptr; }
  // The resume position (seconds) of the library's selected entry; 0 without one.
  virtual double SelectedResumePosition() { return 0; }
  // The library keeps where a file was left and whether 80 % of it was seen.
  virtual void SaveResumePosition(const std::string& /*path*/, double /*position*/, double /*duration*/,
                                  int /*watched80*/) {}
  // The library view opens category `category` of genre 1 to 4.
  virtual void SelectGenreCategory(int /*category*/, int /*genre*/) {}
  // The library list page moves its selection one row forward (1) or back (0), wrapping,
  // and plays the new row.
  virtual void SelectNextLibraryRow(int /*forward*/) {}
  // The library list page's filter text (an empty text when a movie ended).
  virtual void SetLibraryFilter(const std::string& /*text*/) {}

  // --- the surface's slide show (the pictures) --------------------------------------------------
  // State 0 none, 1 not running, 2 running, 3 paused.
  virtual void ShowImage(const std::string& /*path*/) {}
  virtual void StartSlideShow(const std::vector<std::string>& /*paths*/) {}
  virtual void PauseSlideShow() {}
  virtual void StopSlideShow() {}
  virtual int SlideShowState() const { return 0; }
  virtual void SetSlideShowMusicMute(BOOL /*mute*/) {}
  // The show's music category (by name) and its interval in seconds, handed before it starts.
  virtual void SetSlideShowOptions(const std::string& /*musicFolder*/, int /*seconds*/) {}

  // --- the video view and the program ----------------------------------------------------------
  virtual void ShowSurface(BOOL /*show*/) {}
  // The application's display-aspect code for the full-screen picture.
  virtual int DisplayAspectCode() const { return 0; }
  virtual void RestoreWaveVolume() {}
  virtual void ShowListPageForMode() {}
  virtual void FillListPageOnce() {}
  virtual int IsAnyRecordingToDvd() const { return 0; }
  virtual void Finalize(BOOL /*eject*/) {}
  // The main frame's error box (a warning icon) and message box (answer IDYES...).
  virtual void ShowError(const std::string& /*text*/) {}
  virtual int AskMessage(const std::string& /*text*/, const std::string& /*caption*/, UINT /*style*/) {
    return IDCANCEL;
  }
  virtual bool IsConsoleSession() { return true; }
  virtual bool IsSessionLocked() { return false; }
  virtual int SlotState(int /*slot*/) const { return 0; }
  virtual void StopReservationSlot(int /*tuner*/) {}
  // The reservation list window reloads its lists; false when there is no such window.
  virtual bool RefreshReservations() { return false; }
  virtual void SetMediaBusy(int /*busy*/) {}

  // --- the recording tuner's DVD writer (the dubbing) -------------------------------------------
  virtual bool IsDvdRamSupported() { return false; }
  // At least one DVD drive of the model is known.
  virtual bool HasDvdDrive() { return false; }
  virtual int LoadRecordingSdk() { return -1; }
  virtual int UnloadRecordingSdk() { return -1; }
  virtual int CheckDvdRecordingDrive(int /*drive*/, int* /*mediaType*/) { return -1; }
  // The format question (IDOK: format) and the format itself (IDOK: formatted).
  virtual int ConfirmFormat() { return IDCANCEL; }
  virtual int RunFormat(int /*mediaType*/) { return IDCANCEL; }
  // After a format: the drive check again, once a second and at most 30 times, until it
  // answers 0; `done` gets the last answer (the UI keeps running meanwhile).
  virtual void RecheckDvdDrive(int /*drive*/, std::function<void(int answer, int mediaType)> done) {
    if (done) done(-1, 0);
  }
  virtual int SetPvrMenuInformation(int /*menu*/, const char* /*text*/, const char* /*title*/, int, int, int, int,
                                    int, int) {
    return 0;
  }
  // Starts copying `path` to the medium; the copy's play-state notices go to `notify`.
  // 0: started.
  virtual int StartFileDvdCopy(const char* /*path*/, int /*mediaType*/, int /*lpcm*/, HWND /*notify*/) { return -1; }
  // Stops the copy on the engine that runs it; 0: stopped.
  virtual int StopFileDvdCopy() { return -1; }
  virtual DWORD GetRecFreeBlocks() { return 0; }
  virtual int SetProgramInfo(const char* /*title*/, int, int, int, int, int, int) { return -1; }
  virtual int LockDevice() { return -1; }
};

}  // namespace video
