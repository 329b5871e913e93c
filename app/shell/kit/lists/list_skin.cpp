/*
 * Asks the bound skin for colours, the scroll style and bitmaps. The skin may lack a function, so
 * each is tested before it is called; the colour getters return false when it is absent or fails,
 * and a caller must check that before using the array.
 */
#include "app/shell/kit/lists/list_skin.h"

#include "app/shell/app/skin_binding.h"
#include "app/shell/app/skin_bitmap.h"

namespace kit {

namespace {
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
  // A skin without this function counts as not flat.
  return s && s->pfnIsFlatScroll && s->pfnIsFlatScroll(GetDesktopWindow());
}

bool LoadSkinBitmap(CBitmap& bitmap, const char* name) {
  // Emptied first, so that a failed load does not leave the earlier picture in place.
  bitmap.DeleteObject();
  const auto* s = Skin();
  return shell::LoadSkinBitmap(s ? s->pfnLoadTarvoResource : nullptr, bitmap, name);
}

SIZE BitmapSize(const CBitmap& bitmap) {
  BITMAP bm{};
  if (!bitmap.GetBitmap(&bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

}  // namespace kit
