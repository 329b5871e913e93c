/*
 * Measures skin bitmaps and copies them to a DC; an empty bitmap measures {0, 0} and BlitBitmap
 * then skips it, so DrawVideoArea leaves plain black where a corner has no image.
 */
#include "app/screens/video/pane/pane_bitmaps.h"

namespace video {

SIZE BitmapSize(const CBitmap& b) {
  BITMAP bm{};
  if (!b.GetSafeHandle() || !b.GetBitmap(&bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

void BlitBitmap(CDC* dc, CDC* mem, const CBitmap& b, int x, int y) {
  const SIZE s = BitmapSize(b);
  if (s.cx <= 0) return;
  CSelectGuard use(*mem, b.GetSafeHandle());
  dc->BitBlt(x, y, s.cx, s.cy, mem, 0, 0, SRCCOPY);
}

void DrawVideoArea(CDC* dc, CDC* mem, const CBitmap (&corners)[4], const RECT& area) {
  dc->FillSolidRect(area, RGB(0, 0, 0));
  // The top left corner needs no size; the others step back from `right` or `bottom` by their own.
  const SIZE tr = BitmapSize(corners[1]), bl = BitmapSize(corners[2]), br = BitmapSize(corners[3]);
  BlitBitmap(dc, mem, corners[0], area.left, area.top);
  BlitBitmap(dc, mem, corners[1], area.right - tr.cx, area.top);
  BlitBitmap(dc, mem, corners[2], area.left, area.bottom - bl.cy);
  BlitBitmap(dc, mem, corners[3], area.right - br.cx, area.bottom - br.cy);
}

}  // namespace video
