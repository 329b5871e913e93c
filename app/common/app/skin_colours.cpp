/*
 * Starts from default colours and lets the bound skin's functions overwrite them, so callers get
 * usable values with or without a skin.
 */
#include "app/common/app/skin_colours.h"

#include "app/common/app/skin_binding.h"
#include "platform/ui/window.h"

namespace shell {

EpgColours GetEpgColours() {
  EpgColours e;
  if (auto f = BoundSkin().pfnGetTarvoColorForEPG) f(GetDesktopWindow(), &e.c[0], &e.c[1], &e.c[2], &e.c[3], &e.c[4]);
  return e;
}

COLORREF GetBackgroundColour2() {
  COLORREF c = RGB(255, 255, 255);
  // Null for the first colour: only the second is wanted.
  if (auto f = BoundSkin().pfnGetTarvoColorForBackground) f(GetDesktopWindow(), nullptr, &c);
  return c;
}

}  // namespace shell
