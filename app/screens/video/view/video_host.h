// What the video view needs of the program around it: the application's share of a staged
// screen-mode change, the main frame's screen mode, layout, reservation slots and error box,
// and the main view's layout. The main view implements it; tests give their own. The
// defaults answer as a program without a main frame or main view would.
#pragma once

#include <string>
#include <vector>

#include "app/screens/library/home/panel/fen_music.h"
#include "app/screens/video/view/video_rect.h"
#include "outside/chtable/channel_table.h"
#include "platform/gfx/gdi_types.h"
#include "platform/ui/window.h"

namespace video {

class CTvRecordingServices;

class CVideoHost {
 public:
  virtual ~CVideoHost() = default;

  // --- the application ---------------------------------------------------------------------
  // The pending step of a staged screen-mode change: 0 none, 1 to 4 the next phase.
  virtual int& ModeStep() = 0;
  // Full screen asked for once a change has attached its pane (the Fen screen's request).
  virtual int& FenFullScreenRequest() = 0;
  // The video view could not make a pane the program needs.
  virtual void SetViewCreationFailed() {}
  virtual void SetTunerCount(int) {}
  // The outside DVD player's digital output (S/PDIF): the setting is present; it is present and 1.
  virtual bool SpdifPresent() const { return false; }
  virtual bool SpdifOn() const { return false; }
  virtual const chtable::CChannelTable* Channels() const { return nullptr; }
  virtual void SetCurrentItemText(const std::string&) {}
  // The application's panel-fit capability value (0: none).
  virtual int PanelFitCapability() const { return 0; }
  // The application's display aspect code as last read (16/17, 32/33, 48/49; 0 none).
  virtual int DisplayAspectCode() const { return 0; }
  // The bound skin: a bitmap by name (the caller owns it; null when missing) and the video
  // colours (background, text).
  virtual HBITMAP LoadSkinBitmap(const char*) const { return nullptr; }
  virtual void GetVideoColours(COLORREF* background, COLORREF* text) const {
    *background = 0;
    *text = 0xFFFFFF;
  }

  // --- the main frame ----------------------------------------------------------------------
  virtual HWND MainFrameWindow() const { return nullptr; }
  // The current screen mode, -1 before the first.
  virtual int CurrentMode() const { return -1; }
  // Lays the frame out for a mode; the mode becomes the current one.
  virtual void SetLayout(int) {}
  // The state of the reservation slot of tuner 1 or 2 (0 idle, 5 recording).
  virtual int SlotState(int) const { return 0; }
  // A recording of a reservation stopped (the scheduler's tuner id 1 or 128): its slot goes
  // idle. The remote booking number of tuner 1's or 2's slot (0 none); a remote booking's
  // recording stopped before its end is reported with that number.
  virtual void StopReservationSlot(int) {}
  virtual int SlotRemoteNumber(int) const { return 0; }
  virtual void NotifyRemoteReservation(int) {}
  // A message in the error box, with a message-box icon.
  virtual void ShowMessage(const std::string& text, UINT icon) = 0;
  // The frame's arrow-key focus move; whether the focus moved.
  virtual int MoveFocusByArrow(UINT) { return 0; }

  // --- the main view -----------------------------------------------------------------------
  virtual bool HasMainView() const { return false; }
  // The captions of the library's recordings, videos, stills and sound categories; false
  // without a content frame.
  virtual bool LibraryCategories(std::vector<std::string> (&)[4]) const { return false; }
  // The main view's window rectangle on the screen.
  virtual RECT MainViewRect() const { return {}; }
  // B and M of the main view, and the application's scale.
  virtual VideoLayout Layout() const { return {}; }
  virtual void SetProgramPaneMaximized(int) {}
  // The video view turned the dual view on or off.
  virtual void SetVideoLayout(bool) {}
  virtual void ToggleBigVideo() {}
  // The main view's request for a screen mode (through the mode bar); false when refused.
  virtual bool RequestMode(int, int) { return false; }
  // The Fen home screen shows, and its panel takes up its activity again.
  virtual bool IsFenActive() const { return false; }
  virtual void ReactivateFenPanel() {}

  // --- what the TV panes ask of the main frame and the reservation list -------------------
  // The session is locked (the frame's flag).
  virtual bool IsSessionLocked() const { return false; }
  virtual bool IsConsoleSession() const { return true; }
  // The library view, for the library pane: the selected entry's resume position, where a
  // file was left (with its 80 % mark), a category of genre 1 to 4 opened, the list page's
  // selection moved one row (1 forward, 0 back; the new row plays) and its filter text.
  virtual double LibraryResumePosition() const { return 0; }
  virtual void SaveLibraryResumePosition(const std::string&, double, double, int) {}
  virtual void SelectLibraryCategory(int, int) {}
  virtual void MoveLibrarySelection(int) {}
  virtual void SetLibraryFilter(const std::string&) {}
  // The slide show's music player maker; none: the shows are silent.
  virtual home::FenMusicMaker SlideShowMusic() { return {}; }
  virtual void CloseEpgClientWindow() {}
  // The reservation list: a repeating reservation of slot t registered again, the next
  // reservations picked, and its channel list page (titles, highlight, rows, the mode's page).
  virtual void ReRegisterRepeating(int) {}
  virtual void FindNextReservations() {}
  virtual void RefreshChannelListTitles() {}
  virtual void HighlightCurrentSource() {}
  virtual void RebuildChannelListPage() {}
  virtual void ShowListPageForMode() {}
  // The chapter list page of the DVD screen: its rows again, the current chapter selected,
  // filled once at the end of a mode change.
  virtual void RefreshChapterList() {}
  virtual void SelectCurrentChapter() {}
  virtual void FillListPageOnce() {}
  // --- the TV panes' recording ----------------------------------------------------------------
  // The programme guide's, main frame's and library's answers (tv_recording_services.h); null
  // answers as a program without them.
  virtual CTvRecordingServices* RecordingServices() { return nullptr; }
};

}  // namespace video
