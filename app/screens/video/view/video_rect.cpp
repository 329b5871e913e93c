/*
 * Plain arithmetic on rectangles, all of it from one scaled base size: first the video area on the
 * screen, then its split inside the video view between the active pane and its dual-view partner.
 */
#include "app/screens/video/view/video_rect.h"

namespace video {
namespace {
int Scaled(int base, double factor) { return static_cast<int>(base * factor); }
}  // namespace

RECT CalcVideoRect(const RECT& view, const VideoLayout& l, bool dual) {
  const int b = l.bigVideo ? 1 : 0;
  RECT r;
  r.left = view.left + 23 + b;
  r.top = view.top + 48 + 12 * b;
  if (b) {
    r.right = view.right;
    r.bottom = view.bottom - 40 - 15;
  } else if (dual && l.layout == 1) {
    r.right = r.left + Scaled(kVideoWidth, l.sx);
    r.bottom = view.bottom - 40;
  } else if (dual) {
    // Side by side, the width is whatever the view leaves, so sx plays no part.
    r.right = view.right - 19;
    r.bottom = r.top + Scaled(kVideoHeight, l.sy);
  } else {
    r.right = r.left + Scaled(kVideoWidth, l.sx);
    r.bottom = r.top + Scaled(kVideoHeight, l.sy);
  }
  return r;
}

RECT CalcVideoRectWithoutView(int fullCx, int fullCy, double sx, double sy, bool dual) {
  return CalcVideoRect(RECT{0, 0, fullCx, fullCy}, VideoLayout{0, 0, sx, sy}, dual);
}

RECT ActivePaneRect(int cx, int cy, const VideoLayout& l) {
  if (l.bigVideo) return RECT{0, 0, cx, cy};
  return RECT{0, 0, Scaled(kVideoWidth, l.sx), Scaled(kVideoHeight, l.sy)};
}

RECT PartnerPaneRect(RECT dual, const VideoLayout& l) {
  // One edge moves and the rest stay: with sy 1.5 the partner starts at 534.
  if (l.layout == 1) dual.top = Scaled(kVideoHeight, l.sy);
  else dual.left = Scaled(kVideoWidth, l.sx);
  return dual;
}

}  // namespace video
