// The main view's two skin buttons: maximise (the programme pane over the video area and back)
// and dual view (a second picture beside the first), and the re-layout request.
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/view/video_view.h"

// The second picture needs a screen wider than 800, TV and double display support, and neither
// large video nor a maximised programme pane. One tuner is enough while a pane other than TV is
// current; with the TV pane current it takes at least two.
bool DualButtonShown(const DualButtonFacts& f) {
  if (f.screenCx <= 800 || f.bigVideo || f.maximised) return false;
  if (!f.tvSupported || !f.doubleDisplay) return false;
  return f.tuners > 1 || !f.tvPaneShown;
}

// Fixed margins of 8 left, 48 top, 23 right and 40 bottom: a 1024 by 768 view gives {8, 48, 1001,
// 728}. The right margin equals the cx - 23 where PlaceSkinButtons puts the maximise button, so a
// change to one needs the other.
RECT MaximisedContentArea(int cx, int cy) { return RECT{8, 48, cx - 23, cy - 40}; }

// May run again: a button that already has a window is skipped, and one that could not be created
// stays without a window, which the later steps test before touching it. The 24 by 24 size only
// lasts until the images set the real one.
void CTarvoEPGView::MakeSkinButtons() {
  const DWORD style = WS_CHILD | WS_TABSTOP | BS_OWNERDRAW;
  for (CBButtonEx2* b : {&m_MaxButton, &m_DualButton}) {
    if (b->m_hWnd) continue;
    const UINT id = b == &m_MaxButton ? kMaximiseButtonId : kDualViewButtonId;
    if (!b->Create("", style, CRect(0, 0, 24, 24), this, id)) continue;
    b->SetHover(TRUE);
  }
  LoadSkinButtonImages();
}

// The dual button points to where the second picture goes: left when stacked, else right.
void CTarvoEPGView::LoadSkinButtonImages() {
  if (m_MaxButton.m_hWnd) {
    m_MaxButton.SetImages("PROG_BTN_MAX_U", "PROG_BTN_MAX_D", "PROG_BTN_MAX_F", "PROG_BTN_MAX_X");
    m_MaxButton.SetImages2("PROG_BTN_BACK_U", "PROG_BTN_BACK_D", "PROG_BTN_BACK_F", "PROG_BTN_BACK_X");
    m_MaxButton.SizeToImage();
    m_MaxButton.Invalidate(TRUE);
  }
  if (m_DualButton.m_hWnd) {
    const bool left = m_MultLayout == 1;
    const char* const u = left ? "WTVBTN_LEFT_U" : "WTVBTN_RIGHT_U";
    const char* const d = left ? "WTVBTN_LEFT_D" : "WTVBTN_RIGHT_D";
    const char* const f = left ? "WTVBTN_LEFT_F" : "WTVBTN_RIGHT_F";
    const char* const x = left ? "WTVBTN_LEFT_X" : "WTVBTN_RIGHT_X";
    m_DualButton.SetImages(u, d, f, x);
    // The second set repeats the D image in its first three places, so the button keeps one look
    // across those states.
    m_DualButton.SetImages2(d, d, d, x);
    m_DualButton.SizeToImage();
    m_DualButton.Invalidate(TRUE);
  }
}

void CTarvoEPGView::PlaceSkinButtons(int cx, const RECT& list, const RECT& content) {
  // On top (a null z-order is the top): the dual button reaches over the edge of a list made later.
  const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE;
  // Large video and the home panel both hide the maximise button; the dual button tests large
  // video through its facts instead.
  const bool normal = !m_BigVideoWnd && !m_pFenPanel;
  if (m_MaxButton.m_hWnd) {
    m_MaxButton.SetWindowPos(nullptr, cx - 23, content.top, 0, 0, flags);
    m_MaxButton.ShowWindow(normal ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  if (!m_DualButton.m_hWnd) return;
  CRect r;
  // These are screen coordinates, but only the width and height are used, so no conversion is
  // needed.
  m_DualButton.GetWindowRect(&r);
  DualButtonFacts facts;
  facts.screenCx = GetSystemMetrics(SM_CXSCREEN);
  facts.bigVideo = m_BigVideoWnd != 0;
  facts.maximised = m_ProgramPaneMaximized != 0;
  facts.tvSupported = settings::IsTvSupported();
  facts.doubleDisplay = settings::IsDoubleDisplaySupported();
  if (m_pVideoView && m_pVideoView->m_hWnd) {
    facts.tuners = m_pVideoView->GetTunerCount();
    facts.tvPaneShown = m_pVideoView->IsTvPaneCurrent();
  }
  // Flush with the view's edge: a button 40 wide in a view 1024 wide goes to x = 984, or to 0 when
  // stacked.
  const int x = m_MultLayout == 1 ? 0 : cx - r.Width();
  m_DualButton.SetWindowPos(nullptr, x, list.bottom - r.Height(), 0, 0, flags);
  m_DualButton.ShowWindow(!m_pFenPanel && DualButtonShown(facts) ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CTarvoEPGView::OnMaximiseCommand() {
  SetProgramPaneMaximized(!m_ProgramPaneMaximized);
  FocusVideoView();
}

void CTarvoEPGView::OnDualViewCommand() {
  if (m_pVideoView && m_pVideoView->m_hWnd) m_pVideoView->SetDualView(!m_pVideoView->IsDualView());
  FocusVideoView();
}

// Any non-zero flag counts as 1, and an unchanged state returns before the costly re-layout. The
// flag is stored before Relayout because PlaceSkinButtons and ListStaysHidden read it.
void CTarvoEPGView::SetProgramPaneMaximized(int flag) {
  const int on = flag ? 1 : 0;
  if (on == m_ProgramPaneMaximized) return;
  m_ProgramPaneMaximized = on;
  m_MaxButton.m_Mode = on;
  if (m_MaxButton.m_hWnd) m_MaxButton.Invalidate(TRUE);
  Relayout();
}

bool CTarvoEPGView::ListStaysHidden() const {
  const bool dual = m_pVideoView && m_pVideoView->m_hWnd && m_pVideoView->IsDualView();
  return dual || m_BigVideoWnd || m_ProgramPaneMaximized || m_pFenPanel;
}

// CalcVideoRect's result is converted from screen to client coordinates, which MoveWindow expects
// for a child window. False means no video window or a failed move, and OnRelayoutRequest passes
// that on as 0.
bool CTarvoEPGView::PlaceVideoView() {
  if (!m_pVideoView || !m_pVideoView->m_hWnd) return false;
  RECT area;
  m_pVideoView->CalcVideoRect(&area, m_pVideoView->IsDualView());
  ScreenToClient(&area);
  return ::MoveWindow(m_pVideoView->m_hWnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE) !=
         FALSE;
}

// The button's mode is stored even before any window exists, so a button created later already has
// it. The re-layout handler is called directly, so the panes are placed on return.
void CTarvoEPGView::SetVideoLayout(bool dual) {
  m_DualButton.m_Mode = dual ? 1 : 0;
  if (m_DualButton.m_hWnd) m_DualButton.Invalidate(TRUE);
  if (!m_hWnd) return;
  Invalidate(TRUE);
  OnRelayoutRequest(0, 0);
}

LRESULT CTarvoEPGView::OnRelayoutRequest(WPARAM, LPARAM) {
  if (m_pReservedList && ::IsWindow(m_pReservedList->m_hWnd))
    ::ShowWindow(m_pReservedList->m_hWnd, ListStaysHidden() ? SW_HIDE : SW_SHOWNOACTIVATE);
  return PlaceVideoView() ? 1 : 0;
}

// With a frame window the frame does the sizing; without one OnSize is called by hand with the
// present client size. UpdateWindow then paints at once.
void CTarvoEPGView::Relayout() {
  if (m_pFrame && m_pFrame->m_hWnd) {
    m_pFrame->ApplyFrameSize();
  } else if (m_hWnd) {
    CRect r;
    GetClientRect(&r);
    OnSize(SIZE_RESTORED, r.Width(), r.Height());
  }
  if (!m_hWnd) return;
  Invalidate(TRUE);
  UpdateWindow();
}
