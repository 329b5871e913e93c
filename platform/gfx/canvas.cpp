/*
 * Sizes and fills the pixel buffer and does the rectangle arithmetic that clipping rests on. Both
 * ways of resizing turn negative sizes into 0 and drop the old picture.
 */
#include "platform/gfx/canvas.h"

#include <algorithm>

namespace gfx {

void Canvas::Resize(int width, int height, Pixel fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(std::size_t(width_) * height_, fill);
}

void Canvas::ResizeForOverwrite(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.clear();  // a larger size is then allocated without copying the old pixels
  pixels_.resize(std::size_t(width_) * height_);
}

void Canvas::Fill(const RECT& r, Pixel p) {
  RECT c = Intersect(r, bounds());
  for (int y = c.top; y < c.bottom; ++y) std::fill(row(y) + c.left, row(y) + c.right, p);
}

// Without overlap the result is all zeros, not an inverted rectangle: spans 0-10 and 20-30 would
// give left 20, right 10.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.empty()) return {};
  return r;
}

RECT Offset(const RECT& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace gfx
