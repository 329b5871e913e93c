// The guide's windows draw through the skin the program has bound; while none is bound
// (a tool, a test) every skin call answers nothing.
#pragma once

#include <string>

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_colours.h"
#include "platform/framework/gdi.h"

namespace guideview {

const shell::SkinFunctions& Skin();

// The design's colours (the common floor reads them for every screen).
using shell::EpgColours;
using shell::GetBackgroundColour2;
using shell::GetEpgColours;

// A skin bitmap by name into an empty bitmap object; false when the design has none.
bool LoadSkinBitmap(CBitmap& bitmap, const std::string& name);

}  // namespace guideview
