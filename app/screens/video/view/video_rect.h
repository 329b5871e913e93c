// Where the video goes: the video area of the main view (CalcVideoRect) and the rectangles
// of the panes inside the video view.
#pragma once

#include "platform/base/win_types.h"

namespace video {

// The base video area before scaling.
inline constexpr int kVideoWidth = 526, kVideoHeight = 356;

struct VideoLayout {
  int bigVideo = 0;  // B: the main view's large-video flag (0 or 1)
  int layout = 0;    // M: the main view's layout code (1 stacked, else side by side)
  double sx = 1.0, sy = 1.0;
};

// The video area in screen coordinates from the main view's window rectangle. `dual` asks
// for the area of the dual view. Products are truncated toward zero. The left edge moves by
// B pixels only (23 + B), as the layout has it.
RECT CalcVideoRect(const RECT& view, const VideoLayout& l, bool dual);
// Without a main view: the full-screen client area (cx, cy) at (0, 0), with B and M 0.
RECT CalcVideoRectWithoutView(int fullCx, int fullCy, double sx, double sy, bool dual);

// The rectangle of the active pane in the video view's client area (cx, cy): all of it with
// B, else the scaled base area at (0, 0).
RECT ActivePaneRect(int cx, int cy, const VideoLayout& l);
// The dual-view partner's rectangle in client coordinates, from the dual area `dual` already
// made relative to the client: below the main picture with M 1, else to its right.
RECT PartnerPaneRect(RECT dual, const VideoLayout& l);

}  // namespace video
