/*
 * Paints the window black and, while the container reports a reserved recording, two centred lines
 * of text over it. OnCreate keeps the parent's handle, and PreTranslateMessage passes it to the
 * key rules shared with the surface, which post keys there. A click while the blank screen is
 * enabled and shown toggles it through the container. Without a container the window stays black
 * and ignores clicks.
 */
#include "app/screens/video/pane/video_back.h"

#include <cstring>

#include "app/screens/video/pane/pane_rules.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "platform/framework/window_class.h"

namespace {
constexpr DWORD kStrippedStyle = WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
}  // namespace

CVideoBack::CVideoBack() {
  m_LogFont.lfHeight = 24;
  m_LogFont.lfWeight = FW_NORMAL;
  m_LogFont.lfCharSet = SHIFTJIS_CHARSET;
  // Without antialiasing the notice has a single grey on black, which the surface test's pixel
  // count relies on.
  m_LogFont.lfQuality = NONANTIALIASED_QUALITY;
}

BOOL CVideoBack::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS, 0, fw::ClassBackground::Black);
  return CreateEx(WS_EX_TOOLWINDOW, kClassName, kTitle, (style & ~kStrippedStyle) | WS_CHILD | WS_CLIPCHILDREN, r,
                  parent, id);
}

int CVideoBack::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_OwnerPane = cs->hwndParent;
  return 0;
}

// The window frees itself, so it must be created with new, and its pointer is dead once the window
// is destroyed.
void CVideoBack::PostNcDestroy() { delete this; }

void CVideoBack::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, RGB(0, 0, 0));
  if (!m_pContainer || !m_pContainer->IsReservedRecordingOn()) return;
  CFont font;
  font.CreateFontIndirect(&m_LogFont);
  CSelectGuard use(dc, font.GetSafeHandle());
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(kNoticeColour);
  const int middle = client.Height() / 2;
  // The two lines meet at half height: at 768 the first ends at 384 and the second starts there.
  RECT upper{0, 0, client.right, middle}, lower{0, middle, client.right, client.bottom};
  dc.DrawText("ただいま予約録画中です.", &upper, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  dc.DrawText("画面をクリックすると元の状態に戻ります.", &lower, DT_CENTER | DT_TOP | DT_SINGLELINE);
}

void CVideoBack::OnLButtonDown(UINT, CPoint) {
  if (m_pContainer && m_pContainer->IsBlankScreenEnabled() && m_pContainer->IsBlankScreenShown())
    m_pContainer->ToggleBlankScreen(1);
}

BOOL CVideoBack::PreTranslateMessage(MSG* msg) {
  if (CVideoBase::PreTranslateSurfaceKey(*msg, m_FullScreen, true, m_OwnerPane)) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

LRESULT CVideoBack::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_IME_SETCONTEXT) return CWnd::WindowProc(msg, 0, lp);
  return CWnd::WindowProc(msg, wp, lp);
}
