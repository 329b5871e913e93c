// The strip's arithmetic: the caption shadow against BT.601 worked out in doubles, the still
// fitted into the picture part, and where the endless band stands, with and without tiles.
#include "app/screens/video/strip/strip_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The text's chroma at the mean luma of text and background, BT.601, in doubles.
COLORREF ReferenceBlend(COLORREF text, COLORREF background) {
  auto luma = [](COLORREF c) { return 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c); };
  const double y = (luma(text) + luma(background)) / 2;
  const double cb = (GetBValue(text) - luma(text)) / 1.772, cr = (GetRValue(text) - luma(text)) / 1.402;
  auto level = [](double v) { return BYTE(std::clamp(std::lround(v), 0L, 255L)); };
  return RGB(level(y + 1.402 * cr), level(y - 0.344136 * cb - 0.714136 * cr), level(y + 1.772 * cb));
}

int Distance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

TEST(BlendShadowColor, FollowsTheBt601BlendWithinOneLevel) {
  EXPECT_EQ(strip::BlendShadowColor(RGB(255, 255, 255), RGB(0, 0, 0)), RGB(127, 127, 127));
  // Every text and background colour of a grid of 8 levels a channel (with the extremes).
  int worst = 0;
  COLORREF worstText = 0, worstBack = 0;
  for (int t = 0; t < 512; ++t)
    for (int b = 0; b < 512; ++b) {
      auto level = [](int i) { return BYTE(std::min(255, i * 255 / 7 + (i % 2 ? 3 : 0))); };
      const COLORREF text = RGB(level(t & 7), level(t >> 3 & 7), level(t >> 6));
      const COLORREF back = RGB(level(b & 7), level(b >> 3 & 7), level(b >> 6));
      const int d = Distance(strip::BlendShadowColor(text, back), ReferenceBlend(text, back));
      if (d > worst) worst = d, worstText = text, worstBack = back;
    }
  EXPECT_LE(worst, 1) << std::hex << "text " << worstText << " on " << worstBack;
}

TEST(StillFit, ShrinksToTheWidthThenTheHeightWithRoundingAndCentres) {
  struct Case {
    int w0, h0, x, y, w, h;
    RECT want;
  } const cases[] = {
      {320, 240, 0, 0, 90, 90, {0, 11, 90, 79}},      // 67.5 rounds up to 68
      {240, 320, 0, 0, 90, 90, {11, 0, 79, 90}},      // 90 x 120, then 67.5 x 90
      {80, 60, 10, 20, 90, 90, {15, 35, 95, 95}},     // smaller: its own size, centred
      {1, 1, 97, 1, 94, 94, {143, 47, 144, 48}},      // the black still
      {320, 241, 0, 0, 90, 90, {0, 11, 90, 79}},      // 67.78 -> 68
      {0, 0, 5, 5, 90, 90, {5, 5, 5, 5}},             // no still: nothing
  };
  for (const Case& c : cases) {
    const RECT r = strip::FitStill(c.w0, c.h0, c.x, c.y, c.w, c.h);
    EXPECT_EQ(r.left, c.want.left) << c.w0 << "x" << c.h0;
    EXPECT_EQ(r.top, c.want.top) << c.w0 << "x" << c.h0;
    EXPECT_EQ(r.right, c.want.right) << c.w0 << "x" << c.h0;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.w0 << "x" << c.h0;
  }
  EXPECT_EQ(strip::MulDiv(240, 90, 320), 68);
  EXPECT_EQ(strip::MulDiv(-240, 90, 320), -68);
  EXPECT_EQ(strip::MulDiv(5, 5, 0), -1);
}

// Offsets, tiles and clicks of a band of 4 tiles of unit 96 (cell 288, total 1152), of an
// empty table and of a skin without a unit: nothing divides by zero and nothing is selected.
TEST(StripBand, OffsetsTilesAndClicks) {
  const strip::Band four{4, 96}, empty{0, 96}, noUnit{4, 0};
  struct Case {
    const char* what;
    strip::Band band;
    int offset;
    int wrapped, ticked, nextBase, previewAt800;
    bool grabDue;
    int clickAt[4];  // the tile clicked at x = 0, 100, 200, 1000
  } const cases[] = {
      {"start", four, 0, 0, 1, 1, 2, false, {-1, 0, 0, 3}},
      {"one unit into the cell", four, 96, 96, 97, 1, 2, true, {-1, 0, -1, 3}},
      {"last pixel", four, 1151, 1151, 0, 0, 1, false, {3, 0, 0, 3}},
      {"whole total", four, 1152, 0, 1, 1, 2, false, {-1, 0, 0, 3}},
      {"negative", four, -1, 1151, 0, 0, 1, false, {3, 0, 0, 3}},
      {"far negative", four, -1152 * 3 - 300, 852, 853, 3, 0, false, {2, -1, 3, 2}},
      {"second tile", four, 288 + 96, 384, 385, 2, 3, true, {-1, 1, -1, 0}},
      {"empty table", empty, 500, 0, 0, 0, 0, false, {-1, -1, -1, -1}},
      {"unit 0", noUnit, 500, 0, 0, 0, 0, false, {-1, -1, -1, -1}},
  };
  const int xs[4] = {0, 100, 200, 1000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(strip::Wrap(c.band, c.offset), c.wrapped);
    EXPECT_EQ(strip::TickOffset(c.band, c.wrapped), c.ticked);
    EXPECT_EQ(strip::NextGrabBase(c.band, c.offset), c.nextBase);
    EXPECT_EQ(strip::PreviewTileAt(c.band, c.offset, 800), c.previewAt800);
    EXPECT_EQ(strip::GrabDue(c.band, c.offset), c.grabDue);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(strip::ClickedTile(c.band, c.wrapped, xs[i]), c.clickAt[i]) << xs[i];
  }
}

}  // namespace
