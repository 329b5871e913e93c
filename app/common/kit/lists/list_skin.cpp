/*
 * Asks the bound design for list colours, the scroll bar style and bitmaps, and draws the heading
 * of a list window. The colour and flag queries answer false when the design lacks the function,
 * so callers fill in their defaults before the call.
 */
#include "app/common/kit/lists/list_skin.h"

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/common/dib/dib.h"

namespace kit {

namespace {
// Asked anew on each call, so nothing here holds on to an earlier binding.
const shell::SkinFunctions* Skin() { return &shell::BoundSkin(); }
}  // namespace

bool GetListColors(COLORREF (&c)[5]) {
  const auto* s = Skin();
  return s && s->pfnGetTarvoColorForList &&
         s->pfnGetTarvoColorForList(GetDesktopWindow(), &c[0], &c[1], &c[2], &c[3], &c[4]);
}

bool GetBackgroundColors(COLORREF (&c)[2]) {
  const auto* s = Skin();
  return s && s->pfnGetTarvoColorForBackground && s->pfnGetTarvoColorForBackground(GetDesktopWindow(), &c[0], &c[1]);
}

bool GetEpgColors(COLORREF (&c)[5]) {
  const auto* s = Skin();
  return s && s->pfnGetTarvoColorForEPG &&
         s->pfnGetTarvoColorForEPG(GetDesktopWindow(), &c[0], &c[1], &c[2], &c[3], &c[4]);
}

bool IsFlatScroll() {
  const auto* s = Skin();
  return s && s->pfnIsFlatScroll && s->pfnIsFlatScroll(GetDesktopWindow());
}

bool LoadSkinBitmap(CBitmap& bitmap, const char* name) {
  // The old bitmap goes first, so a failed load does not leave the former picture behind.
  bitmap.DeleteObject();
  const auto* s = Skin();
  return shell::LoadSkinBitmap(s ? s->pfnLoadTarvoResource : nullptr, bitmap, name);
}

SIZE BitmapSize(const CBitmap& bitmap) {
  BITMAP bm{};
  if (!bitmap.GetBitmap(&bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

void DrawListHeading(CDC& dc, const char* name, COLORREF line, int width) {
  CDib heading;
  if (heading.LoadByName(name)) {
    const SIZE s = heading.GetSize();
    heading.Draw(dc, RECT{12, 5, 12 + s.cx, 5 + s.cy});
  }
  // The line is drawn even when the image is missing; with a width of 300 it runs from (0, 24) to
  // (296, 24).
  CPen pen;
  pen.CreatePen(PS_SOLID, 2, line);
  CSelectGuard guard(dc, pen);
  dc.MoveTo(0, 24);
  dc.LineTo(width - 4, 24);
}

}  // namespace kit
