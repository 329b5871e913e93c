/*
 * Paints a corner tile in two colours copied from the guide's palette when the view is made, and
 * works out its size from the scroll bar's height.
 */
#include "app/main_window/content/corner_view.h"

#include "app/screens/guide/views/guide_skin.h"

IMPLEMENT_DYNCREATE(CCornerView, CScrollView)

CCornerView::CCornerView() {
  const guideview::EpgColours colours = guideview::GetEpgColours();
  m_Line = colours.c[3];
  m_Fill = colours.c[4];
}

SIZE CCornerView::CornerSize(int scrollBarHeight) {
  // A bar 17 high gives 22; one of 21 gives 23.
  return SIZE{30, scrollBarHeight >= 21 ? scrollBarHeight + 2 : 22};
}

SIZE CCornerView::CornerSize() { return CornerSize(GetSystemMetrics(SM_CYHSCROLL)); }

void CCornerView::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(r, m_Fill);
  dc.FillSolidRect(CRect(r.right - 2, 0, r.right, r.bottom), m_Line);
  dc.FillSolidRect(CRect(0, r.bottom - 2, r.right, r.bottom), m_Line);
}
