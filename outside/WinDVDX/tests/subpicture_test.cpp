// Sub-pictures over the picture: the disc's colour table gives the colours, and the selected
// button's area takes the button table's colours and contrast.
#include <gtest/gtest.h>

#include "outside/WinDVDX/subpicture.h"

namespace {

using windvdx::ColourTable;

TEST(SubPicture, TheDiscsColourTableInRgb) {
  EXPECT_EQ(windvdx::RgbOf(0xEB8080), 0xFFFFFFu);  // white
  EXPECT_EQ(windvdx::RgbOf(0x108080), 0x000000u);  // black
  EXPECT_EQ(windvdx::RgbOf(0xD29210), 0xFFFF00u);  // yellow
  ColourTable table{};
  table.fill(0x108080);
  table[1] = 0xEB8080;
  const std::string palette = windvdx::DecoderPalette(table);
  EXPECT_EQ(palette.substr(0, 14), "000000,ffffff,");
  EXPECT_EQ(palette.size(), 16u * 7 - 1);
}

// A unit of four pixels, values 0 to 3, over a grey picture: value 0 is transparent in the
// unit's own colours, 1 white. A highlight over the two right pixels paints value 2 in table
// colour 5 at full contrast and leaves value 3 (contrast 0) transparent.
TEST(SubPicture, TheSelectedButtonTakesTheButtonTablesColours) {
  ColourTable table{};
  table.fill(0x108080);
  table[5] = 0xD29210;
  windvdx::SubPictureUnit unit;
  unit.x = 1, unit.y = 0, unit.width = 4, unit.height = 1;
  unit.pixels = {0, 1, 2, 3};
  unit.argb[0] = 0x00000000u;
  unit.argb[1] = 0xFFFFFFFFu;
  unit.argb[2] = 0xFF0000FFu;
  unit.argb[3] = 0xFF00FF00u;
  // Colours 0, 0, 5, 0 and contrasts 0, 0, 15, 0 for the values 0 to 3.
  const std::uint32_t packed = (5u << (16 + 8)) | (15u << 8);
  const windvdx::ButtonHighlight lit = windvdx::HighlightOf(packed, 3, 0, 4, 0);
  EXPECT_EQ(lit.colour[2], 5);
  EXPECT_EQ(lit.contrast[2], 15);
  EXPECT_EQ(lit.contrast[3], 0);

  gfx::Canvas plain(6, 1, 0xFF808080u), selected(6, 1, 0xFF808080u);
  windvdx::DrawSubPicture(plain, unit, table, nullptr);
  windvdx::DrawSubPicture(selected, unit, table, &lit);
  const std::uint32_t grey = 0xFF808080u;
  EXPECT_EQ(plain.at(1, 0), grey);
  EXPECT_EQ(plain.at(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(plain.at(3, 0), 0xFF0000FFu);
  EXPECT_EQ(plain.at(4, 0), 0xFF00FF00u);
  EXPECT_EQ(selected.at(2, 0), 0xFFFFFFFFu);  // outside the button
  EXPECT_EQ(selected.at(3, 0), 0xFFFFFF00u);  // yellow from the table
  EXPECT_EQ(selected.at(4, 0), grey);         // contrast 0 in the button
  EXPECT_EQ(selected.at(5, 0), grey);
}

TEST(SubPicture, AUnitOffThePictureOrShortOfPixelsDrawsNothingOutside) {
  ColourTable table{};
  windvdx::SubPictureUnit unit;
  unit.x = -2, unit.y = -1, unit.width = 4, unit.height = 2;
  unit.pixels.assign(8, 1);
  unit.argb[1] = 0xFFFFFFFFu;
  gfx::Canvas c(2, 1, 0xFF000000u);
  windvdx::DrawSubPicture(c, unit, table, nullptr);
  EXPECT_EQ(c.at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(c.at(1, 0), 0xFFFFFFFFu);
  unit.pixels.resize(3);  // fewer pixels than the size says
  gfx::Canvas d(2, 1, 0xFF000000u);
  windvdx::DrawSubPicture(d, unit, table, nullptr);
  EXPECT_EQ(d.at(0, 0), 0xFF000000u);
}

}  // namespace
