// The skin the window kit draws with: another name of shell::BoundSkin(). The application
// binds its own skin at its start (the functions follow each design change, as the binding is
// kept, not copied); tests bind their own. Unbound, every function is null and the kit windows
// draw without the skin.
#pragma once

#include "app/common/app/skin_binding.h"

namespace kit {

const shell::SkinFunctions& Skin();
void BindSkin(const shell::SkinFunctions* skin);

}  // namespace kit
