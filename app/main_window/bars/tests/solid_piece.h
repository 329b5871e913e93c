// A skin piece for the tests: a bitmap of one colour, as a design's loader hands it out.
#pragma once

#include "platform/gfx/dc.h"

namespace barstest {

inline HBITMAP SolidPiece(int width, int height, COLORREF colour) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace barstest
