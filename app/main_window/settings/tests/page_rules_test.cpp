// The pages' rules for typed and spun values, as tables of what is typed and what the page
// then holds.
#include "app/main_window/settings/page_rules.h"

#include <gtest/gtest.h>

namespace sheet {
namespace {

TEST(PageRulesTest, SpeedEditTable) {
  const SpeedState now{1.5, 15};
  struct Case {
    const char* typed;
    double speed;
    int spin;
  } cases[] = {
      {"1.", 1.5, 15},    // still typing: nothing changes
      {"1.25", 1.2, 12},  // a fourth character is cut off
      {"1.2", 1.2, 12},   // 1.2 * 10 is 11.999...: the spin still says 12
      {"12", 9.9, 15},    // above the range: the fastest, the spin stays
      {"0", 0.1, 1},      {"", 0.1, 1},     {"x", 0.1, 1},
      {"-0.5", 0.1, 1},   // four characters, negative
      {"-5", 0.1, 1},     // pasted negative: the slowest, never stored below it
      {"0.05", 0.1, 1},   // cut to "0.0": no speed
      {"2", 2.0, 20},     {"9.9", 9.9, 99},
  };
  for (const Case& c : cases) {
    const SpeedState s = SpeedFromText(c.typed, now);
    EXPECT_DOUBLE_EQ(s.speed, c.speed) << '"' << c.typed << '"';
    EXPECT_EQ(s.spin, c.spin) << '"' << c.typed << '"';
  }
}

TEST(PageRulesTest, StoredSpeedsStayInTheirRange) {
  struct Case {
    double speed;
    int tenths;
  } cases[] = {{1.2, 12}, {0.1, 1}, {9.9, 99}, {0.0, 1}, {-5, 1}, {12, 99}};
  for (const Case& c : cases) EXPECT_EQ(SpeedTenths(c.speed), c.tenths) << c.speed;
}

TEST(PageRulesTest, TimeShiftLengthNeverReachesZeroNorGoesNegative) {
  struct Case {
    const char* what;
    Length now;
    int typed;
    bool minutes;  // which edit
    Length after;
  } cases[] = {
      {"minutes cleared with no hours", {0, 30}, 0, true, {0, 1}},
      {"minutes cleared with an hour", {1, 30}, 0, true, {1, 0}},
      {"negative minutes with an hour", {1, 30}, -90, true, {1, 0}},
      {"negative minutes, no hours", {0, 30}, -5, true, {0, 1}},
      {"minutes above the top", {0, 5}, 75, true, {0, 59}},
      {"hours above the top", {0, 5}, 3, false, {1, 5}},
      {"hours cleared at no minutes", {1, 0}, 0, false, {0, 1}},
      {"hours negative", {1, 20}, -1, false, {0, 20}},
  };
  for (const Case& c : cases) {
    const Length l = c.minutes ? MinutesTyped(c.typed, c.now) : HoursTyped(c.typed, c.now);
    EXPECT_EQ(l, c.after) << c.what;
    EXPECT_GE(LengthMinutes(l), 1) << c.what;
  }
}

TEST(PageRulesTest, MinutesSpinCarriesIntoTheHour) {
  EXPECT_EQ(MinutesSpun(59, {0, 58}), (Length{1, 0}));  // 0:59 becomes 1:00, not 1:59
  EXPECT_EQ(MinutesSpun(59, {1, 58}), (Length{1, 59}));  // no hour left to carry into
  EXPECT_EQ(MinutesSpun(0, {0, 1}), (Length{0, 1}));
  EXPECT_EQ(MinutesSpun(0, {1, 1}), (Length{1, 0}));
  EXPECT_EQ(HoursSpun(0, {1, 0}), (Length{0, 1}));
}

TEST(PageRulesTest, StoredLengthsAndNumbersStayInRange) {
  EXPECT_EQ(LengthMinutes({0, 0}), 1);
  EXPECT_EQ(LengthMinutes({1, 59}), 119);
  EXPECT_EQ(LengthMinutes({1, -90}), 60);
  EXPECT_EQ(LengthOf(0), (Length{0, 1}));
  EXPECT_EQ(LengthOf(-30), (Length{0, 1}));
  EXPECT_EQ(LengthOf(90), (Length{1, 30}));
  struct Case {
    int typed, seek, interval;
  } cases[] = {{0, 1, 1}, {-4, 1, 1}, {500, 500, 300}, {5000, 3600, 300}, {15, 15, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(SeekStepTyped(c.typed), c.seek) << c.typed;
    EXPECT_EQ(SlideIntervalTyped(c.typed), c.interval) << c.typed;
  }
}

TEST(PageRulesTest, DesignTimeTexts) {
  const DesignTimeTexts d = DesignTimeTextsOf(360, 1080, 1440);
  EXPECT_EQ(d.day, "( 6:00 ～ 18:00 )");
  EXPECT_EQ(d.night, "( 18:00 ～ 24:00 )");
  EXPECT_EQ(d.lateNight, "( 24:00 ～ 6:00 )");
  const DesignTimeTexts odd = DesignTimeTextsOf(1440, 365, 1201);
  EXPECT_EQ(odd.day, "( 0:00 ～ 6:05 )");
  EXPECT_EQ(odd.night, "( 6:05 ～ 20:01 )");
  EXPECT_EQ(odd.lateNight, "( 20:01 ～ 24:00 )");
}

}  // namespace
}  // namespace sheet
