#include "app/screens/guide/views/guide_skin.h"

#include "app/common/app/skin_bitmap.h"
#include "platform/ui/window.h"

namespace guideview {

const shell::SkinFunctions& Skin() { return shell::BoundSkin(); }

EpgColours GetEpgColours() {
  EpgColours e;
  if (auto f = Skin().pfnGetTarvoColorForEPG) f(GetDesktopWindow(), &e.c[0], &e.c[1], &e.c[2], &e.c[3], &e.c[4]);
  return e;
}

COLORREF GetBackgroundColour2() {
  COLORREF c = RGB(255, 255, 255);
  if (auto f = Skin().pfnGetTarvoColorForBackground) f(GetDesktopWindow(), nullptr, &c);
  return c;
}

bool LoadSkinBitmap(CBitmap& bitmap, const std::string& name) {
  return shell::LoadSkinBitmap(Skin().pfnLoadTarvoResource, bitmap, name.c_str());
}

}  // namespace guideview
