// One scroll bar's state, geometry, drawing and mouse tracking. The window layer uses it for
// a window's own bars and the scroll-bar control for its one bar (SB_CTL), so both look
// and behave alike.
#pragma once

#include <algorithm>

#include "platform/gfx/dc.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/window.h"

namespace plat::ui {

// The standard thickness, arrow length and smallest thumb (GetSystemMetrics answers it).
constexpr int kScrollBarSize = 17;

enum class ScrollPart { kNone, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };

struct ScrollBarState {
  int min = 0, max = 0;
  int page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabledArrows = 0;        // ESB_DISABLE_* from EnableScrollBar
  bool disabledNoScroll = false;  // shown disabled because nothing scrolls (SIF_DISABLENOSCROLL)
  // Sizes: thickness across, arrow length along, smallest thumb along.
  int thickness = kScrollBarSize, arrow = kScrollBarSize, minThumb = kScrollBarSize;
  int look = FSB_REGULAR_MODE;
  ScrollPart pressed = ScrollPart::kNone;  // drawn pressed while the mouse holds it
  bool tracking = false;                   // the thumb is being dragged: it shows trackPos

  int maxPos() const { return std::max(min, max - std::max(page - 1, 0)); }
  bool scrollable() const { return maxPos() > min; }
  bool enabled() const { return !disabledNoScroll && disabledArrows != ESB_DISABLE_BOTH && scrollable(); }
  // Applies the SIF_* fields of `si` with the usual clamping.
  void Apply(const SCROLLINFO& si);
};

struct ScrollLayout {
  RECT arrowUp{}, arrowDown{}, trough{}, thumb{};
  bool hasThumb = false;
};

// `bar` is the bar's rectangle; `vertical` its direction.
ScrollLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s);
ScrollPart HitScrollBar(const ScrollLayout& l, bool vertical, POINT p);
void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s);

// Mouse tracking of one press, shared by window bars and controls: a press sends the first
// scroll code, holding an arrow or the trough repeats it, dragging the thumb sends
// SB_THUMBTRACK, the release SB_THUMBPOSITION (after a drag) and SB_ENDSCROLL. `hwnd` owns
// the bar (SB_HORZ, SB_VERT or SB_CTL); `p` is in its window coordinates. Answers whether
// the press hit a live part of the bar.
// A copy of a bar's state, for a control that paints its own bar.
ScrollBarState ScrollStateOf(HWND hwnd, int bar);

bool BeginScrollTrack(HWND hwnd, int bar, POINT p);
bool ScrollTracking();
// Screen coordinates; the window layer routes the mouse here while a press is tracked.
void MoveScrollTrack(POINT screen);
void EndScrollTrack();

}  // namespace plat::ui
