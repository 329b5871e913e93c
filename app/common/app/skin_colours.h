// The design's colours read through the bound skin: what the guide, its channel row and the
// content frame paint with. While no skin is bound (a tool, a test) the defaults stand.
#pragma once

#include "platform/base/win_types.h"

namespace shell {

// The five colours of the programme guide (cell, frame, -, hour edge, hour background).
struct EpgColours {
  COLORREF c[5] = {RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255), RGB(128, 128, 128),
                   RGB(255, 255, 255)};
};
EpgColours GetEpgColours();
// The design's second background colour.
COLORREF GetBackgroundColour2();

}  // namespace shell
