/*
 * Works out the strip's shadow colour, still rectangle and band positions in integers, with no
 * state kept between calls. The band functions that name a tile reduce the pixel offset with Wrap,
 * then divide by the cell width, leaving early on a total of 0 so nothing divides by it. GrabDue
 * takes the offset unwrapped, so a negative one is never due.
 */
#include "app/screens/video/strip/strip_logic.h"

#include <algorithm>
#include <cstdint>

namespace strip {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = std::int64_t(a) * b;
  const bool negative = (p < 0) != (c < 0);
  // Rounding works on magnitudes, so adding half the divisor moves halves away from zero: 240 * 90
  // / 320 is (21600 + 160) / 320 = 68.
  const std::int64_t n = p < 0 ? -p : p, d = c < 0 ? -std::int64_t(c) : c;
  const std::int64_t q = (n + d / 2) / d;
  return int(negative ? -q : q);
}

namespace {

// Luma of a colour, rounded to a whole level.
int Luma(std::int64_t r, std::int64_t g, std::int64_t b) {
  // The weights add up to 1 << 22, so a grey keeps its level exactly.
  return int((b * 478151 + r * 1254097 + g * 2462056 + 0x200000) >> 22);
}
int Clamp(std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, 255)); }

}  // namespace

// The colour differences keep their 22 fractional bits until the end: cut to whole levels
// (and the luma cut down) the result fell up to four levels short of the blend.
COLORREF BlendShadowColor(COLORREF text, COLORREF background) {
  const std::int64_t r = GetRValue(text), g = GetGValue(text), b = GetBValue(text);
  const std::int64_t y =
      (Luma(r, g, b) + Luma(GetRValue(background), GetGValue(background), GetBValue(background))) >> 1;
  // The weights cancel for grey text: both differences are 0 and only the mean luma is left.
  const std::int64_t cb = (b << 21) - g * 1389422 - r * 707730;  // 22-bit fraction
  const std::int64_t cr = (r << 21) - b * 341049 - g * 1756103;
  constexpr std::int64_t kHalf = std::int64_t(1) << 43;
  // The factor brings 22 more fractional bits, hence the shift by 44.
  const std::int64_t blue = y + ((cb * 7432307 + kHalf) >> 44);
  const std::int64_t green = y - ((cr * 2995305 + cb * 1443412 + kHalf) >> 44);
  const std::int64_t red = y + ((cr * 5880414 + kHalf) >> 44);
  return RGB(BYTE(Clamp(red)), BYTE(Clamp(green)), BYTE(Clamp(blue)));
}

RECT FitStill(int w0, int h0, int x, int y, int w, int h) {
  if (w0 <= 0 || h0 <= 0) return RECT{x, y, x, y};
  int cx = w0, cy = h0;
  if (cx > w) {
    cy = MulDiv(h0, w, w0);
    cx = w;
  }
  if (cy > h) {
    // Starts from the width already shrunk: 240 x 320 in 90 x 90 becomes 90 x 120, then 68 x 90.
    cx = MulDiv(cx, h, cy);
    cy = h;
  }
  const int left = x + (w - cx) / 2, top = y + (h - cy) / 2;
  return RECT{left, top, left + cx, top + cy};
}

int Wrap(const Band& band, int offset) {
  const int total = band.Total();
  if (total <= 0) return 0;
  offset %= total;
  return offset < 0 ? offset + total : offset;
}

int TickOffset(const Band& band, int offset) { return Wrap(band, offset + 1); }

bool GrabDue(const Band& band, int offset) { return band.Total() > 0 && offset % band.Cell() == band.unit; }

int NextGrabBase(const Band& band, int offset) {
  if (band.Total() <= 0) return 0;
  return (Wrap(band, offset) / band.Cell() + 1) % band.count;
}

int PreviewTileAt(const Band& band, int offset, int width) {
  if (band.Total() <= 0) return 0;
  return (Wrap(band, offset) / band.Cell() + std::max(width, 0) / band.Cell()) % band.count;
}

int ClickedTile(const Band& band, int offset, int x) {
  if (band.Total() <= 0) return -1;
  const int pos = Wrap(band, x + offset);
  // The pixel at exactly one unit still belongs to the left third: with unit 96, 96 gives -1 and
  // 97 the tile.
  if (pos % band.Cell() <= band.unit) return -1;
  return pos / band.Cell();
}

}  // namespace strip
