/*
 * Turns a colour DIB, and a mask DIB when there is one, into one canvas. Each DIB passes through a
 * temporary bitmap object, whose pixels are taken out before it is deleted. An empty canvas stands
 * for failure throughout, so an unreadable mask ends in the size check.
 */
#include "platform/resources/masked_pixels.h"

#include "platform/gfx/dc.h"
#include "platform/resources/bmp_file.h"

namespace plat::res {

namespace {

gfx::Canvas Decode(const BYTE* dib, std::size_t size) {
  gfx::Canvas out;
  if (HBITMAP b = BitmapFromPackedDib(dib, size)) {
    out = *gfx::CanvasOf(b);
    DeleteObject(b);
  }
  return out;
}

}  // namespace

gfx::Canvas MaskedPixels(const BYTE* dib, std::size_t size, const BYTE* maskDib, std::size_t maskSize) {
  gfx::Canvas px = Decode(dib, size);
  if (px.empty()) return px;
  if (maskDib) {
    gfx::Canvas mask = Decode(maskDib, maskSize);
    if (mask.width() != px.width() || mask.height() != px.height()) return {};
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) {
        bool through = (mask.at(x, y) & 0xFFFFFF) != 0;
        px.row(y)[x] = through ? 0 : (px.at(x, y) | 0xFF000000u);
      }
    return px;
  }
  bool anyAlpha = false;
  for (int y = 0; y < px.height() && !anyAlpha; ++y)
    for (int x = 0; x < px.width(); ++x) anyAlpha |= (px.at(x, y) >> 24) != 0;
  // One pixel with alpha keeps all alphas as they are; otherwise 0x00102030 becomes 0xFF102030.
  if (!anyAlpha)
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) px.row(y)[x] |= 0xFF000000u;
  return px;
}

}  // namespace plat::res
