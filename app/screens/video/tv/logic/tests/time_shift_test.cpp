/*
 * Checks the time-shift arithmetic and the seek bar's scroll handling, mostly with tables whose
 * rows hold the inputs and the expected result. Positions are written as start, live and current,
 * in seconds. The seek tests share a margin of 5 s: it keeps a live buffer's earliest target off
 * the start and shortens the span that the bar covers. The scroll handler keeps no state of its
 * own, so the last code is passed in and the new one taken from its result.
 */
#include "app/screens/video/tv/logic/time_shift.h"

#include <gtest/gtest.h>

namespace {

using video::tv::TvPositions;

// The lag is live minus current, cut to whole seconds: 3725.6 becomes 3725, shown as one hour, two
// minutes and five seconds. Hours run on past a day instead of wrapping, so 91859 s reads
// 25:30:59. The text stays empty within 2 s of live, at the buffer's start, and when playing at
// speed 1.0 however far behind.
TEST(LagText, Table) {
  struct Case {
    const char* what;
    int state;
    double speed;
    bool recording;
    TvPositions p;
    const char* text;
    // The same lag as a number of whole seconds, 0 wherever the text is empty.
    double panel;
  } const cases[] = {
      {"paused, an hour behind", 3, 1.0, false, {0, 5000, 5000 - 3725.6}, "-01:02:05", 3725},
      {"over a day uses whole hours", 3, 1.0, false, {0, 100000, 10000}, "-25:00:00", 90000},
      {"a day exactly", 4, 1.0, false, {0, 90000, 3600}, "-24:00:00", 86400},
      {"over a day with minutes", 5, 1.0, false, {0, 100000, 100000 - 91859}, "-25:30:59", 91859},
      {"playing at 1.0 behind live", 2, 1.0, false, {0, 5000, 4000}, "", 0},
      {"playing at 1.2", 2, 1.2, false, {0, 5000, 4900}, "-00:01:40", 100},
      {"within 2 s of live", 3, 1.0, false, {0, 5000, 4998}, "", 0},
      {"just over 2 s behind", 3, 1.0, false, {0, 5000, 4997.5}, "-00:00:02", 2},
      {"at the buffer's start", 3, 1.0, false, {300, 5000, 300}, "", 0},
      {"recording: the start is 0", 3, 1.0, true, {0, 5000, 0}, "", 0},
      {"recording: current behind start still shows", 3, 1.0, true, {400, 5000, 300}, "-01:18:20", 4700},
      {"stopped", 1, 1.0, false, {0, 5000, 4000}, "", 0},
      {"preview", 7, 1.0, false, {0, 5000, 4000}, "", 0},
  };
  for (const Case& c : cases) {
    const auto lag = video::tv::LagText(c.state, c.speed, c.recording, c.p);
    EXPECT_EQ(lag.text, c.text) << c.what;
    EXPECT_EQ(lag.panelPosition, c.panel) << c.what;
  }
}

struct SeekCase {
  const char* what;
  bool recording;
  TvPositions p;
  int code, thumb, maximum;
  // No value means that no seek is to be made, as with a bar without range or a recording shorter
  // than the margin.
  std::optional<double> want;
};

// Codes 2 and 3 move one step of 15 s and are then limited: from 107, 92 is raised to start + 5 =
// 105, and from 390, 405 is lowered to live, 400. Codes 4 and 5 place the thumb in proportion: 100
// of 200 over 295 s from 100 gives 247.5. A recording counts from 0 and ends 5 s before live, so
// its span is 595 for 600.
TEST(SeekTo, Table) {
  // Buffer 5 minutes (300 s), step 15 s.
  const SeekCase cases[] = {
      {"page earlier stops 5 s after the start", false, {100, 400, 107}, 2, 0, 0, 105},
      {"page earlier", false, {100, 400, 200}, 2, 0, 0, 185},
      {"page later stops at live", false, {100, 400, 390}, 3, 0, 0, 400},
      {"page later", false, {100, 400, 200}, 3, 0, 0, 215},
      {"thumb over the buffer's length", false, {100, 400, 200}, 4, 100, 200, 100 + 295 / 2.0},
      {"thumb over the filled span once the start passed the length", false, {1000, 1400, 1200}, 5, 200, 200, 1395},
      {"thumb with a bar without range", false, {100, 400, 200}, 4, 0, 0, std::nullopt},
      {"recording: page earlier stops at the start", true, {0, 600, 10}, 2, 0, 0, 0},
      {"recording: page earlier", true, {0, 600, 300}, 2, 0, 0, 285},
      {"recording: page later stops at the span", true, {0, 600, 590}, 3, 0, 0, 595},
      {"recording: thumb", true, {0, 600, 300}, 4, 50, 100, 297.5},
      {"recording: no span yet", true, {0, 4, 1}, 3, 0, 0, std::nullopt},
  };
  for (const SeekCase& c : cases)
    EXPECT_EQ(video::tv::SeekTo(c.thumb, c.maximum, c.code, c.recording, c.p, 5, 15), c.want) << c.what;
}

// The buttons keep the same limits as the page codes. For a recording of 600 s, later from 590
// stops at 595 and earlier from 4 stops at 0. A recording of exactly 5 s has a span of 0, which
// already gives no target either way.
TEST(SeekButtons, Table) {
  struct Case {
    const char* what;
    bool recording;
    TvPositions p;
    std::optional<double> later, earlier;
  } const cases[] = {
      {"start + 7 with a step of 15", false, {100, 400, 107}, 122, 105},
      {"near live", false, {100, 400, 390}, 400, 375},
      {"recording in the middle", true, {0, 600, 300}, 315, 285},
      {"recording at the ends", true, {0, 600, 590}, 595, 575},
      {"recording near its start", true, {0, 600, 4}, 19, 0},
      {"recording without span", true, {0, 5, 1}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(video::tv::SeekLater(c.recording, c.p, 15), c.later) << c.what;
    EXPECT_EQ(video::tv::SeekEarlier(c.recording, c.p, 15), c.earlier) << c.what;
  }
}

// The bar's length is the buffer less the margin, 5 * 60 - 5 = 295, and the position counts from
// the start with fractions cut: 247.5 - 100 gives 147. Ten hours do not fit the bar's scale, so
// all values shrink by 32767 / 35995: the page of 15 becomes 13 and the middle 16383. A recording
// takes its length from its own span, not from the buffer minutes.
TEST(UpdateSeekBar, Table) {
  struct Case {
    const char* what;
    int state;
    bool recording;
    TvPositions p;
    int bufferMinutes;
    video::tv::SeekBarSetting want;
  } const cases[] = {
      {"stopped", 1, false, {100, 400, 200}, 5, {0, 0, 0, 0}},
      {"preview", 7, false, {100, 400, 200}, 5, {0, 0, 0, 0}},
      {"five minutes in seconds", 2, false, {100, 400, 247.5}, 5, {0, 295, 15, 147}},
      {"beyond the span is limited", 3, false, {0, 500, 400}, 5, {0, 295, 15, 295}},
      // 600 minutes: 35995 s on the 0..32767 scale, the 15 s page scaled with it.
      {"ten hours on the fixed scale", 4, false, {0, 36000, 17997.5}, 600, {0, 32767, 13, 16383}},
      {"recording", 5, true, {0, 105, 50}, 5, {0, 100, 15, 50}},
      {"recording without span", 2, true, {0, 3, 1}, 5, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto s = video::tv::UpdateSeekBar(c.state, c.recording, c.p, c.bufferMinutes, 15);
    EXPECT_EQ(s.minimum, c.want.minimum) << c.what;
    EXPECT_EQ(s.maximum, c.want.maximum) << c.what;
    EXPECT_EQ(s.page, c.want.page) << c.what;
    EXPECT_EQ(s.position, c.want.position) << c.what;
  }
}

// With no code kept, the new one seeks and is kept, pausing first unless it is 4. A kept 4 seeks
// once more with 4, whatever comes next, and is cleared. A repeated 5 seeks without another pause,
// and 8 after 5 or 3 resumes play. The remaining pairs go to the default handling and leave the
// kept code alone.
TEST(OnSeekBarScroll, LastCodeByNewCode) {
  using video::tv::kNoScrollCode;
  struct Case {
    int last, code;
    bool pause, seek;
    int seekCode;
    bool play, defaultHandling;
    int lastAfter;
  } const cases[] = {
      {kNoScrollCode, 3, true, true, 3, false, false, 3},
      {kNoScrollCode, 2, true, true, 2, false, false, 2},
      {kNoScrollCode, 4, false, true, 4, false, false, 4},
      {kNoScrollCode, 5, true, true, 5, false, false, 5},
      {9, 5, true, true, 5, false, false, 5},  // a kept code above 7 counts as none
      {4, 8, false, true, 4, false, false, kNoScrollCode},
      {4, 2, false, true, 4, false, false, kNoScrollCode},
      {5, 5, false, true, 5, false, false, 5},
      {5, 8, false, false, 0, true, false, kNoScrollCode},
      {5, 4, false, false, 0, false, true, 5},
      {3, 8, false, false, 0, true, false, kNoScrollCode},
      {3, 3, false, false, 0, false, true, 3},
      {2, 5, false, false, 0, false, true, 2},
  };
  for (const Case& c : cases) {
    const auto s = video::tv::OnSeekBarScroll(c.last, c.code);
    const std::string what = std::to_string(c.last) + " then " + std::to_string(c.code);
    EXPECT_EQ(s.pause, c.pause) << what;
    EXPECT_EQ(s.seek, c.seek) << what;
    // Rows without a seek hold a filler 0 here, so the code is compared only when a seek is
    // expected.
    if (c.seek) {
      EXPECT_EQ(s.seekCode, c.seekCode) << what;
    }
    EXPECT_EQ(s.play, c.play) << what;
    EXPECT_EQ(s.defaultHandling, c.defaultHandling) << what;
    EXPECT_EQ(s.lastCode, c.lastAfter) << what;
  }
}

// The first 5 pauses and seeks, the next two only seek, the 4 falls to the default handling
// because 5 is still kept, and the 8 plays. That makes one pause, three seeks and one play.
TEST(OnSeekBarScroll, DraggingPausesOnceAndPlaysAtTheEnd) {
  int last = video::tv::kNoScrollCode, pauses = 0, seeks = 0, plays = 0;
  for (int code : {5, 5, 5, 4, 8}) {
    const auto s = video::tv::OnSeekBarScroll(last, code);
    pauses += s.pause, seeks += s.seek, plays += s.play;
    // Carrying the code over is what stops the second 5 from pausing again.
    last = s.lastCode;
  }
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(seeks, 3);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(last, video::tv::kNoScrollCode);
}

}  // namespace
