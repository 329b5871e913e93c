// The DVD pane's rules as tables: the pane state (door polarity), the seek arithmetic for
// short and long titles, the seek bar's scroll codes, screen fit, the 16:9 picture and the
// parental levels.
#include <gtest/gtest.h>

#include "app/screens/video/dvd/dvd_rules.h"

namespace {

namespace dvd = video::dvd;

TEST(DvdRules, PaneStateFollowsTheEngineAndAClosedDoorWithADiscPlays) {
  struct Case {
    bool decode, doorOpen;
    int engine;
    bool disc;
    int current, expected;
  };
  const Case cases[] = {
      {true, false, 2, true, 1, dvd::kPlaying},  // door closed, disc in: plays
      {true, true, 2, true, 2, dvd::kNoDisc},    // door open: no disc whatever the engine says
      {false, true, 2, true, 1, dvd::kPlaying},  // without a decode engine the door is not asked
      {true, false, 0, true, 2, dvd::kNoDisc},   {true, false, 1, true, 0, dvd::kStopped},
      {true, false, 1, false, 1, dvd::kNoDisc},  {true, false, 3, true, 2, dvd::kPaused},
      {true, false, 4, true, 2, dvd::kPaused},   {true, false, 5, true, 2, dvd::kForward},
      {true, false, 6, true, 2, dvd::kRewind},   {true, false, 7, true, 4, 4},
      {true, false, -1, true, 5, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dvd::PaneStateFor(c.decode, c.doorOpen, c.engine, c.disc, c.current), c.expected)
        << c.decode << c.doorOpen << " engine " << c.engine << " disc " << c.disc;
}

TEST(DvdRules, PositionTextIsPositionSlashLengthFromOneSecond) {
  EXPECT_EQ(dvd::PositionText(0, 0), "");
  EXPECT_EQ(dvd::PositionText(5, -1), "");
  EXPECT_EQ(dvd::PositionText(0, 1), "00:00:00/00:00:01");
  EXPECT_EQ(dvd::PositionText(3725, 7322), "01:02:05/02:02:02");
}

TEST(DvdRules, SeekBarScalesTitlesWithoutDividingByZero) {
  struct Case {
    int length, position, step;
    dvd::SeekBar expected;
  };
  const Case cases[] = {
      {0, 0, 15, {0, 0, 0, 0}},          // under a second
      {3, 2, 15, {0, 0, 0, 0}},          // shorter than the 5 s kept before the end
      {5, 4, 15, {0, 0, 0, 0}},          // exactly 5 s: an empty range, no division
      {6, 1, 15, {0, 1, 1, 1}},          // one second to seek in
      {6, 9, 15, {0, 1, 1, 1}},          // a position past the range stays at its end
      {65, 30, 15, {0, 60, 15, 30}},     // the range is the title's seconds
      {65, 30, 90, {0, 60, 60, 30}},     // the page is at most the range
      {32772, 16386, 15, {0, 32767, 15, 16386}},
      {65539, 32767, 15, {0, 32767, 15, 16383}},  // long titles on a 0-32767 scale
  };
  for (const Case& c : cases) {
    const dvd::SeekBar b = dvd::SeekBarFor(c.length, c.position, c.step);
    EXPECT_EQ(b.minimum, c.expected.minimum) << c.length;
    EXPECT_EQ(b.maximum, c.expected.maximum) << c.length;
    EXPECT_EQ(b.page, c.expected.page) << c.length;
    EXPECT_EQ(b.thumb, c.expected.thumb) << c.length << " at " << c.position;
  }
}

TEST(DvdRules, SeekTargetsStayBetweenTheStartAndFiveSecondsBeforeTheEnd) {
  struct Case {
    int position, length, step, forward, back;
  };
  const Case cases[] = {
      {1, 3, 15, 0, 0},      {2, 5, 15, 0, 0},   {0, 6, 15, 1, 0},       {100, 600, 15, 115, 85},
      {590, 600, 15, 595, 575}, {10, 600, 15, 25, 0}, {0, 0, 15, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dvd::SeekForwardTarget(c.position, c.length, c.step), c.forward) << c.position << "/" << c.length;
    EXPECT_EQ(dvd::SeekBackTarget(c.position, c.length, c.step), c.back) << c.position << "/" << c.length;
  }
  // A thumb position maps onto the title's range; an empty bar seeks to the start.
  EXPECT_EQ(dvd::SeekThumbTarget(100, 200, 605), 300);
  EXPECT_EQ(dvd::SeekThumbTarget(200, 200, 605), 600);
  EXPECT_EQ(dvd::SeekThumbTarget(16383, 32767, 65539), 32766);
  EXPECT_EQ(dvd::SeekThumbTarget(0, 0, 5), 0);
  EXPECT_EQ(dvd::SeekThumbTarget(3, 0, 3), 0);
}

TEST(DvdRules, SeekBarScrollCodesStopSeekAndRestartTheTimer) {
  struct Case {
    int last, code;
    bool stop, seek, repaint, restart;
    int next;
  };
  constexpr int kIdle = dvd::kScrollIdle;
  const Case cases[] = {
      {kIdle, 2, true, true, false, false, 2},   {kIdle, 5, true, true, false, false, 5},
      {kIdle, 4, false, true, false, false, 4},  {4, 8, false, true, false, false, kIdle},
      {4, 2, false, true, false, false, kIdle},  {5, 5, false, true, true, false, 5},
      {5, 8, false, false, false, true, kIdle},  {5, 2, false, false, false, false, 5},
      {2, 8, false, false, false, true, kIdle},  {2, 3, false, false, false, false, 2},
  };
  for (const Case& c : cases) {
    const dvd::ScrollStep s = dvd::SeekBarScroll(c.last, c.code);
    EXPECT_EQ(s.stopTimer, c.stop) << c.last << "," << c.code;
    EXPECT_EQ(s.seek, c.seek) << c.last << "," << c.code;
    EXPECT_EQ(s.repaint, c.repaint) << c.last << "," << c.code;
    EXPECT_EQ(s.restartTimer, c.restart) << c.last << "," << c.code;
    EXPECT_EQ(s.lastCode, c.next) << c.last << "," << c.code;
  }
}

TEST(DvdRules, ScreenFitPlacesTheSurfacePartlyOffScreen) {
  struct Case {
    int mode, cx, cy;
    RECT expected;
  };
  const Case cases[] = {
      {2, 1024, 768, {0, 0, 1024, 768}},      {3, 1024, 768, {-170, 0, 1194, 768}},
      {2, 1280, 720, {0, -120, 1280, 840}},   {3, 1280, 720, {0, 0, 1280, 720}},
      {2, 1920, 1080, {0, -180, 1920, 1260}}, {3, 1920, 1080, {0, 0, 1920, 1080}},
      {0, 1280, 720, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) EXPECT_EQ(dvd::ScreenFitRect(c.mode, c.cx, c.cy), c.expected) << c.mode << " " << c.cx;
}

TEST(DvdRules, PictureIsTheLargestSixteenByNineOfWholeUnitsCentred) {
  // 600x420 less (22, 39, 76, 77): 502x304; unit min(31, 33) = 31: 496x279 centred.
  EXPECT_EQ(dvd::DvdPictureRect({0, 0, 600, 420}, false), (RECT{25, 51, 521, 330}));
  // Large video: 1000x700 less (40, 68, 106, 120): 854x512; unit min(53, 56) = 53: 848x477.
  EXPECT_EQ(dvd::DvdPictureRect({0, 0, 1000, 700}, true), (RECT{43, 85, 891, 562}));
  // Kept left of the right-hand column: 600x420 with the column at 480 leaves 458x304; unit 28.
  EXPECT_EQ(dvd::DvdPictureRect({0, 0, 600, 420}, false, 480), (RECT{27, 65, 475, 317}));
  EXPECT_EQ(dvd::DvdVideoArea({0, 0, 600, 420}, false), (RECT{14, 14, 532, 368}));
  EXPECT_EQ(dvd::DvdVideoArea({0, 0, 600, 420}, true, 500), (RECT{13, 14, 500, 368}));
  // Too small for one unit: empty, not negative.
  const RECT tiny = dvd::DvdPictureRect({0, 0, 50, 50}, false);
  EXPECT_LE(tiny.left, tiny.right);
  EXPECT_LE(tiny.top, tiny.bottom);
}

TEST(DvdRules, RatingIndexMapsToTheEngineLevel) {
  const int expected[] = {1, 3, 4, 6, 7, 8};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dvd::LevelForRating(i), expected[i]);
  EXPECT_EQ(dvd::LevelForRating(-1), 1);
  EXPECT_EQ(dvd::LevelForRating(6), 1);
}

}  // namespace
