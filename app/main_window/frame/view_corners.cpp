// Sizing the caption-less frame from the main view's corners.
#include "app/main_window/frame/tarvo_epg_view.h"

// Right and bottom edges are exclusive. With side 17 in a 1024 by 768 area at the origin, (1007,
// 751) is the bottom right corner and (1006, 751) is none.
LRESULT CornerHitCode(const RECT& area, POINT p, int side) {
  if (p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom) return HTNOWHERE;
  const bool left = p.x < area.left + side, right = p.x >= area.right - side;
  const bool top = p.y < area.top + side, bottom = p.y >= area.bottom - side;
  if (top && left) return HTTOPLEFT;
  if (top && right) return HTTOPRIGHT;
  if (bottom && left) return HTBOTTOMLEFT;
  if (bottom && right) return HTBOTTOMRIGHT;
  return HTNOWHERE;
}

// A zoomed frame keeps the default answer, so its corners offer no sizing. The message's point is
// in screen coordinates, hence the converted area.
LRESULT CTarvoEPGView::OnNcHitTest(WPARAM, LPARAM lParam) {
  const LRESULT hit = Default();
  const HWND frame = MainFrameWindow();
  if (frame && IsZoomed(frame)) return hit;
  CRect area;
  GetClientRect(&area);
  ClientToScreen(&area);
  const LRESULT corner = CornerHitCode(area, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                                       GetSystemMetrics(SM_CXVSCROLL));
  return corner != HTNOWHERE ? corner : hit;
}

// Returning 0 without Default() keeps the view from handling the press as its own.
LRESULT CTarvoEPGView::OnNcLButtonDown(WPARAM wParam, LPARAM lParam) {
  // The frame starts the system's move or resize with the same code and point.
  if (const HWND frame = MainFrameWindow()) ::PostMessage(frame, WM_NCLBUTTONDOWN, wParam, lParam);
  return 0;
}
