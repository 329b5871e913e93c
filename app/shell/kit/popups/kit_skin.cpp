/*
 * Keeps the current skin behind a pointer that is never null; a bound skin is not copied and must
 * outlive its use here.
 */
#include "app/shell/kit/popups/kit_skin.h"

namespace kit {

namespace {
const shell::SkinFunctions kNone;
const shell::SkinFunctions* gSkin = &kNone;
}  // namespace

const shell::SkinFunctions& Skin() { return *gSkin; }

void BindSkin(const shell::SkinFunctions* skin) { gSkin = skin ? skin : &kNone; }

}  // namespace kit
