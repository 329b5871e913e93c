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

}  // namespace video
