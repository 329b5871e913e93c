/*
 * Keeps a window docked as a desktop toolbar while m_bAppBar is set, and leaves it an ordinary
 * window otherwise. Creation registers it with the shell and destruction removes it, with
 * registered_ guarding against doing either twice. DockAt settles the strip with the shell and
 * moves the window there; Redock runs it again at the right edge when the shell reports a change
 * or the user finishes sizing. Creating the window does not dock it: the owner calls DockAt or
 * Redock afterwards.
 */
#include "app/common/kit/appbar/app_bar_wnd.h"

#include <algorithm>

#include "app/common/settings/settings_readers.h"

CAppBarWnd::CAppBarWnd() {
  m_bAppBar = settings::GetRegDword(nullptr, settings::kSection, "m_bAppBar", 0) != 0;
  MapMessage(WM_NCHITTEST, &CAppBarWnd::OnBarNcHitTest);
  MapMessage(WM_ACTIVATE, &CAppBarWnd::OnBarActivate);
  MapMessage(WM_WINDOWPOSCHANGED, &CAppBarWnd::OnBarWindowPosChanged);
  MapMessage(kCallbackMessage, &CAppBarWnd::OnBarCallback);
  MapMessage(WM_EXITSIZEMOVE, &CAppBarWnd::OnBarExitSizeMove);
}

CAppBarWnd::~CAppBarWnd() {
  // Destroyed here, while this class's part still exists, so that its own OnDestroy can run and
  // remove the registration.
  if (m_hWnd) DestroyWindow();
}

BOOL CAppBarWnd::CreateBar(const char* className, DWORD style, DWORD exStyle, const RECT& r, CWnd* owner) {
  if (m_bAppBar) {
    // Of the caller's styles only WS_VISIBLE survives docking; the extended style is replaced
    // whole.
    style = kDockedStyle | (style & WS_VISIBLE);
    exStyle = WS_EX_TOOLWINDOW;
  }
  return CreateEx(exStyle, className, "", style, r, owner, 0);
}

BOOL CAppBarWnd::Register(BOOL reg) {
  if (!m_hWnd) return FALSE;
  APPBARDATA d;
  d.hWnd = m_hWnd;
  d.uCallbackMessage = kCallbackMessage;
  if (reg) {
    if (registered_) return TRUE;
    registered_ = SHAppBarMessage(ABM_NEW, &d) != 0;
    return registered_;
  }
  if (!registered_) return TRUE;
  registered_ = FALSE;
  return SHAppBarMessage(ABM_REMOVE, &d) != 0;
}

namespace {
// The strip at `edge` of `area` for a bar of `size` on a screen `screenWidth` wide.
RECT StripAt(UINT edge, SIZE size, RECT area, int screenWidth) {
  switch (edge) {
    case ABE_LEFT: area.right = area.left + size.cx; break;
    case ABE_TOP: area.bottom = area.top + size.cy; break;
    // A width of 700 on a 1024 screen is cut to 512, so the strip runs from 512 to 1024.
    case ABE_RIGHT: area.left = area.right - std::min<int>(size.cx, screenWidth / 2); break;
    case ABE_BOTTOM: area.top = area.bottom - size.cy; break;
  }
  return area;
}
}  // namespace

void CAppBarWnd::DockAt(UINT edge, SIZE size) {
  m_uEdge = edge;
  if (!m_hWnd) return;
  const int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
  APPBARDATA d;
  d.hWnd = m_hWnd;
  d.uEdge = edge;
  d.rc = StripAt(edge, size, RECT{0, 0, sx, sy}, sx);
  SHAppBarMessage(ABM_QUERYPOS, &d);
  // The query may have moved the edge to make room for other bars, so the strip is cut again from
  // its answer: with the right side at 1000 and a width of 256, left becomes 744.
  d.rc = StripAt(edge, size, d.rc, sx);
  SHAppBarMessage(ABM_SETPOS, &d);
  MoveWindow(d.rc, TRUE);
}

void CAppBarWnd::Redock() {
  if (!m_hWnd) return;
  RECT r;
  GetWindowRect(&r);
  DockAt(ABE_RIGHT, SIZE{r.right - r.left, r.bottom - r.top});
}

int CAppBarWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (m_bAppBar) Register(TRUE);
  return 0;
}

void CAppBarWnd::OnDestroy() {
  // Removed before the base handling, while m_hWnd is still set; Register does nothing without it.
  if (m_bAppBar) Register(FALSE);
  CWnd::OnDestroy();
}

LRESULT CAppBarWnd::OnBarNcHitTest(WPARAM, LPARAM) {
  const LRESULT hit = Default();
  // The range runs from 11 to 17 and leaves out HTLEFT (10), so the left edge still sizes.
  if (m_bAppBar && hit >= HTRIGHT && hit <= HTBOTTOMRIGHT) return HTCLIENT;
  return hit;
}

LRESULT CAppBarWnd::DefaultThenTell(DWORD message) {
  const LRESULT result = Default();
  if (m_bAppBar) {
    APPBARDATA d;
    d.hWnd = m_hWnd;
    SHAppBarMessage(message, &d);
  }
  return result;
}

LRESULT CAppBarWnd::OnBarActivate(WPARAM, LPARAM) { return DefaultThenTell(ABM_ACTIVATE); }

LRESULT CAppBarWnd::OnBarWindowPosChanged(WPARAM, LPARAM) { return DefaultThenTell(ABM_WINDOWPOSCHANGED); }

LRESULT CAppBarWnd::OnBarCallback(WPARAM wp, LPARAM) {
  if (m_bAppBar && wp == ABN_POSCHANGED) Redock();
  return 0;
}

LRESULT CAppBarWnd::OnBarExitSizeMove(WPARAM, LPARAM) {
  const LRESULT result = Default();
  // The width the user dragged is kept; the height and the right edge are put back.
  if (m_bAppBar) Redock();
  return result;
}
