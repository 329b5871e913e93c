// The library pane's rules as tables: the play state from the file player's status, the seek
// bar's ranges, the time text beyond a day, the byte steps of small files and the warning
// limit of the dubbing.
#include <gtest/gtest.h>

#include "app/screens/video/library/lib_rules.h"

namespace lib = video::lib;

TEST(LibRules, PlayStateFromFileStatus) {
  const int expected[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 3}, {5, 7}, {6, 6}, {7, 1}, {-1, 1}, {99, 1}};
  for (auto [status, state] : expected) EXPECT_EQ(lib::PlayStateOfStatus(status), state) << status;
}

TEST(LibRules, SeekBarRanges) {
  struct Case {
    double total, current;
    int step, max, page, thumb;
  } cases[] = {
      {0, 0, 15, 1, 1, 0},              // nothing playable
      {5, 3, 15, 1, 1, 0},              // 5 s or less: 0 to 1, thumb at the start
      {4.2, 1, 15, 1, 1, 0},
      {6, 0.5, 15, 1, 1, 0},            // one playable second
      {65, 30, 15, 60, 15, 30},
      {15, 5, 15, 10, 10, 5},           // the page shrinks to the span
      {32771.9, 0, 15, 32766, 15, 0},
      {32772, 16383.5, 15, 32767, 15, 16383},  // from 32772 s on the bar's top is 32767
      {200000, 200000, 30, 32767, 30, 32767},  // past the end: clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    const lib::SeekBar b = lib::TimeSeekBar(c.total, c.current, c.step);
    EXPECT_EQ(b.minimum, 0);
    EXPECT_EQ(b.maximum, c.max);
    EXPECT_EQ(b.page, c.page);
    EXPECT_EQ(b.thumb, c.thumb);
  }
}

TEST(LibRules, TimeTextGoesPastADay) {
  struct Case {
    double current, duration;
    const char* text;
  } cases[] = {
      {0, 0, ""},
      {10, 0.5, ""},
      {0, 65, "00:00:00/00:01:05"},
      {3725.9, 7200, "01:02:05/02:00:00"},
      {86399, 86399, "23:59:59/23:59:59"},
      {90010, 95400, "25:00:10/26:30:00"},
      {5, 86400, "00:00:05/24:00:00"},
      {90009.6, 95400.2, "25:00:10/26:30:00"},  // whole seconds, rounded
  };
  for (const Case& c : cases) EXPECT_EQ(lib::TimeText(c.current, c.duration), c.text) << c.current;
}

// A file under 100 bytes, an empty one or one that could not be opened (size 0) has no byte
// step: nothing divides by it, the bar stays at 0 and the seek buttons do nothing.
TEST(LibRules, ByteStepsOfSmallFilesDivideByNothing) {
  struct Case {
    std::int64_t size, step;
  } steps[] = {{0, 0}, {-1, 0}, {1, 0}, {99, 0}, {100, 1}, {250, 2}, {5'000'000'000LL, 50'000'000}};
  for (auto [size, step] : steps) EXPECT_EQ(lib::ByteStep(size), step) << size;
  EXPECT_EQ(lib::BytePosition(50, 0), 0);
  EXPECT_EQ(lib::BytePosition(250, 2), 100);
  EXPECT_EQ(lib::BytePosition(130, 2), 65);
  EXPECT_EQ(lib::ByteSeekTarget(50, 0, true), -1);
  EXPECT_EQ(lib::ByteSeekTarget(50, 0, false), -1);
  EXPECT_EQ(lib::ByteSeekTarget(0, 10, false), -1);   // back at step 0
  EXPECT_EQ(lib::ByteSeekTarget(990, 10, true), -1);  // forward at step 99
  EXPECT_EQ(lib::ByteSeekTarget(980, 10, true), 990);
  EXPECT_EQ(lib::ByteSeekTarget(15, 10, false), 0);
}

TEST(LibRules, WatchedAndWarningLimits) {
  EXPECT_FALSE(lib::Watched80(79.9, 100));
  EXPECT_TRUE(lib::Watched80(80, 100));
  EXPECT_FALSE(lib::Watched80(10, 0));
  EXPECT_EQ(lib::DiskThreshold(5), 164'486'400);
  EXPECT_EQ(lib::DiskThreshold(0), 0);
}

TEST(LibRules, PictureIsFourByThreeCorrectedForTheDisplay) {
  const RECT client{0, 0, 846, 496};  // inset: 640 x 380 -> 504 (4 x 380 / 3) x 380, centred
  RECT r = lib::PictureRect(client, false, 0, 1280, 1024);
  EXPECT_EQ(r.left, 77 + 68);
  EXPECT_EQ(r.right - r.left, 504);
  EXPECT_EQ(r.bottom - r.top, 380);
  r = lib::PictureRect(client, false, 16, 1280, 1024);  // height := w * 15 * CY / (16 * CX)
  EXPECT_EQ(r.bottom - r.top, 504 * 15 * 1024 / (16 * 1280));
  r = lib::PictureRect(client, false, 32, 1280, 1024);  // width := h * CX / CY
  EXPECT_EQ(r.right - r.left, 380 * 1280 / 1024);
  r = lib::PictureRect(client, false, 48, 1280, 1024);
  EXPECT_EQ(r.right - r.left, 380 * 12 * 1280 / (15 * 1024));
  // Full screen: the whole screen, no insets; a 5:4 screen keeps the width.
  r = lib::FullScreenPictureRect({0, 0, 1280, 1024}, 0, 1280, 1024);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 32);  // 1280 / 4 * 3 = 960 high, centred
  EXPECT_EQ(r.right, 1280);
  EXPECT_EQ(r.bottom, 992);
}
