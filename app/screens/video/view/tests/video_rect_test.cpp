/*
 * Checks the rectangle arithmetic of the video area against fixed pixel values: first the area
 * inside a view, then its split into active and partner pane. Edges are compared exactly, so a
 * change in rounding fails.
 */
#include "app/screens/video/view/video_rect.h"

#include <gtest/gtest.h>

namespace {

using video::VideoLayout;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CalcVideoRect, Cases) {
  // The view starts at 100,10, so wanted edges include that offset: the small layout begins at 100
  // + 23 = 123 and 10 + 48 = 58. Scaled sizes truncate: 526 * 1.25 = 657.5 gives 657.
  const RECT view{100, 10, 1124, 778};
  struct Case {
    const char* what;
    VideoLayout layout;
    bool dual;
    RECT want;
  } const cases[] = {
      // The large layout moves the left edge by one pixel (23 + B).
      {"large video", {1, 0, 1.0, 1.0}, false, {124, 70, 1124, 723}},
      {"large video, dual, stacked", {1, 1, 1.25, 1.272}, true, {124, 70, 1124, 723}},
      {"small", {0, 0, 1.0, 1.0}, false, {123, 58, 649, 414}},
      {"small, scaled (truncated)", {0, 0, 1.125, 1.125}, false, {123, 58, 123 + 591, 58 + 400}},
      {"small, 1.25 x 1.272", {0, 1, 1.25, 1.272}, false, {123, 58, 123 + 657, 58 + 452}},
      {"dual, stacked", {0, 1, 1.0, 1.0}, true, {123, 58, 649, 738}},
      {"dual, stacked, scaled", {0, 1, 1.25, 1.272}, true, {123, 58, 123 + 657, 738}},
      {"dual, side by side", {0, 0, 1.0, 1.0}, true, {123, 58, 1105, 414}},
      {"dual, layout 2 counts as side by side", {0, 2, 1.125, 1.125}, true, {123, 58, 1105, 458}},
  };
  for (const Case& c : cases) {
    const RECT r = video::CalcVideoRect(view, c.layout, c.dual);
    EXPECT_TRUE(Same(r, c.want)) << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  // With no view the edges count from zero: 23 + 982 = 1005 and 48 + 356 = 404.
  const RECT noView = video::CalcVideoRectWithoutView(1024, 740, 1.0, 1.0, true);
  EXPECT_TRUE(Same(noView, RECT{23, 48, 1005, 404}));
}

TEST(PaneRects, ActiveAndPartner) {
  EXPECT_TRUE(Same(video::ActivePaneRect(900, 600, {1, 0, 1.25, 1.272}), RECT{0, 0, 900, 600}));
  EXPECT_TRUE(Same(video::ActivePaneRect(900, 600, {0, 0, 1.25, 1.272}), RECT{0, 0, 657, 452}));
  // The partner starts where the active pane ends, 526 across or 356 down, and runs to the area's
  // far edge.
  EXPECT_TRUE(Same(video::PartnerPaneRect({0, 0, 982, 356}, {0, 0, 1.0, 1.0}), RECT{526, 0, 982, 356}));
  EXPECT_TRUE(Same(video::PartnerPaneRect({0, 0, 526, 680}, {0, 1, 1.0, 1.0}), RECT{0, 356, 526, 680}));
}

}  // namespace
