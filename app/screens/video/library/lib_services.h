// What the library pane asks beyond the pane container, one interface per part that answers:
// the media library (through the link and the library view), the surface's slide show, the
// video view with the program's message boxes, slots and lists, and the recording pane's DVD
// writer for the dubbing. The video view answers all four (CVideoViewLibServices).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/message_box.h"
#include "platform/framework/wnd.h"
#include "platform/ui/window.h"

namespace video {

class CMediaLibCtrl;

// The media library.
class CLibLibrary {
 public:
  virtual ~CLibLibrary() = default;
  // The link the video view embeds.
  virtual CMediaLibCtrl* LibraryLink() = 0;
  // The resume position (seconds) of the library's selected entry; 0 without one.
  virtual double SelectedResumePosition() = 0;
  // The library keeps where a file was left and whether 80 % of it was seen.
  virtual void SaveResumePosition(const std::string& path, double position, double duration, int watched80) = 0;
  // The library view opens category `category` of genre 1 to 4.
  virtual void SelectGenreCategory(int category, int genre) = 0;
  // The library list page moves its selection one row forward (1) or back (0), wrapping,
  // and plays the new row.
  virtual void SelectNextLibraryRow(int forward) = 0;
  // The library list page's filter text (an empty text when a movie ended).
  virtual void SetLibraryFilter(const std::string& text) = 0;
};

// The surface's slide show (the pictures). State 0 none, 1 not running, 2 running, 3 paused.
class CLibSlideShow {
 public:
  virtual ~CLibSlideShow() = default;
  virtual void ShowImage(const std::string& path) = 0;
  virtual void StartSlideShow(const std::vector<std::string>& paths) = 0;
  virtual void PauseSlideShow() = 0;
  virtual void StopSlideShow() = 0;
  virtual int SlideShowState() const = 0;
  virtual void SetSlideShowMusicMute(BOOL mute) = 0;
  // 1 while the show's music is muted (also when the show has no music); 0 without a show.
  virtual int IsSlideShowMusicMuted() const = 0;
  // The show's interval in seconds (a running show goes on at the new pace) and its music
  // category by name with its index; the answer is the player's, 0 without a surface.
  virtual void SetSlideShowInterval(int seconds) = 0;
  virtual int SelectSlideShowMusic(const std::string& folder, int index) = 0;
};

// The video view and, through it, the program: its surface and list pages, the DVD finalize,
// the main frame's message boxes, session and slots, and the reservation list.
class CLibProgram {
 public:
  virtual ~CLibProgram() = default;
  virtual void ShowSurface(BOOL show) = 0;
  // The application's display-aspect code for the full-screen picture.
  virtual int DisplayAspectCode() const = 0;
  virtual void RestoreWaveVolume() = 0;
  virtual void ShowListPageForMode() = 0;
  virtual void FillListPageOnce() = 0;
  virtual int IsAnyRecordingToDvd() const = 0;
  virtual void Finalize(BOOL eject) = 0;
  // The main frame's error box (a warning icon) and message box (answer IDYES...).
  virtual void ShowError(const std::string& text) = 0;
  virtual int AskMessage(const std::string& text, const std::string& caption, UINT style) = 0;
  virtual bool IsConsoleSession() = 0;
  virtual bool IsSessionLocked() = 0;
  virtual int SlotState(int slot) const = 0;
  virtual void StopReservationSlot(int tuner) = 0;
  // The reservation list window reloads its lists; false when there is no such window.
  virtual bool RefreshReservations() = 0;
  virtual void SetMediaBusy(int busy) = 0;
};

// The recording tuner's DVD writer (the dubbing).
class CLibDvdWriter {
 public:
  virtual ~CLibDvdWriter() = default;
  virtual bool IsDvdRamSupported() = 0;
  // At least one DVD drive of the model is known.
  virtual bool HasDvdDrive() = 0;
  virtual int LoadRecordingSdk() = 0;
  virtual int UnloadRecordingSdk() = 0;
  virtual int CheckDvdRecordingDrive(int drive, int* mediaType) = 0;
  // The format question (IDOK: format) and the format itself (IDOK: formatted).
  virtual int ConfirmFormat() = 0;
  virtual int RunFormat(int mediaType) = 0;
  // After a format: the drive check again, once a second and at most 30 times, until it
  // answers 0; `done` gets the last answer (the UI keeps running meanwhile).
  virtual void RecheckDvdDrive(int drive, std::function<void(int answer, int mediaType)> done) = 0;
  virtual int SetPvrMenuInformation(int menu, const char* text, const char* title, int y, int mo, int d, int h,
                                    int mi, int s) = 0;
  // Starts copying `path` to the medium; the copy's play-state notices go to `notify`.
  // 0: started.
  virtual int StartFileDvdCopy(const char* path, int mediaType, int lpcm, HWND notify) = 0;
  // Stops the copy on the engine that runs it; 0: stopped.
  virtual int StopFileDvdCopy() = 0;
  virtual DWORD GetRecFreeBlocks() = 0;
  virtual int SetProgramInfo(const char* title, int y, int mo, int d, int h, int mi, int s) = 0;
  virtual int LockDevice() = 0;
};

// The four parts the library pane is made with; it is not made without all of them.
struct LibServices {
  CLibLibrary* library = nullptr;
  CLibSlideShow* slides = nullptr;
  CLibProgram* program = nullptr;
  CLibDvdWriter* writer = nullptr;
  bool Complete() const { return library && slides && program && writer; }
};

}  // namespace video
