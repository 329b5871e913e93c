// The scroll-bar control: one bar filling the window, horizontal or vertical (SBS_VERT).
// It keeps its numbers as the window's SB_CTL bar and shares the window bars' look and
// mouse handling; it tells its parent with WM_HSCROLL / WM_VSCROLL, lParam its window.
#pragma once

#include "platform/controls/control.h"

namespace ctl {

class ScrollBar : public Control {
 public:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }
};

}  // namespace ctl
