// The scroll-bar control: one bar filling the window, horizontal or vertical (SBS_VERT).
// It keeps its numbers as the window's SB_CTL bar and shares the window bars' look and
// mouse handling; it tells its parent with WM_HSCROLL / WM_VSCROLL, lParam its window.
#pragma once

#include <optional>

#include "platform/controls/control.h"

namespace ctl {

// Where a control that scrolls by `line` and `page` from `pos` goes for a scroll code of
// WM_VSCROLL / WM_HSCROLL (`thumb` its track position; SB_BOTTOM goes to `end`, which the
// control clamps); none for codes that move nothing (SB_ENDSCROLL).
std::optional<int> ScrollTarget(WORD code, int thumb, int pos, int line, int page, int end);

class ScrollBar : public Control {
 public:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }
};

}  // namespace ctl
