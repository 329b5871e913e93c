// The guide's windows draw through the skin the program has bound; while none is bound
// (a tool, a test) every skin call answers nothing.
#pragma once

#include <string>

#include "app/common/app/skin_binding.h"
#include "platform/framework/gdi.h"

namespace guideview {

const shell::SkinFunctions& Skin();

// The five colours of the programme guide (cell, frame, -, hour edge, hour background).
struct EpgColours {
  COLORREF c[5] = {RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255), RGB(128, 128, 128),
                   RGB(255, 255, 255)};
};
EpgColours GetEpgColours();
COLORREF GetBackgroundColour2();

// A skin bitmap by name into an empty bitmap object; false when the design has none.
bool LoadSkinBitmap(CBitmap& bitmap, const std::string& name);

}  // namespace guideview
