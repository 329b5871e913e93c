// A memory DC over a small white bitmap, for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include "platform/gfx/dc.h"

namespace gfx::testing {

class Surface {
 public:
  Surface(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bmp);
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(fill);
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
  void Fill(RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  // "#" for pixels of colour `c`, "." for others, one string per row: easy to read in a
  // failing test.
  std::string Picture(COLORREF c, RECT r) const {
    std::string s;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s += at(x, y) == c ? '#' : '.';
      s += '\n';
    }
    return s;
  }

  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace gfx::testing
