/*
 * Main view of the program: it creates the child windows, lays them out on each size change,
 * paints the area left between them and passes requests between the video view, the mode bars and
 * the frame. OnInitialUpdate makes the children in dependency order, and a failure sets the
 * application's creation-failed flag and ends the start there. OnSize refreshes the shared UI
 * scale first, then derives the rectangles from it, the layout number and the large-video flag.
 * Children may be missing while the view starts, so the forwarding methods check their pointers
 * and answer with a neutral value.
 */
#include "app/main_window/frame/tarvo_epg_view.h"

#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/recording/remote_report.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/actions/library_view_commands.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/screens/video/view/video_view.h"
#include "app/screens/video/view/video_view_recorder_access.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kViewClass = "TarvoFenViewPane";
}

// The document template creates the view through its runtime class, so the constructor takes no
// arguments and fetches the application itself.
IMPLEMENT_DYNCREATE(CTarvoEPGView, CView)

RECT ViewBackgroundArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale) {
  // The empty rectangle makes OnDraw skip its fill.
  if (bigVideo) return RECT{0, 0, 0, 0};
  // The base video size is 526 by 356 and the cast drops fractions: a scale of 1.25 gives 657 by
  // 445. The other two area functions compute the same w and h and must stay in step with this
  // one.
  const int w = static_cast<int>(526 * scale.x), h = static_cast<int>(356 * scale.y);
  return layout == 1 ? RECT{23 + w, 40, cx, cy - 40} : RECT{0, 48 + h, cx, cy - 40};
}

RECT ReservedListArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale) {
  const int w = static_cast<int>(526 * scale.x), h = static_cast<int>(356 * scale.y);
  // The large video shifts the list by one pixel and widens the gap from 8 to 35. At scale 1 in
  // layout 0 the list is {549, 40, cx - 19, 404} normally and {550, 40, cx - 19, 431} with the
  // large video.
  const int b = bigVideo ? 1 : 0, m = bigVideo ? 35 : 8;
  if (layout == 1) return RECT{23 + b, 40 + h + m, 16 + b + w, cy - 40};
  return RECT{23 + b + w, 40, cx - 19, 40 + h + m};
}

RECT ContentFrameArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale) {
  const int w = static_cast<int>(526 * scale.x), h = static_cast<int>(356 * scale.y);
  const int b = bigVideo ? 1 : 0, m = bigVideo ? 35 : 8;
  // Any layout value other than 1 counts as layout 0. At scale 1 without the large video, the
  // content starts at x 557 in layout 1, 15 pixels right of the list's edge at 542; in layout 0 it
  // starts at y 412, 8 below the list.
  if (layout == 1) return RECT{31 + b + w, 48, cx - 23, cy - 40};
  return RECT{8, 48 + h + m, cx - 23, cy - 40};
}

CTarvoEPGView::CTarvoEPGView() : app_(TarvoApp()) {
  MapMessage(WM_NCHITTEST, &CTarvoEPGView::OnNcHitTest);
  MapMessage(WM_NCLBUTTONDOWN, &CTarvoEPGView::OnNcLButtonDown);
  MapMessage(WM_APP_RELAYOUT, &CTarvoEPGView::OnRelayoutRequest);
  MapMessage(WM_APP_SETTINGS, &CTarvoEPGView::OnSettingsRequest);
  MapCommand(kMaximiseButtonId, &CTarvoEPGView::OnMaximiseCommand);
  MapCommand(kDualViewButtonId, &CTarvoEPGView::OnDualViewCommand);
  // Both values come from the registry before any window exists, so the first layout already uses
  // the saved arrangement; a missing entry gives 0.
  m_BigVideoWnd = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 0));
  m_MultLayout = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0));
  CFadeWnd::ClearExists();
}

CTarvoEPGView::~CTarvoEPGView() {
  // Cleared only when it still points here, so a view that has since taken over as main view keeps
  // its registration.
  if (app_ && app_->m_pView == this) app_->m_pView = nullptr;
}

void CTarvoEPGView::ReadColours() {
  // The skin function is optional; without it the colours keep their present values, black at
  // first.
  if (app_->m_Skin.pfnGetTarvoColorForBackground)
    app_->m_Skin.pfnGetTarvoColorForBackground(GetDesktopWindow(), &m_Background[0], &m_Background[1]);
  brush_.CreateSolidBrush(m_Background[0]);
  brush2_.CreateSolidBrush(m_Background[1]);
}

BOOL CTarvoEPGView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                             CWnd* parent, UINT id) {
  // The brushes must exist before the window does, because creating it can already lead to an
  // erase.
  ReadColours();
  // No class brush: the view's brushes are replaced on a design change, and the class would keep
  // a freed one. OnEraseBkgnd erases with the current brush.
  fw::RegisterWindowClass(kViewClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  // The clip styles keep the background fills off the child windows and the siblings.
  return CView::CreateEx(exStyle, kViewClass, title, style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r, parent, id);
}

void CTarvoEPGView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // Null when the parent is another kind of window; the frame-related answers then fall back to
  // their defaults.
  m_pFrame = dynamic_cast<CMainFrame*>(GetParent());
  app_->m_pView = this;
  // The mode control bar along the top.
  m_pModeBar = MakeModeBar();
  if (!m_pModeBar) {
    // The remaining windows are not made and the frame's start tasks do not run.
    app_->m_ViewCreationFailed = 1;
    return;
  }
  // The video view, in the video area (a visible child, id 0).
  auto video = std::make_unique<CVideoView>();
  // The hosts are set before the window is created, so messages sent during creation find them.
  video->SetHosts(VideoHosts());
  CVideoView* raw = fw::Adopt(std::move(video));
  RECT area;
  raw->CalcVideoRect(&area, FALSE);
  // The rectangle is calculated in screen coordinates, while a child window is placed in its
  // parent's client coordinates.
  ScreenToClient(&area);
  if (!raw->Create(WS_VISIBLE, area, this, 0)) {
    // Without a window nothing would ever delete the object, so it is released here. m_pVideoView
    // is still null at this point and never refers to it.
    fw::ReleaseAdopted(raw);
    app_->m_ViewCreationFailed = 1;
    return;
  }
  m_pVideoView = raw;
  m_pReservedList = MakeReservedList();
  if (!m_pReservedList) {
    app_->m_ViewCreationFailed = 1;
    return;
  }
  // The content frame needs the list and the tab bar needs the content frame, which fixes this
  // order.
  m_pProgramWnd = MakeContentFrame(m_pReservedList, true);
  BindSlideShow();
  m_pModeBarWnd = m_pProgramWnd ? MakeTabBar(m_pProgramWnd) : nullptr;
  // One test covers both windows, since a missing content frame also leaves the tab bar null.
  if (!m_pModeBarWnd) {
    app_->m_ViewCreationFailed = 1;
    return;
  }
  MakeSkinButtons();
  if (m_pFrame) m_pFrame->RunStartTasks();
}

void CTarvoEPGView::SetBigVideoWindow(int flag) {
  // Stored as exactly 0 or 1. Switching the large video off does not bring back a maximised
  // programme pane.
  m_BigVideoWnd = flag ? 1 : 0;
  if (m_BigVideoWnd) {
    // The flag alone: the layout below runs once.
    m_ProgramPaneMaximized = 0;
    m_MaxButton.m_Mode = 0;
  }
  Relayout();
}

void CTarvoEPGView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // The aspect and scale follow the screen's size, not the client size passed in, and must be
  // refreshed before Scale is read below.
  app_->m_Services.ReadDisplayAspect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  app_->m_Services.ComputeUiScale(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (m_pModeBar && m_pModeBar->m_hWnd) m_pModeBar->MoveWindow(CRect(0, 0, cx, CModeControlBar::kHeight));
  const settings::UiScale scale = app_->m_Services.Scale();
  // With the large video only the video and the bars show; with the programme pane maximised
  // the content frame covers the video area.
  const bool big = m_BigVideoWnd != 0, maximised = m_ProgramPaneMaximized != 0;
  if (m_pModeBarWnd && m_pModeBarWnd->m_hWnd) {
    m_pModeBarWnd->MoveWindow(CRect(0, cy - CModeBarWnd::kHeight, cx, cy));
    m_pModeBarWnd->ShowTabs(!big);
  }
  const RECT list = ReservedListArea(m_MultLayout, big, cx, cy, scale);
  const RECT content =
      maximised ? MaximisedContentArea(cx, cy) : ContentFrameArea(m_MultLayout, big, cx, cy, scale);
  PlaceSkinButtons(cx, list, content);
  // While the Fen panel shows, the bars and buttons have been placed by now and the list, content
  // frame and video are left alone.
  if (LayoutFenScreen(cx, cy)) return;
  if (m_pReservedList && ::IsWindow(m_pReservedList->m_hWnd)) {
    m_pReservedList->MoveWindow(list);
    // Showing without activation keeps a resize from moving the activation to this window.
    m_pReservedList->ShowWindow(ListStaysHidden() ? SW_HIDE : SW_SHOWNOACTIVATE);
  }
  if (m_pProgramWnd && m_pProgramWnd->m_hWnd) {
    m_pProgramWnd->MoveWindow(content);
    m_pProgramWnd->ShowWindow(big ? SW_HIDE : SW_SHOWNOACTIVATE);
  }
  if (!m_pVideoView || !m_pVideoView->m_hWnd) return;
  PlaceVideoView();
  // The large video wins over a maximised pane: the video hides only when the pane is maximised
  // and the large video is off.
  m_pVideoView->ShowWindow(maximised && !big ? SW_HIDE : SW_SHOWNOACTIVATE);
}

// --- the video view's hosts ----------------------------------------------------------------------

video::VideoHosts CTarvoEPGView::VideoHosts() { return {app_, this, this, this, this}; }

HWND CTarvoEPGView::MainFrameWindow() const { return m_pFrame ? m_pFrame->m_hWnd : nullptr; }
int CTarvoEPGView::CurrentMode() const { return m_pFrame ? m_pFrame->m_CurrentMode : -1; }
void CTarvoEPGView::SetLayout(int mode) {
  if (m_pFrame) m_pFrame->SetLayout(mode);
  // The list window shows the mode's page (the channels in the TV modes) as the mode changes,
  // until the panes' own mode change asks for it.
  if (m_pReservedList && m_pReservedList->m_hWnd) {
    m_pReservedList->RebuildChannelList();
    m_pReservedList->CountExternalInputs();
    m_pReservedList->ShowListPageForMode();
    m_pReservedList->FillListPageOnce();
  }
}
void CTarvoEPGView::ShowMessage(const std::string& text, UINT icon) {
  if (m_pFrame) m_pFrame->ShowErrorMessage(text, icon);
}
int CTarvoEPGView::MoveFocusByArrow(UINT vk) { return CMainFrame::MoveFocusByArrow(vk); }
int CTarvoEPGView::SlotState(int n) const { return m_pFrame ? m_pFrame->GetSlotState(n) : 0; }
void CTarvoEPGView::StopReservationSlot(int tunerId) {
  if (m_pFrame) m_pFrame->StopReservationSlot(tunerId);
}
int CTarvoEPGView::SlotRemoteNumber(int n) const {
  // Slots are numbered from 1 here but indexed from 0 in the frame, so n = 2 reads index 1. Any
  // other number, or no frame, gives 0.
  return m_pFrame && n >= 1 && n <= 2 ? m_pFrame->Slots().Slot(n - 1).remoteNumber : 0;
}
void CTarvoEPGView::NotifyRemoteReservation(int number) { shell::NotifyRemoteReservation(number); }
bool CTarvoEPGView::IsSessionLocked() const { return m_pFrame && m_pFrame->m_SessionLocked; }
bool CTarvoEPGView::IsModalOpen() const { return m_pFrame && m_pFrame->ModalLoopRuns(); }
void CTarvoEPGView::CloseEpgClientWindow() { CMainFrame::CloseEpgClientWindow(); }
std::string CTarvoEPGView::FindCurrentProgram(int channel) const {
  if (!m_pFrame) return {};
  const shell::CurrentProgram found = m_pFrame->FindCurrentProgram(channel);
  // An empty string stands for both no frame and no programme found.
  return found.program ? found.program->text.str() : std::string();
}

RECT CTarvoEPGView::MainViewRect() const {
  // Zeroed first, so a failed query without a window yields an empty rectangle.
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  return r;
}

video::VideoLayout CTarvoEPGView::Layout() const {
  const settings::UiScale scale = app_->m_Services.Scale();
  return {m_BigVideoWnd ? 1 : 0, m_MultLayout, scale.x, scale.y};
}

bool CTarvoEPGView::RequestMode(int mode, int leaveFen) {
  // False also means there was no mode bar to ask; the mode is then left as it was.
  return m_pModeBar && m_pModeBar->m_hWnd && m_pModeBar->SwitchMode(mode, leaveFen, 1) != 0;
}

// --- the mode bars' host ------------------------------------------------------------------------

bool CTarvoEPGView::HasFenScreen() const { return app_->m_Model.fen; }
bool CTarvoEPGView::HasTv() const { return app_->m_Model.tv; }
bool CTarvoEPGView::IsModeChangePending() const { return app_->m_ModeChangeStep != 0; }
void CTarvoEPGView::FocusVideoView() {
  if (m_pFrame) m_pFrame->FocusVideoView();
}
// The opposite direction to RequestMode: here the mode bar reaches the video view through its
// host.
bool CTarvoEPGView::VideoRequestMode(int mode, int firstStep) {
  return m_pVideoView && m_pVideoView->RequestMode(mode, firstStep);
}
void CTarvoEPGView::VideoOnModeChange(int phase) {
  if (m_pVideoView) m_pVideoView->OnModeChange(phase);
}
void CTarvoEPGView::VideoSetFullScreen(bool on) {
  if (m_pVideoView) m_pVideoView->SetFullScreen(on ? TRUE : FALSE);
}
PFN_LoadTarvoResource CTarvoEPGView::SkinLoader() const { return app_->m_Skin.pfnLoadTarvoResource; }

bool CTarvoEPGView::IsTunerBusyWithin(int minutes) { return m_pFrame && m_pFrame->IsTunerBusyWithin(minutes) != 0; }
void CTarvoEPGView::StopCurrentRecording() {
  if (m_pVideoView && m_pVideoView->IsRecording(0)) m_pVideoView->StopRecording(0);
}

BOOL CTarvoEPGView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, brush_);
  // Tells Windows the background is done, so no default erase follows.
  return TRUE;
}

void CTarvoEPGView::OnDraw(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  const RECT area = ViewBackgroundArea(m_MultLayout, m_BigVideoWnd != 0, r.right, r.bottom, app_->m_Services.Scale());
  // A maximised pane covers the video area as well, so the whole strip between the two bars gets
  // colour 2 instead of the usual area.
  if (m_ProgramPaneMaximized && !m_pFenPanel) {
    dc->FillRect(CRect(0, CModeControlBar::kHeight, r.right, r.bottom - CModeBarWnd::kHeight), brush2_);
    return;
  }
  if (m_pFenPanel) return;
  // A small client area can turn the rectangle inside out: at scale 1 in layout 0 a height of 440
  // gives top 404 and bottom 400, and nothing is filled.
  if (area.right > area.left && area.bottom > area.top) dc->FillRect(area, brush2_);
}
