// Inside the drawing layer: walking a DC's clip.
#pragma once

#include "platform/gfx/dc.h"

namespace gfx {

// Calls fn(piece) for every piece of `r` (canvas coordinates) inside the DC's clip.
template <class Fn>
void ForClipped(HDC hdc, const RECT& r, Fn fn) {
  if (r.empty()) return;
  for (const RECT& c : hdc->clip().rects()) {
    RECT i = Intersect(c, r);
    if (!i.empty()) fn(i);
  }
}

void FillCanvasRect(HDC hdc, const RECT& logical, Pixel p);

}  // namespace gfx
