/*
 * Reads colours and sizes out of skin bitmaps and gives every band its geometry and a plain white
 * drawing.
 */
#include "app/screens/library/home/panel/fen_panel.h"

#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

COLORREF SkinPixel(HBITMAP bitmap, int x, int y, COLORREF otherwise) {
  if (!bitmap) return otherwise;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CSelectGuard use(mem, bitmap);
  const COLORREF c = ::GetPixel(mem, x, y);
  // GetPixel answers CLR_INVALID for a point outside the bitmap, so a skin smaller than expected
  // still yields the caller's colour.
  return c == CLR_INVALID ? otherwise : c;
}

SIZE SkinSize(HBITMAP bitmap) {
  BITMAP b{};
  if (!bitmap || !::GetObject(bitmap, sizeof b, &b)) return SIZE{0, 0};
  return SIZE{b.bmWidth, b.bmHeight};
}

void CFenPanel::SetGeometry(int width, int height, const FenSkinSet* skin) {
  m_Width = width;
  m_Height = height;
  m_pSkin = skin;
}

void CFenPanel::Draw(CDC* dc, int x, int y) {
  if (dc) dc->FillSolidRect(RECT{x, y, x + m_Width, y + m_Height}, RGB(255, 255, 255));
}
