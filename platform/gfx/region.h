// A region: a set of pixels held as disjoint rectangles. Clip regions, update regions and
// window shapes are regions.
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace gfx {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) {
    if (!r.empty()) rects_.push_back(r);
  }

  bool empty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  RECT bounds() const;
  bool Contains(POINT p) const;
  bool Intersects(const RECT& r) const;

  void Clear() { rects_.clear(); }
  void Add(const RECT& r);  // union
  void Subtract(const RECT& r);
  void Add(const Region& o);
  void Subtract(const Region& o);
  void Intersect(const RECT& r);
  void Intersect(const Region& o);
  void Xor(const Region& o);
  void Offset(int dx, int dy);
  bool operator==(const Region& o) const;  // same pixels

  // Region of the pixels of a row-major mask whose predicate holds, as row runs merged
  // into rectangles (used for shapes made from a colour key).
  template <class Pred>
  static Region FromMask(int width, int height, Pred inside) {
    Region r;
    for (int y = 0; y < height; ++y) {
      int x = 0;
      while (x < width) {
        while (x < width && !inside(x, y)) ++x;
        int start = x;
        while (x < width && inside(x, y)) ++x;
        if (x > start) r.AppendRun(start, x, y);
      }
    }
    return r;
  }

 private:
  void AppendRun(int left, int right, int y);  // run on row y below all existing rects
  std::vector<RECT> rects_;
};

}  // namespace gfx
