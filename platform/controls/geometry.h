// Small rectangle helpers shared by the controls and the framework.
#pragma once

#include <algorithm>

#include "platform/base/win_types.h"

namespace ctl {

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }
inline bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline RECT Inflated(RECT r, int dx, int dy) { return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}; }
inline RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Column and header item widths, and the places summed from them, stay far inside int: a
// width of 0x7FFFFFFF read from damaged settings, or very many columns, never overflow a sum.
inline constexpr int kMaxItemWidth = 1 << 16;
inline constexpr int kMaxExtent = 1 << 24;
inline int ClampItemWidth(int width) { return std::clamp(width, 0, kMaxItemWidth); }
// `x` moved right by `width`, going no further than kMaxExtent.
inline int Advance(int x, int width) {
  return int(std::min(static_cast<long long>(x) + width, static_cast<long long>(kMaxExtent)));
}

}  // namespace ctl
