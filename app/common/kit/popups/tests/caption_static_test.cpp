// The caption: background, right strip and underline in the design's guide colours, the text
// centred in a bold font.
#include "app/common/kit/popups/caption_static.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/kit/popups/tests/kit_fixture.h"

namespace {

using kit::testing::kEpgColors;

class CaptionStatic : public kit::testing::KitTest {};

TEST_F(CaptionStatic, PaintsInTheDesignsGuideColours) {
  CCaptionStatic caption;
  ASSERT_TRUE(caption.Create("18", CRect(20, 20, 80, 60), &host_, 1300));
  EXPECT_TRUE(caption.GetStyle() & SS_NOTIFY);
  Repaint();
  const COLORREF back = kEpgColors[4], strip = kEpgColors[3], text = kEpgColors[2];
  const HWND h = caption.m_hWnd;
  const gfx::Canvas shot = Capture();
  auto At = [&](POINT p) {
    p = OnScreen(h, p);
    return gfx::ColorFromPixel(shot.at(p.x, p.y));
  };
  EXPECT_EQ(At({2, 2}), back);
  EXPECT_EQ(At({59, 10}), strip);  // 2 pixels at the right edge
  EXPECT_EQ(At({58, 10}), strip);
  EXPECT_EQ(At({57, 10}), back);
  EXPECT_EQ(At({3, 37}), text);  // the line under the text, from left + 3 to right - 5
  EXPECT_EQ(At({54, 38}), text);
  EXPECT_EQ(At({2, 37}), back);
  EXPECT_EQ(At({55, 37}), back);
  EXPECT_EQ(At({30, 39}), back);
  // The text sits in the middle, between y = 3 and the bottom.
  int inked = 0, left = 60, right = 0;
  for (int y = 3; y < 36; ++y)
    for (int x = 0; x < 58; ++x)
      if (At({x, y}) != back) {
        ++inked;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(inked, 10);
  EXPECT_NEAR((left + right) / 2, 28, 2);
  caption.DestroyWindow();
}

}  // namespace
