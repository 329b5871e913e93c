// What the video view asks of the program around it, one interface per part that answers:
// the application object, the main frame, the main view, the programme guide with its
// reservation list, and the media library. Every operation is answered by the program (the
// main window binds its objects, VideoHosts); tests give fakes of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/library/home/panel/fen_music.h"
#include "app/screens/video/view/video_rect.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdi_types.h"
#include "platform/ui/window.h"

namespace video {

// The application's share: the staged screen-mode change, the start-up flags, the S/PDIF
// state, the channel table, the display and the bound skin.
class CVideoAppHost {
 public:
  virtual ~CVideoAppHost() = default;
  // The pending step of a staged screen-mode change: 0 none, 1 to 4 the next phase.
  virtual int PendingModeStep() const = 0;
  virtual void SetPendingModeStep(int step) = 0;
  // Full screen asked for once a change has attached its pane (the Fen screen's request).
  virtual bool FenFullScreenRequested() const = 0;
  virtual void ClearFenFullScreenRequest() = 0;
  // The video view could not make a pane the program needs.
  virtual void SetViewCreationFailed() = 0;
  virtual void SetTunerCount(int count) = 0;
  // The outside DVD player's digital output (S/PDIF): the setting is present; it is present and 1.
  virtual bool SpdifPresent() const = 0;
  virtual bool SpdifOn() const = 0;
  virtual const chtable::CChannelTable& Channels() const = 0;
  // The panel-fit capability value (0: none).
  virtual int PanelFitCapability() const = 0;
  // The display aspect code as last read (16/17, 32/33, 48/49; 0 none).
  virtual int DisplayAspectCode() const = 0;
  // The active session is the one the program started in.
  virtual bool IsConsoleSession() const = 0;
  // The bound skin: a bitmap by name (the caller owns it; null when missing) and the video
  // colours (background, text).
  virtual HBITMAP LoadSkinBitmap(const char* name) const = 0;
  virtual void GetVideoColours(COLORREF* background, COLORREF* text) const = 0;
};

// The main frame's share: its window and screen mode, the reservation slots, the error box,
// the arrow-key focus move and the session.
class CVideoFrameHost {
 public:
  virtual ~CVideoFrameHost() = default;
  virtual HWND MainFrameWindow() const = 0;
  // The current screen mode, -1 before the first.
  virtual int CurrentMode() const = 0;
  // Lays the frame out for a mode; the mode becomes the current one.
  virtual void SetLayout(int mode) = 0;
  // The state of the reservation slot of tuner 1 or 2 (0 idle, 5 recording).
  virtual int SlotState(int n) const = 0;
  // A recording of a reservation stopped (the scheduler's tuner id 1 or 128): its slot goes
  // idle. The remote booking number of tuner 1's or 2's slot (0 none); a remote booking's
  // recording stopped before its end is reported with that number.
  virtual void StopReservationSlot(int tunerId) = 0;
  virtual int SlotRemoteNumber(int n) const = 0;
  virtual void NotifyRemoteReservation(int number) = 0;
  // A message in the error box, with a message-box icon.
  virtual void ShowMessage(const std::string& text, UINT icon) = 0;
  // The arrow-key focus move; whether the focus moved.
  virtual int MoveFocusByArrow(UINT vk) = 0;
  virtual bool IsSessionLocked() const = 0;
  // A dialog or message box of the program is up (its modal loop runs).
  virtual bool IsModalOpen() const = 0;
  virtual void CloseEpgClientWindow() = 0;
  // The title of the programme being broadcast on a channel; "" when none.
  virtual std::string FindCurrentProgram(int channel) const = 0;
};

// The main view's share: its window and layout, the screen-mode request through the mode bar
// and the Fen home screen.
class CMainViewHost {
 public:
  virtual ~CMainViewHost() = default;
  virtual bool HasMainView() const = 0;
  // The main view's window rectangle on the screen.
  virtual RECT MainViewRect() const = 0;
  // B and M of the main view, and the application's scale.
  virtual VideoLayout Layout() const = 0;
  virtual void SetProgramPaneMaximized(int flag) = 0;
  // The video view turned the dual view on or off.
  virtual void SetVideoLayout(bool dual) = 0;
  virtual void ToggleBigVideo() = 0;
  // A screen mode asked for through the mode bar; false when refused.
  virtual bool RequestMode(int mode, int leaveFen) = 0;
  // The Fen home screen shows, and its panel takes up its activity again.
  virtual bool IsFenActive() const = 0;
  virtual void ReactivateFenPanel() = 0;
};

// The programme guide's share: its reservation list window (the list pages beside the video,
// the reservations and their free space) and its quality answers.
class CVideoGuideHost {
 public:
  virtual ~CVideoGuideHost() = default;
  // The list pages: the channel page's titles, highlight and rows, the mode's page, the
  // chapter page's rows and current chapter, the mode's page filled once after a change.
  virtual void RefreshChannelListTitles() = 0;
  virtual void HighlightCurrentSource() = 0;
  virtual void RebuildChannelListPage() = 0;
  virtual void ShowListPageForMode() = 0;
  virtual void RefreshChapterList() = 0;
  virtual void SelectCurrentChapter() = 0;
  virtual void FillListPageOnce() = 0;
  // The reservations: a repeating one of slot t registered again, the next ones picked.
  virtual void ReRegisterRepeating(int slot) = 0;
  virtual void FindNextReservations() = 0;
  // The reservation list window exists; it reloads its lists.
  virtual bool HasReservationList() const = 0;
  virtual void RefreshReservations() = 0;
  // Whether a folder has room for `minutes` of recording at quality index q.
  virtual bool HasRecordFolderSpace(const std::string& folder, long long minutes, int quality) const = 0;
  // The DVD's free blocks for the list's free-space display while a direct DVD recording runs.
  virtual void SetDvdFreeBlocks(DWORD blocks) = 0;
  // The video bit rate and the recording flag of quality index q.
  virtual int GetQualityDataRate(int quality) const = 0;
  virtual int IsQualityAvailable(int quality) const = 0;
};

// The media library's share: its categories, the resume positions, its list page and the
// background music made from its music categories.
class CVideoLibraryHost {
 public:
  virtual ~CVideoLibraryHost() = default;
  // The captions of the recordings, videos, stills and sound categories; false without the
  // library's content frame.
  virtual bool LibraryCategories(std::vector<std::string> (&out)[4]) const = 0;
  // The folder of the library's video category of that name (a recording's destination).
  virtual std::optional<std::string> LibraryCategoryFolder(const std::string& name) const = 0;
  // The selected entry's resume position; where a file was left (with its 80 % mark).
  virtual double LibraryResumePosition() const = 0;
  virtual void SaveLibraryResumePosition(const std::string& path, double position, double duration,
                                         int watched80) = 0;
  // A category of genre 1 to 4 opens; the list page's selection moves one row (1 forward,
  // 0 back; the new row plays); the list page selects the row of a media path.
  virtual void SelectLibraryCategory(int index, int genre) = 0;
  virtual void MoveLibrarySelection(int forward) = 0;
  virtual void SetLibraryFilter(const std::string& path) = 0;
  // The slide show's music player maker.
  virtual home::FenMusicMaker SlideShowMusic() = 0;
};

// The parts the video view is made with; it is not made without all of them.
struct VideoHosts {
  CVideoAppHost* app = nullptr;
  CVideoFrameHost* frame = nullptr;
  CMainViewHost* mainView = nullptr;
  CVideoGuideHost* guide = nullptr;
  CVideoLibraryHost* library = nullptr;
  bool Complete() const { return app && frame && mainView && guide && library; }
};

}  // namespace video
