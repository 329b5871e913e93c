// Raster operations, stretching, colour-key and alpha blits, and DIB drawing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/clip.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/resample.h"

namespace gfx {

namespace {

// Applies a ternary raster operation bitwise: bit (P<<2 | S<<1 | D) of the code gives
// the result for that combination of pattern, source and destination bits.
Pixel Rop3(BYTE code, Pixel p, Pixel s, Pixel d) {
  Pixel out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code >> i & 1)) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out;
}

bool UsesSource(BYTE code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Clips a blit to the source canvas: the destination rectangle shrinks with it.
bool ClipToSource(const Canvas& src, RECT& dst, int& srcX, int& srcY) {
  int dx0 = std::max(0, -srcX), dy0 = std::max(0, -srcY);
  dst.left += dx0, dst.top += dy0, srcX += dx0, srcY += dy0;
  dst.right = std::min<LONG>(dst.right, dst.left + (src.width() - srcX));
  dst.bottom = std::min<LONG>(dst.bottom, dst.top + (src.height() - srcY));
  return !dst.empty();
}

// Blits a whole canvas `src` (already at the destination size) to the DC with a ROP.
void BlitCanvas(HDC dst, int x, int y, const Canvas& src, int sx, int sy, int w, int h, DWORD rop) {
  RECT d = dst->ToCanvas(RECT{x, y, x + w, y + h});
  int srcX = sx, srcY = sy;
  if (!ClipToSource(src, d, srcX, srcY)) return;
  BYTE code = BYTE(rop >> 16);
  Pixel pat = PixelFromColor(dst->state().brush->color);
  Canvas* t = dst->target();
  ForClipped(dst, d, [&](const RECT& i) {
    for (int row = i.top; row < i.bottom; ++row) {
      const Pixel* s = src.row(srcY + row - d.top) + srcX + (i.left - d.left);
      Pixel* o = t->row(row) + i.left;
      int n = i.right - i.left;
      if (rop == SRCCOPY) {
        std::memcpy(o, s, std::size_t(n) * sizeof(Pixel));
      } else {
        for (int k = 0; k < n; ++k) o[k] = Rop3(code, pat, s[k], o[k]) | 0xFF000000u;
      }
    }
  });
}

// Stretches the area (sx, sy, sw, sh) of `src` onto w x h of the DC at (x, y) with a ROP, a
// band of rows at a time: a picture stretched to a large window (the video window, ten times
// a second) needs no canvas of the whole stretched size. Only the part inside the DC's clip
// is worked out (a window repainting the area where its picture changed stretches that
// area). The pixels are those of one pass.
void StretchCanvas(HDC dst, int x, int y, int w, int h, const Canvas& src, int sx, int sy, int sw, int sh, bool smooth,
                   DWORD rop) {
  constexpr int kBandRows = 64;
  const RECT whole = dst->ToCanvas(RECT{x, y, x + w, y + h});
  const RECT shown = Intersect(dst->clip().bounds(), whole);
  if (shown.empty()) return;
  const int x0 = shown.left - whole.left, x1 = shown.right - whole.left;
  Resampler stretch(src, sx, sy, sw, sh, w, h, smooth, x0, x1);
  Canvas band;
  for (int y0 = shown.top - whole.top; y0 < shown.bottom - whole.top; y0 += kBandRows) {
    const int y1 = std::min<int>(shown.bottom - whole.top, y0 + kBandRows);
    stretch.Rows(y0, y1, band);
    BlitCanvas(dst, x + x0, y + y0, band, 0, 0, x1 - x0, y1 - y0, rop);
  }
}

bool ValidSource(HDC src) { return src && src->target() && !src->target()->empty(); }

}  // namespace
}  // namespace gfx

using gfx::Canvas;
using gfx::Pixel;

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  if (!dst || w <= 0 || h <= 0) return FALSE;
  BYTE code = BYTE(rop >> 16);
  if (!gfx::UsesSource(code)) return PatBlt(dst, x, y, w, h, rop);
  if (!gfx::ValidSource(src)) return FALSE;
  POINT s = src->ToCanvas(POINT{sx, sy});
  // The source's own clip does not limit a blit; its canvas does.
  gfx::BlitCanvas(dst, x, y, *src->target(), s.x, s.y, w, h, rop);
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  if (!hdc) return FALSE;
  BYTE code = BYTE(rop >> 16);
  Pixel pat = gfx::PixelFromColor(hdc->state().brush->color);
  Canvas* t = hdc->target();
  gfx::ForClipped(hdc, hdc->ToCanvas(RECT{x, y, x + w, y + h}), [&](const RECT& i) {
    for (int row = i.top; row < i.bottom; ++row)
      for (int k = i.left; k < i.right; ++k) {
        Pixel& o = t->row(row)[k];
        o = gfx::Rop3(code, pat, 0, o) | 0xFF000000u;
      }
  });
  return TRUE;
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (!dst || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !gfx::ValidSource(src)) return FALSE;
  if (w == sw && h == sh) return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
  POINT s = src->ToCanvas(POINT{sx, sy});
  const bool smooth = dst->state().stretchMode == HALFTONE;
  if (src->target() == dst->target()) {
    // Within one canvas the later bands would read what the earlier ones wrote.
    gfx::BlitCanvas(dst, x, y, gfx::Resample(*src->target(), s.x, s.y, sw, sh, w, h, smooth), 0, 0, w, h, rop);
  } else {
    gfx::StretchCanvas(dst, x, y, w, h, *src->target(), s.x, s.y, sw, sh, smooth, rop);
  }
  return TRUE;
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  if (!dst || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !gfx::ValidSource(src)) return FALSE;
  POINT s = src->ToCanvas(POINT{sx, sy});
  Canvas c = gfx::Resample(*src->target(), s.x, s.y, sw, sh, w, h, false);
  Pixel k = gfx::PixelFromColor(key) & 0xFFFFFF;
  RECT d = dst->ToCanvas(RECT{x, y, x + w, y + h});
  Canvas* t = dst->target();
  gfx::ForClipped(dst, d, [&](const RECT& i) {
    for (int row = i.top; row < i.bottom; ++row) {
      const Pixel* sp = c.row(row - d.top) + (i.left - d.left);
      Pixel* o = t->row(row) + i.left;
      for (int n = 0; n < i.right - i.left; ++n)
        if ((sp[n] & 0xFFFFFF) != k) o[n] = sp[n] | 0xFF000000u;
    }
  });
  return TRUE;
}

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend) {
  if (!dst || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !gfx::ValidSource(src)) return FALSE;
  POINT s = src->ToCanvas(POINT{sx, sy});
  Canvas c = gfx::Resample(*src->target(), s.x, s.y, sw, sh, w, h, false);
  RECT d = dst->ToCanvas(RECT{x, y, x + w, y + h});
  Canvas* t = dst->target();
  unsigned sca = blend.SourceConstantAlpha;
  bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  gfx::ForClipped(dst, d, [&](const RECT& i) {
    for (int row = i.top; row < i.bottom; ++row) {
      const Pixel* sp = c.row(row - d.top) + (i.left - d.left);
      Pixel* o = t->row(row) + i.left;
      for (int n = 0; n < i.right - i.left; ++n) {
        Pixel sPix = sp[n], dPix = o[n];
        // Source channels are premultiplied when the format says so, else scaled here.
        unsigned a = perPixel ? (sPix >> 24) * sca / 255 : sca;
        Pixel out = 0;
        for (int ch = 0; ch < 4; ++ch) {
          unsigned sc = (sPix >> (8 * ch)) & 0xFF, dc = (dPix >> (8 * ch)) & 0xFF;
          if (ch == 3 && !perPixel) sc = 255;
          unsigned v = (sc * sca + 127) / 255 + (dc * (255 - a) + 127) / 255;
          out |= Pixel(std::min(v, 255u)) << (8 * ch);
        }
        o[n] = out;
      }
    }
  });
  return TRUE;
}

// --- DIBs -------------------------------------------------------------------------------------

static bool DecodeForDraw(const void* bits, const BITMAPINFO* bmi, Canvas& c, gfx::DibFormat& fmt) {
  if (!bits || !bmi || !gfx::ReadDibFormat(bmi, fmt)) return false;
  gfx::DecodeDib(fmt, bits, c);
  return true;
}

// Source y of a DIB rectangle, turned into a top-down row.
static int TopDownY(const gfx::DibFormat& fmt, int sy, int sh) { return fmt.bottomUp ? fmt.height - sy - sh : sy; }

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT) {
  Canvas c;
  gfx::DibFormat fmt;
  if (!hdc || !DecodeForDraw(bits, bmi, c, fmt)) return 0;
  // Band drawing (startScan > 0) is not used by this system; whole images only.
  if (startScan != 0) return 0;
  lines = std::min<UINT>(lines, UINT(fmt.height));
  int top = TopDownY(fmt, sy, int(h));
  gfx::BlitCanvas(hdc, x, y, c, sx, top, int(w), int(h), SRCCOPY);
  return int(lines);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bmi, UINT, DWORD rop) {
  Canvas c;
  gfx::DibFormat fmt;
  if (!hdc || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !DecodeForDraw(bits, bmi, c, fmt)) return 0;
  int top = TopDownY(fmt, sy, sh);
  if (w == sw && h == sh) {
    gfx::BlitCanvas(hdc, x, y, c, sx, top, w, h, rop);
  } else {
    gfx::StretchCanvas(hdc, x, y, w, h, c, sx, top, sw, sh, hdc->state().stretchMode == HALFTONE, rop);
  }
  return fmt.height;
}

int SetDIBits(HDC, HBITMAP bmp, UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT) {
  Canvas c;
  gfx::DibFormat fmt;
  Canvas* target = gfx::CanvasOf(bmp);
  if (!target || startScan != 0 || !DecodeForDraw(bits, bmi, c, fmt)) return 0;
  Canvas& dst = *target;
  int n = std::min({int(lines), fmt.height, dst.height()});
  int w = std::min(fmt.width, dst.width());
  for (int y = 0; y < n; ++y) std::memcpy(dst.row(y), c.row(y), std::size_t(w) * sizeof(Pixel));
  return n;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT, void** bits, void*, DWORD) {
  gfx::DibFormat fmt;
  if (!bmi || !gfx::ReadDibFormat(bmi, fmt) || fmt.bitCount != 32 || fmt.bottomUp) return nullptr;
  HBITMAP b = CreateBitmap(fmt.width, fmt.height);
  if (bits) *bits = b->canvas.data();
  return b;
}
