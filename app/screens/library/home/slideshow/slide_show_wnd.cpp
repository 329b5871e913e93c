/*
 * Lays a slide show over a surface window as its child. ShowImage and Start pass the request to
 * m_Show and then call Cover, which sizes, raises and shows the window; Stop hides it. OnTimer
 * serves two timers: one follows the surface's size, the other brings the next picture. Create has
 * to come first, as it makes the window the show's owner.
 */
#include "app/screens/library/home/slideshow/slide_show_wnd.h"

#include "platform/framework/window_class.h"
#include "platform/gfx/dc.h"

CSlideShowWnd::CSlideShowWnd(home::FenMusicMaker music) : m_Show(std::move(music)) {
  // The message id is a template argument because a handler receives only wp and lp.
  MapMessage(WM_LBUTTONDOWN, &CSlideShowWnd::Forward<WM_LBUTTONDOWN>);
  MapMessage(WM_LBUTTONUP, &CSlideShowWnd::Forward<WM_LBUTTONUP>);
  MapMessage(WM_LBUTTONDBLCLK, &CSlideShowWnd::Forward<WM_LBUTTONDBLCLK>);
  MapMessage(WM_RBUTTONDOWN, &CSlideShowWnd::Forward<WM_RBUTTONDOWN>);
  MapMessage(WM_RBUTTONUP, &CSlideShowWnd::Forward<WM_RBUTTONUP>);
}

CSlideShowWnd::~CSlideShowWnd() = default;

BOOL CSlideShowWnd::Create(CWnd* surface) {
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK to forward.
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS);
  if (!surface || !surface->m_hWnd) return FALSE;
  RECT r{};
  ::GetClientRect(surface->m_hWnd, &r);
  if (!CreateEx(0, kClassName, "", WS_CHILD | WS_CLIPSIBLINGS, r, surface, 0)) return FALSE;
  m_Show.SetOwner(m_hWnd);
  return TRUE;
}

void CSlideShowWnd::Cover() {
  HWND surface = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!surface) return;
  RECT r{};
  ::GetClientRect(surface, &r);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, r.right, r.bottom, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::SetTimer(m_hWnd, kFollowTimer, kFollowMs, nullptr);
}

bool CSlideShowWnd::FitsSurface() const {
  HWND surface = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  RECT outer{}, own{};
  if (!surface) return true;
  ::GetClientRect(surface, &outer);
  ::GetClientRect(m_hWnd, &own);
  return outer.right == own.right && outer.bottom == own.bottom;
}

void CSlideShowWnd::ShowImage(const std::string& path) {
  m_Show.ShowImage(path);
  Cover();
}

void CSlideShowWnd::Start(const std::vector<std::string>& paths) {
  m_Show.Start(paths);
  // An empty list leaves a new show not running, and then the window stays hidden.
  if (m_Show.GetState() == CSlideShow::kRunning) Cover();
}

void CSlideShowWnd::Pause() { m_Show.Pause(); }

void CSlideShowWnd::Stop() {
  m_Show.Stop();
  if (!m_hWnd) return;
  ::KillTimer(m_hWnd, kFollowTimer);
  ::ShowWindow(m_hWnd, SW_HIDE);
}

void CSlideShowWnd::OnTimer(UINT_PTR id) {
  if (id == kFollowTimer) {
    // Cover raises and repaints the window, so it is called only when the sizes differ, not at
    // every tick.
    if (!FitsSurface()) Cover();
    return;
  }
  if (id != CSlideShow::kTimerId) {
    CWnd::OnTimer(id);
    return;
  }
  // The surface may have been resized since the last picture (large video, full screen).
  Cover();
  m_Show.NextImage();
}

void CSlideShowWnd::OnPaint() {
  CPaintDC dc(this);
  m_Show.Draw(&dc);
}

void CSlideShowWnd::OnDestroy() {
  ::KillTimer(m_hWnd, kFollowTimer);
  // The window handle still exists during WM_DESTROY, so the show can kill its timer on it.
  m_Show.Stop();
  CWnd::OnDestroy();
}

