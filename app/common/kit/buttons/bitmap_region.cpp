/*
 * Scans a bitmap row by row and joins each run of pixels unlike the corner into a region.
 */
#include "app/common/kit/buttons/bitmap_region.h"

#include "platform/framework/gdi.h"
#include "platform/gfx/canvas.h"

HRGN RegionWithoutCornerColour(HBITMAP bitmap) {
  const gfx::Canvas* c = gfx::CanvasOf(bitmap);
  if (!c || c->empty()) return nullptr;
  // The top byte is masked off, so it plays no part in comparing colours.
  const auto key = c->at(0, 0) & 0x00FFFFFFu;
  CRgn region;
  region.CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < c->height(); ++y) {
    for (int x = 0; x < c->width();) {
      while (x < c->width() && (c->at(x, y) & 0x00FFFFFFu) == key) ++x;
      const int start = x;
      while (x < c->width() && (c->at(x, y) & 0x00FFFFFFu) != key) ++x;
      if (x > start) {
        CRgn run;
        // For key, key, A, A, key the run is x 2 to 4, right edge excluded.
        run.CreateRectRgn(start, y, x, y + 1);
        region.CombineRgn(region, run, RGN_OR);
      }
    }
  }
  // The caller now owns the region.
  return static_cast<HRGN>(region.Detach());
}
