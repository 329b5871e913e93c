// A design's bitmap by name, owned by a bitmap object: how every window takes its skin
// bitmaps from the design's loader.
#pragma once

#include "include/tarvores.h"
#include "platform/framework/gdi.h"

namespace shell {

// Loads `name` through `loader` into `bitmap` (which frees what it held); false, with
// `bitmap` left as it was, without a loader or when the design has no such bitmap.
inline bool LoadSkinBitmap(PFN_LoadTarvoResource loader, CBitmap& bitmap, const char* name) {
  HBITMAP loaded = nullptr;
  if (!loader || !name || !loader(&loaded, name) || !loaded) return false;
  return bitmap.Attach(loaded) != FALSE;
}

}  // namespace shell
