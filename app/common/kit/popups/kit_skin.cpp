#include "app/common/kit/popups/kit_skin.h"

namespace kit {

// One binding for the whole kit: the skin buttons read the same.
const shell::SkinFunctions& Skin() { return shell::BoundSkin(); }

void BindSkin(const shell::SkinFunctions* skin) { shell::SetBoundSkin(skin); }

}  // namespace kit
