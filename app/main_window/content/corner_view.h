// The filler at the top-left corner of the programme grid, where the channel row and the
// hour column meet: filled and edged in the guide's colours.
#pragma once

#include "app/screens/guide/views/no_scroll_view.h"

class CCornerView : public guideview::CNoScrollView {
  DECLARE_DYNCREATE(CCornerView)
 public:
  CCornerView();
  // 30 wide; 22 high, or the horizontal scroll bar's height plus 2 where that is 21 or more.
  static SIZE CornerSize(int scrollBarHeight);
  static SIZE CornerSize();  // for this system's scroll bars
  COLORREF m_Line, m_Fill;

 protected:
  void OnPaint() override;
};
