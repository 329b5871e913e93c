// The main view: fills the frame's client area in the design's background colour and holds
// the video view in the video area, the mode bars along the top and the bottom, the
// reservation list window and the content frame. Made by the single-document template; it
// belongs to its window. It answers what the video view asks of the main frame, of this view,
// of the guide's reservation list and of the library, whose windows it makes (the application
// answers the application's share).
#pragma once

#include <functional>
#include <memory>

#include "app/screens/guide/reserve/recorder_access.h"
#include "app/main_window/bars/mode_control_bar.h"
#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/settings/settings_services.h"
#include "app/screens/video/strip/strip_owner.h"
#include "app/screens/video/view/video_host.h"
#include "platform/framework/doc_view.h"

class CFenPanelWnd;
class CLibraryView;
class CMainFrame;
class CModeBarWnd;
class CProgramWnd;
class CReservedListWnd;
class CTarvoEPGApp;
class CVideoView;
namespace sheet {
class CSettingsTarget;
}

// Where the reservation list window lies: beside the video (layout 0) or below it (layout 1).
// It leaves the margin the dual-view button sits in.
RECT ReservedListArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale);

// Where the content frame lies: below the video and the list (layout 0) or beside them
// (layout 1); `bigVideo` moves it by one pixel as it does the video.
RECT ContentFrameArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale);

// The area the view fills with background colour 2 for a client size: below the video and
// reservation list (layout 0) or beside them (layout 1), above the tab bar; empty with the
// large-video flag set.
RECT ViewBackgroundArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale);

// The content frame while the programme pane is maximised: over the video, between the bars.
RECT MaximisedContentArea(int cx, int cy);

// What decides whether the dual-view button shows.
struct DualButtonFacts {
  int screenCx = 0;
  bool bigVideo = false, maximised = false;
  bool tvSupported = false, doubleDisplay = false;  // the model's
  int tuners = 0;                                   // the video view's
  bool tvPaneShown = false;                         // the video view's current pane is a TV pane
};
// Two pictures need room (a wide screen, the normal layout) and a second source: a second
// tuner, or a TV picture beside a DVD or library pane.
bool DualButtonShown(const DualButtonFacts& f);

// The sizing code of a point in one of the four corner squares of side `side` of `area`
// (HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT), else HTNOWHERE.
LRESULT CornerHitCode(const RECT& area, POINT p, int side);

class CTarvoEPGView : public CView,
                      public video::CVideoFrameHost,
                      public video::CMainViewHost,
                      public video::CVideoGuideHost,
                      public video::CVideoLibraryHost,
                      public CModeBarHost,
                      public CSleepTimerHost,
                      public CChannelStripOwner {
  DECLARE_DYNCREATE(CTarvoEPGView)
 public:
  CTarvoEPGView();
  ~CTarvoEPGView() override;

  // The view's own class, without a background brush: OnEraseBkgnd erases in the design's colour 1.
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  // Takes the parent frame, becomes the application's main view, makes the video view, runs the
  // frame's start tasks. A video view that cannot be made marks the start failed.
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  // Makes the bars, the reservation list and the content frame anew for a layout (0 side by
  // side, 1 stacked) or a design change, carrying the mode, the sleep timer, the guide's page and
  // the tab over; the home screen is made again. When a window cannot be made the old set stays
  // (with its layout), the user is told, and the answer is false.
  bool ApplyLayout(int layout);
  // The video takes the guide's space while set; the frame takes its size again.
  void SetBigVideoWindow(int flag);
  // The content frame over the video area while set (the maximise button shows "back").
  void SetProgramPaneMaximized(int flag) override;
  // The video view turned the dual view on or off: the list makes room, the video moves.
  void SetVideoLayout(bool dual) override;

  static constexpr UINT kMaximiseButtonId = 4520, kDualViewButtonId = 4521;
  // Asks for the list's visibility and the video's place again; answers the move's result.
  static constexpr UINT WM_APP_RELAYOUT = WM_USER + 100;
  // Runs the settings sheet (settings_push.cpp).
  static constexpr UINT WM_APP_SETTINGS = WM_USER + 101;
  // What the settings sheet tells the running program, answered by this view.
  std::unique_ptr<sheet::CSettingsTarget> MakeSettingsTarget();

  CVideoView* VideoView() const { return m_pVideoView; }
  // The content frame's library view; null without one.
  CLibraryView* LibraryView() const;

  // The video view's hosts: the application and this view.
  video::VideoHosts VideoHosts();

  // --- the main frame's share (answered through the frame) ------------------------------------
  HWND MainFrameWindow() const override;
  int CurrentMode() const override;
  void SetLayout(int mode) override;
  int SlotState(int n) const override;
  void StopReservationSlot(int tunerId) override;
  int SlotRemoteNumber(int n) const override;
  void NotifyRemoteReservation(int number) override;
  void ShowMessage(const std::string& text, UINT icon) override;
  int MoveFocusByArrow(UINT vk) override;
  bool IsSessionLocked() const override;
  bool IsModalOpen() const override;
  void CloseEpgClientWindow() override;
  std::string FindCurrentProgram(int channel) const override;

  // --- this view's share ----------------------------------------------------------------------
  bool HasMainView() const override { return m_hWnd != nullptr; }
  RECT MainViewRect() const override;
  video::VideoLayout Layout() const override;
  // The one path of a screen-mode change: the mode control bar's switch (leaving the Fen
  // screen when `leaveFen` is set).
  bool RequestMode(int mode, int leaveFen) override;
  // The pane's large-video button: the layout flips.
  void ToggleBigVideo() override { SetBigVideoWindow(!m_BigVideoWnd); }

  // --- the reservation list's share (tarvo_epg_view_lists.cpp) ---------------------------------
  void RefreshChannelListTitles() override;
  void HighlightCurrentSource() override;
  void RebuildChannelListPage() override;
  void ShowListPageForMode() override;
  void RefreshChapterList() override;
  void SelectCurrentChapter() override;
  void FillListPageOnce() override;
  void ReRegisterRepeating(int slot) override;
  void FindNextReservations() override;
  bool HasReservationList() const override { return m_pReservedList != nullptr; }
  void RefreshReservations() override;
  bool HasRecordFolderSpace(const std::string& folder, long long minutes, int quality) const override;
  void SetDvdFreeBlocks(DWORD blocks) override;
  int GetQualityDataRate(int quality) const override;
  int IsQualityAvailable(int quality) const override;
  // The reservation list arms the slot of a reservation that is due.
  void CheckDueReservations();

  // --- the library's share (tarvo_epg_view_library.cpp) ----------------------------------------
  bool LibraryCategories(std::vector<std::string> (&out)[4]) const override;
  std::optional<std::string> LibraryCategoryFolder(const std::string& name) const override;
  double LibraryResumePosition() const override;
  void SaveLibraryResumePosition(const std::string& path, double position, double duration, int watched80) override;
  void SelectLibraryCategory(int index, int genre) override;
  void MoveLibrarySelection(int forward) override;
  void SetLibraryFilter(const std::string& path) override;
  // Background music from the library, for the home screen and the slide show.
  home::FenMusicMaker SlideShowMusic() override;

  // --- the mode bars' host ------------------------------------------------------------------
  bool HasFenScreen() const override;
  bool HasTv() const override;
  bool IsModeChangePending() const override;
  HWND OwnerWindow() const override { return MainFrameWindow(); }
  void FocusVideoView() override;
  // Posts the sheet's opening, so the bar that asked is off the stack when a new layout remakes it.
  void OpenSettings() override;
  bool VideoRequestMode(int mode, int firstStep) override;
  void VideoOnModeChange(int phase) override;
  void VideoSetFullScreen(bool on) override;
  PFN_LoadTarvoResource SkinLoader() const override;
  CSleepTimerHost* SleepHost() override { return this; }
  // --- the sleep timer's host ---------------------------------------------------------------
  bool IsTunerBusyWithin(int minutes) override;
  void StopCurrentRecording() override;

  // --- the home screen (tarvo_epg_view_fen.cpp) ---------------------------------------------
  bool HasFenPanel() const override { return m_pFenPanel != nullptr; }
  // Makes the Fen panel between the bars (the other content windows hide); false when it cannot be made.
  bool OpenFenScreen() override;
  // Destroys the panel; false, keeping it, while its channel strip grabs a still.
  bool CloseFenScreen() override;
  void ResumeFenMusic() override;
  bool IsFenActive() const override { return m_pFenPanel != nullptr; }
  void ReactivateFenPanel() override;
  // The channel strip's free TV pane.
  CAvDeck* FreeTvEngine() override;
  CFenPanelWnd* FenPanel() const { return m_pFenPanel; }
  // The panel's timers on or off; active resumes its music, else it stops (stopMusic) or pauses.
  void SetFenPanelActive(int active, int stopMusic);
  // The panel's answer to a new music folder; 0 without a panel.
  int SelectFenMusic(const std::string& folder, int index);

  CModeControlBar* ModeControlBar() const { return m_pModeBar; }

  CMainFrame* m_pFrame = nullptr;
  CVideoView* m_pVideoView = nullptr;     // belongs to its window
  CModeControlBar* m_pModeBar = nullptr;  // belongs to its window
  int m_BigVideoWnd = 0;
  int m_MultLayout = 0;
  COLORREF m_Background[2] = {RGB(0, 0, 0), RGB(0, 0, 0)};
  CReservedListWnd* m_pReservedList = nullptr;  // deletes itself with its window
  std::unique_ptr<guide::RecorderAccess> m_pRecorderAccess;  // the list's way to the video view
  CProgramWnd* m_pProgramWnd = nullptr;         // belongs to its window
  CModeBarWnd* m_pModeBarWnd = nullptr;         // belongs to its window
  CFenPanelWnd* m_pFenPanel = nullptr;          // only while the Fen screen shows
  int m_ProgramPaneMaximized = 0;
  CBButtonEx2 m_MaxButton;   // 4520, shown beside the content frame
  CBButtonEx2 m_DualButton;  // 4521, beside the reservation list

  // The content windows in the order they are made; tests make one of them fail.
  enum class ContentWindow { ModeBar, ReservedList, ContentFrame, TabBar };
  std::function<bool(ContentWindow)> createFault;
  // The same for the views a start makes (set before the start, by the tests).
  static std::function<bool(ContentWindow)> startFault;

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  // The Fen panel goes first: its strip stops the live picture through the video view.
  void OnDestroy() override;

 private:
  // The caption-less frame is sized from the view's corner squares (unless maximised).
  LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
  void ReadColours();
  // The library view's steps before a slide show.
  void BindSlideShow();
  // The content windows (tarvo_epg_view_layout.cpp); null when one cannot be made.
  bool CreationFails(ContentWindow which) const;
  CModeControlBar* MakeModeBar();
  CReservedListWnd* MakeReservedList();
  CProgramWnd* MakeContentFrame(CReservedListWnd* list, bool visible);
  CModeBarWnd* MakeTabBar(CProgramWnd* content);
  // With the Fen panel: only the bars and the panel show; false without a panel.
  bool LayoutFenScreen(int cx, int cy);
  // The maximise and dual-view buttons (view_buttons.cpp); a button that cannot be made stays out.
  void MakeSkinButtons();
  void LoadSkinButtonImages();
  void PlaceSkinButtons(int cx, const RECT& list, const RECT& content);
  void OnMaximiseCommand();
  void OnDualViewCommand();
  LRESULT OnRelayoutRequest(WPARAM, LPARAM);
  LRESULT OnSettingsRequest(WPARAM, LPARAM);
  // The list makes room for the dual view, the large video and the maximised programme pane.
  bool ListStaysHidden() const;
  // The video view to its rectangle for its dual flag; whether it moved.
  bool PlaceVideoView();
  // Lays the windows out again for the client size (through the frame when there is one).
  void Relayout();
  CTarvoEPGApp* app_;
  CBrush brush_;   // colour 1: the erased background
  CBrush brush2_;  // colour 2: the area beside the video
  bool applyingLayout_ = false;  // the content windows are being made anew
};
