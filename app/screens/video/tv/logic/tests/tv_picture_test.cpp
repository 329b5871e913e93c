/*
 * Checks the picture rectangle for pane and full screen across the display aspect codes, then the
 * resolution switch. The rectangle rows are independent of each other, whereas the switch test is
 * one sequence in which each call depends on the flag the earlier calls left behind.
 */
#include "app/screens/video/tv/logic/tv_picture.h"

#include <gtest/gtest.h>

namespace {

using video::tv::PictureSettings;
using video::tv::ResolutionStep;

// Compares edge by edge, as `RECT` is a plain C struct without an equality operator.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The expected edges include the integer rounding. For code 17 on 1024x768 the wanted height is
// 320 * 15 * 768 / (16 * 1024) = 225, so 15 lines are to go; half of that is 7 in integers, and
// the picture becomes 226 high, from 46 to 272. For code 33 on 1920x1080 the wanted width is
// 426.67, the surplus is -106, and each side moves out by 53.
TEST(GetVideoRect, ByModeLayoutAspectAndScreen) {
  const RECT pane{0, 0, 526, 356};  // the small layout's picture is 320 x 240 at (77, 39)
  const RECT screen{0, 0, 1280, 1024};
  struct Case {
    const char* what;
    RECT r;
    int mode;
    PictureSettings s;
    RECT want;
  } const cases[] = {
      {"pane, no aspect code", pane, 1, {false, false, 0, 1280, 1024}, {77, 39, 397, 279}},
      {"pane, 16 on 1280x1024 keeps 4:3", pane, 1, {false, false, 16, 1280, 1024}, {77, 39, 397, 279}},
      {"pane, 17 on 1024x768 lowers the height", pane, 1, {false, false, 17, 1024, 768}, {77, 46, 397, 272}},
      {"pane, 32 on 1280x1024 narrows", pane, 1, {false, false, 32, 1280, 1024}, {87, 39, 387, 279}},
      {"pane, 33 on 1920x1080 widens", pane, 1, {false, false, 33, 1920, 1080}, {24, 39, 450, 279}},
      {"pane, 32 on 1024x600: odd growth halves toward zero",
       pane,
       1,
       {false, false, 32, 1024, 600},
       {33, 39, 441, 279}},
      {"pane, 48 on 1280x1024", pane, 1, {false, false, 48, 1280, 1024}, {117, 39, 357, 279}},
      {"pane, 49 on 1280x1024", pane, 1, {false, false, 49, 1280, 1024}, {117, 39, 357, 279}},
      {"pane, other code", pane, 1, {false, false, 1, 1280, 1024}, {77, 39, 397, 279}},
      {"pane, unknown screen size", pane, 1, {false, false, 16, 0, 0}, {77, 39, 397, 279}},
      {"big pane", {0, 0, 1000, 700}, 1, {true, false, 0, 1280, 1024}, {147, 84, 787, 564}},
      {"full screen fits 4:3", screen, 2, {false, false, 16, 1280, 1024}, {0, 32, 1280, 992}},
      {"full screen, 32", screen, 2, {false, false, 32, 1280, 1024}, {40, 32, 1240, 992}},
      {"full screen squeezed stays whole", screen, 2, {false, true, 32, 1280, 1024}, screen},
      {"other mode", pane, 3, {false, false, 32, 1280, 1024}, pane},
  };
  for (const Case& c : cases) {
    const RECT r = video::tv::GetVideoRect(c.r, c.mode, c.s);
    // The four edges are printed because a failed `EXPECT_TRUE` would otherwise show only that the
    // comparison was false.
    EXPECT_TRUE(Same(r, c.want)) << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(SwitchResolution, RestoresOnlyWhatWasSwitched) {
  // One flag runs through all the calls below, so they can't be reordered or split without setting
  // it up again.
  bool switched = false;
  // Entering full screen while recording switches nothing; leaving restores nothing.
  EXPECT_EQ(video::tv::SwitchResolution(true, false, switched), ResolutionStep::kNone);
  EXPECT_EQ(video::tv::SwitchResolution(false, true, switched), ResolutionStep::kNone);
  // Switched, then a recording starts: leaving still restores.
  EXPECT_EQ(video::tv::SwitchResolution(true, true, switched), ResolutionStep::kSaveAndSwitch);
  EXPECT_TRUE(switched);
  EXPECT_EQ(video::tv::SwitchResolution(true, true, switched), ResolutionStep::kNone);  // the saved mode stays
  // `allowed` is false here, as during a recording, and the restore still comes because only the
  // flag decides on the way out.
  EXPECT_EQ(video::tv::SwitchResolution(false, false, switched), ResolutionStep::kRestore);
  EXPECT_FALSE(switched);
  // The restore cleared the flag, so leaving a second time does nothing.
  EXPECT_EQ(video::tv::SwitchResolution(false, true, switched), ResolutionStep::kNone);
}

}  // namespace
