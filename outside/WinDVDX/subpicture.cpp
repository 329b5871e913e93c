/*
 * Draws a decoded sub-picture over a video frame and converts the disc's colours. Each pixel of
 * the unit is a value from 0 to 3 that picks a colour and opacity from the unit or, inside a
 * button's rectangle, from the highlight, whose colours go through the disc's table and RgbOf.
 */
#include "outside/WinDVDX/subpicture.h"

#include <algorithm>
#include <cstdio>

namespace windvdx {

namespace {
// Adding 0.5 before the cast rounds to nearest, and the clamp keeps the cast in range.
std::uint8_t Clamp(double v) { return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

// Alpha 255 gives rgb alone; 200 over 100 at alpha 51 gives (10200 + 20400) / 255 = 120.
std::uint32_t Blend(std::uint32_t under, std::uint32_t rgb, unsigned alpha) {
  std::uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const std::uint32_t c = (((rgb >> shift) & 0xFF) * alpha + ((under >> shift) & 0xFF) * (255 - alpha)) / 255;
    out |= c << shift;
  }
  return out;
}
}  // namespace

std::uint32_t RgbOf(std::uint32_t ycrcb) {
  // Luma 16 is black, and 235 gives 1.164 * 219 = 254.9, rounded to 255.
  const double y = 1.164 * (double((ycrcb >> 16) & 0xFF) - 16);
  const double cr = double((ycrcb >> 8) & 0xFF) - 128, cb = double(ycrcb & 0xFF) - 128;
  return (std::uint32_t(Clamp(y + 1.596 * cr)) << 16) | (std::uint32_t(Clamp(y - 0.813 * cr - 0.391 * cb)) << 8) |
         Clamp(y + 2.018 * cb);
}

std::string DecoderPalette(const ColourTable& table) {
  std::string out;
  for (std::size_t i = 0; i < table.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", unsigned(RgbOf(table[i])));
    if (i) out += ',';
    out += hex;
  }
  return out;
}

ButtonHighlight HighlightOf(std::uint32_t packed, int left, int top, int right, int bottom) {
  ButtonHighlight h{left, top, right, bottom, {}, {}};
  for (int v = 0; v < 4; ++v) {
    // For value 1 the colour is bits 20 to 23 and the contrast bits 4 to 7.
    h.colour[v] = std::uint8_t((packed >> (16 + 4 * v)) & 0xF);
    h.contrast[v] = std::uint8_t((packed >> (4 * v)) & 0xF);
  }
  return h;
}

void DrawSubPicture(gfx::Canvas& picture, const SubPictureUnit& unit, const ColourTable& table,
                    const ButtonHighlight* highlight) {
  if (unit.width <= 0 || unit.height <= 0 || unit.pixels.size() < std::size_t(unit.width) * unit.height) return;
  for (int row = 0; row < unit.height; ++row) {
    const int y = unit.y + row;
    if (y < 0 || y >= picture.height()) continue;
    for (int col = 0; col < unit.width; ++col) {
      const int x = unit.x + col;
      if (x < 0 || x >= picture.width()) continue;
      const unsigned value = unit.pixels[std::size_t(row) * unit.width + col] & 3;
      std::uint32_t rgb = unit.argb[value] & 0xFFFFFF;
      unsigned alpha = unit.argb[value] >> 24;
      if (highlight && x >= highlight->left && x <= highlight->right && y >= highlight->top && y <= highlight->bottom) {
        rgb = RgbOf(table[highlight->colour[value]]);
        // Contrast 0 to 15 becomes alpha 0 to 255, as 15 * 17 = 255.
        alpha = highlight->contrast[value] * 17u;
      }
      if (alpha) picture.row(y)[x] = Blend(picture.row(y)[x], rgb, alpha);
    }
  }
}

}  // namespace windvdx
