// Sub-pictures over the DVD picture: a decoded unit keeps its 2-bit pixels and their four
// colours, the disc's 16-entry colour table (Y, Cr, Cb, as the navigation hands it over)
// gives the colours, and a menu's selected button recolours the pixels inside its area with
// the button's own colours and contrast from the navigation packet's button table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace windvdx {

using ColourTable = std::array<std::uint32_t, 16>;  // 0x00YYCrCb each

// 0x00RRGGBB of a table entry (studio-range BT.601).
std::uint32_t RgbOf(std::uint32_t ycrcb);
// The table as the sub-picture decoder takes it: 16 "rrggbb" separated by commas.
std::string DecoderPalette(const ColourTable& table);

struct SubPictureUnit {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // 0..3, width x height
  std::uint32_t argb[4] = {};        // the unit's own colour of each pixel value
};

// A selected button: its area in the picture and, per pixel value, a colour number of the
// table and a contrast 0..15. From the packed form of the button table (colours in bits
// 16-31, contrasts in bits 0-15, four bits per pixel value from value 0 up).
struct ButtonHighlight {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive, as the disc gives them
  std::uint8_t colour[4] = {}, contrast[4] = {};
};
ButtonHighlight HighlightOf(std::uint32_t packed, int left, int top, int right, int bottom);

// Blends the unit over the picture; pixels inside the highlight (when given) take its colours.
void DrawSubPicture(gfx::Canvas& picture, const SubPictureUnit& unit, const ColourTable& table,
                    const ButtonHighlight* highlight);

}  // namespace windvdx
