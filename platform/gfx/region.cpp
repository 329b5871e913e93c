/*
 * Does set arithmetic on pixels by cutting rectangles. SubtractRect is the base: Add uses it to
 * store only the pieces not yet covered, and Xor and the comparison rely on the resulting lack of
 * overlap. Right and bottom edges are exclusive.
 */
#include "platform/gfx/region.h"

#include <algorithm>

#include "platform/gfx/canvas.h"

namespace gfx {

RECT Region::bounds() const {
  if (rects_.empty()) return {};
  // Starting from a real rectangle keeps the origin out of the bounds.
  RECT b = rects_[0];
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(POINT p) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return r.contains(p); });
}

bool Region::Intersects(const RECT& r) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& x) { return !gfx::Intersect(x, r).empty(); });
}

// Appends the parts of `a` outside `b`: at most four rectangles.
static void SubtractRect(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  RECT i = gfx::Intersect(a, b);
  if (i.empty()) {
    out.push_back(a);
    return;
  }
  // The bands above and below take the full width, the side pieces only the height of the overlap,
  // so no two share a pixel. Cutting {1,1,2,2} out of {0,0,4,4} gives {0,0,4,1}, {0,2,4,4},
  // {0,1,1,2} and {2,1,4,2}: 15 pixels.
  if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

void Region::Subtract(const RECT& r) {
  if (r.empty()) return;
  std::vector<RECT> out;
  out.reserve(rects_.size() + 4);
  for (const RECT& a : rects_) SubtractRect(a, r, out);
  rects_.swap(out);
}

void Region::Add(const RECT& r) {
  if (r.empty()) return;
  // Keep the rectangles disjoint: add only the parts of r not covered yet.
  std::vector<RECT> pieces{r};
  for (const RECT& a : rects_) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) SubtractRect(p, a, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region& o) {
  for (const RECT& r : o.rects_) Add(r);
}

void Region::Subtract(const Region& o) {
  for (const RECT& r : o.rects_) Subtract(r);
}

void Region::Intersect(const RECT& r) {
  std::vector<RECT> out;
  for (const RECT& a : rects_) {
    RECT i = gfx::Intersect(a, r);
    if (!i.empty()) out.push_back(i);
  }
  rects_.swap(out);
}

void Region::Intersect(const Region& o) {
  std::vector<RECT> out;
  for (const RECT& a : rects_)
    for (const RECT& b : o.rects_) {
      RECT i = gfx::Intersect(a, b);
      if (!i.empty()) out.push_back(i);
    }
  rects_.swap(out);  // pieces of disjoint sets stay disjoint
}

void Region::Xor(const Region& o) {
  // Works on copies because the second subtraction still needs this region unchanged. The two
  // differences cannot overlap, so they are joined without Add.
  Region a = *this;
  a.Subtract(o);
  Region b = o;
  b.Subtract(*this);
  a.rects_.insert(a.rects_.end(), b.rects_.begin(), b.rects_.end());
  *this = std::move(a);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = gfx::Offset(r, dx, dy);
}

static long Area(const std::vector<RECT>& rs) {
  long a = 0;
  for (const RECT& r : rs) a += long(r.width()) * r.height();
  return a;
}

bool Region::operator==(const Region& o) const {
  // Equal sets can be cut into different rectangles, so pixels are counted: {0,0,2,1} and its two
  // halves each have area 2, with 2 in common.
  Region both = *this;
  both.Intersect(o);
  long common = Area(both.rects_);
  return common == Area(rects_) && common == Area(o.rects_);
}

// Relies on rows coming top down: the backward search ends at the first rectangle whose bottom
// lies above y. Runs 2 to 5 on rows 0 and 1 become {2,0,5,2}.
void Region::AppendRun(int left, int right, int y) {
  // Grow the rectangle ending on the row above with the same span, if there is one.
  for (auto it = rects_.rbegin(); it != rects_.rend() && it->bottom >= y; ++it) {
    if (it->bottom == y && it->left == left && it->right == right) {
      it->bottom = y + 1;
      return;
    }
  }
  rects_.push_back({left, y, right, y + 1});
}

}  // namespace gfx
