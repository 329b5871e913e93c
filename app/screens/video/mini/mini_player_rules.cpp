#include "app/screens/video/mini/mini_player_rules.h"

#include <algorithm>

namespace video::mini {
namespace {
constexpr int kHtLeft = 10, kHtRight = 11, kHtTop = 12, kHtTopLeft = 13, kHtTopRight = 14, kHtBottom = 15,
              kHtBottomLeft = 16, kHtBottomRight = 17;
void Shift(RECT& r, int dx, int dy) { r.left += dx, r.right += dx, r.top += dy, r.bottom += dy; }
enum Edge { kLeft = 1, kRight, kTop, kTopLeft, kTopRight, kBottom, kBottomLeft, kBottomRight };
}  // namespace

double AspectRatio(int screenMode) { return screenMode == 2 ? 0.5625 : 0.75; }

RECT SizeByEdge(RECT r, int edge, double ratio, const Frame& frame, bool controlPanel) {
  const int p = controlPanel ? 16 : 0;
  const int b = frame.extraWidth + 20, a = frame.extraHeight + 44 + p;
  int w = (r.right - r.left) - b, m = (r.bottom - r.top) - a;
  const int l = int(w * ratio), k = int(m / ratio);
  switch (edge) {
    case kLeft:
    case kRight: m = l; break;
    case kTop:
    case kBottom: w = k; break;
    default:
      if (m < l) m = l;
      else if (w < k) w = k;
      break;
  }
  const int width = w + b, height = m + a;
  const bool movesLeft = edge == kLeft || edge == kBottomLeft || edge == kTopLeft;
  const bool movesTop = edge == kTop || edge == kTopRight || edge == kTopLeft;
  if (movesLeft) r.left = r.right - width;
  else r.right = r.left + width;
  if (movesTop) r.top = r.bottom - height;
  else r.bottom = r.top + height;
  if (const int least = frame.sizingWidth + 10; r.right < least) Shift(r, least - r.right, 0);
  if (const int least = -(frame.captionHeight - 2); r.top < least) Shift(r, 0, least - r.top);
  return r;
}

Limits SizeLimits(int fx, int fy, int sx, int sy, double ratio, bool controlPanel, bool docked) {
  const int less = controlPanel ? 0 : 16;
  Limits l{};
  l.minWidth = 2 * fx + 148;
  l.minHeight = 2 * fy + 60 + int(128 * ratio) - less;
  const int g = std::min(sx - 20, int((sy - 60) / ratio)) + 2 * fx + 20;
  if (docked) {
    l.maxWidth = std::min(sx / 2, g);
    l.maxHeight = sy;
  } else {
    l.maxWidth = g;
    l.maxHeight = 2 * fy + std::min(sy - 60, int((sx - 20) * ratio)) + 60 - less;
  }
  return l;
}

int HitZone(POINT p, int cx, int cy, int c, int f) {
  const bool left = p.x < c, right = p.x >= cx - c, top = p.y < c, bottom = p.y >= cy - c;
  if (top && left) return kHtTopLeft;
  if (top && right) return kHtTopRight;
  if (bottom && left) return kHtBottomLeft;
  if (bottom && right) return kHtBottomRight;
  if (p.x < f) return kHtLeft;
  if (p.x >= cx - f) return kHtRight;
  if (p.y < f) return kHtTop;
  if (p.y >= cy - f) return kHtBottom;
  return 0;
}

RECT PullOnScreen(RECT r, int sx, int sy, int f) {
  if (r.right > sx + f) Shift(r, sx + f - r.right, 0);
  if (r.bottom > sy + f) Shift(r, 0, sy + f - r.bottom);
  if (r.left < -f) Shift(r, -f - r.left, 0);
  if (r.top < -f) Shift(r, 0, -f - r.top);
  return r;
}

}  // namespace video::mini
