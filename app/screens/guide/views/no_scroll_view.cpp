/*
 * Follows another view's scrolling along one axis. OnUpdate takes the position from a ScrollHint
 * and drops hints for the other axis or without such an object; ScrollTo then moves the content
 * and the child windows together.
 */
#include "app/screens/guide/views/no_scroll_view.h"

#include "app/screens/guide/views/scroll_hint.h"

namespace guideview {

void CNoScrollView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, CSize(100, 100));
  EnableWindow(FALSE);
}

void CNoScrollView::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  const auto* at = dynamic_cast<const ScrollHint*>(hintObject);
  if (at == nullptr) return;
  if (m_Follower == kVerticalFollower && hint == kHintVertical) ScrollTo({0, at->position});
  if (m_Follower == kHorizontalFollower && hint == kHintHorizontal) ScrollTo({at->position, 0});
}

void CNoScrollView::ScrollTo(POINT p) {
  const CPoint before = GetScrollPosition();
  ScrollToPosition(p);
  const CPoint after = GetScrollPosition();
  // The children move by the distance really scrolled: from 0 to 80 is -80, even if 120 was asked
  // for.
  const int dx = before.x - after.x, dy = before.y - after.y;
  if (dx == 0 && dy == 0) return;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CRect r;
    ::GetWindowRect(child, &r);
    // SetWindowPos takes a child's position in its parent's client coordinates.
    ScreenToClient(&r);
    ::SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateWindow();
}

}  // namespace guideview
