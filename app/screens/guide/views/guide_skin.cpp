/*
 * Passes skin requests on to the shared shell binding, using the loader of the skin bound at the
 * time.
 */
#include "app/screens/guide/views/guide_skin.h"

#include "app/common/app/skin_bitmap.h"

namespace guideview {

const shell::SkinFunctions& Skin() { return shell::BoundSkin(); }

bool LoadSkinBitmap(CBitmap& bitmap, const std::string& name) {
  return shell::LoadSkinBitmap(Skin().pfnLoadTarvoResource, bitmap, name.c_str());
}

}  // namespace guideview
