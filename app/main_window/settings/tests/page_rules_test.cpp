// The pages' rules for typed and spun values, as tables of what is typed and what the page
// then holds.
#include "app/main_window/settings/page_rules.h"

#include <gtest/gtest.h>

namespace sheet {
namespace {

// Tests the value rules as plain functions, with no window or registry: values go in, and the
// corrected state comes out. Speeds are held both as a number from 0.1 to 9.9 and as a spin
// position in tenths from 1 to 99. Lengths are an hours and minutes pair, which LengthMinutes and
// LengthOf turn into minutes and back. Out-of-range input is moved to the nearest limit, not
// refused.
TEST(PageRulesTest, SpeedEditTable) {
  struct Case {
    const char* typed;
    double speed;
    int spin;
  } cases[] = {
      {"1.", 1.0, 10},    {"1.25", 1.2, 12},  // tenths
      {"1.2", 1.2, 12},   // 1.2 * 10 is 11.999...: the spin still says 12
      {"12", 9.9, 99},    {"9.95", 9.9, 99},   {"inf", 9.9, 99},  // above the range: the fastest
      {"0", 0.1, 1},      {"", 0.1, 1},        {"x", 0.1, 1},     {"nan", 0.1, 1},
      {"-0.5", 0.1, 1},   {"-3", 0.1, 1},      {"0.05", 0.1, 1},  // below it: the slowest
      {"2", 2.0, 20},     {"9.9", 9.9, 99},
  };
  for (const Case& c : cases) {
    const SpeedState s = SpeedTyped(c.typed);
    EXPECT_DOUBLE_EQ(s.speed, c.speed) << '"' << c.typed << '"';
    EXPECT_EQ(s.spin, c.spin) << '"' << c.typed << '"';
  }
}

TEST(PageRulesTest, StoredSpeedsStayInTheirRange) {
  struct Case {
    double speed;
    int tenths;
  } cases[] = {{1.2, 12}, {0.1, 1}, {9.9, 99}, {0.0, 1}, {-5, 1}, {12, 99}};
  // Zero and negative speeds end at 1 tenth, and 12 ends at 99.
  for (const Case& c : cases) EXPECT_EQ(SpeedTenths(c.speed), c.tenths) << c.speed;
}

TEST(PageRulesTest, TypedLengthsStayInTheirRanges) {
  struct Case {
    int hours, minutes;
    Length length, warning;
  } cases[] = {
      {0, 0, {0, 1}, {0, 0}},      // no time shift at all is none; no warning is allowed
      {1, 0, {1, 0}, {1, 0}},      {0, -7, {0, 1}, {0, 0}},     {1, -90, {1, 0}, {1, 0}},
      {0, 75, {0, 59}, {0, 59}},   {3, 5, {1, 5}, {2, 5}},      {-1, 20, {0, 20}, {0, 20}},
      {2, 59, {1, 59}, {2, 59}},
  };
  // Hours and minutes are limited separately, without carrying: 0:75 becomes 0:59, not 1:15. For
  // 3:05 the length's hour stops at 1 and the warning's at 2, giving 1:05 and 2:05.
  for (const Case& c : cases) {
    EXPECT_EQ(LengthTyped(c.hours, c.minutes), c.length) << c.hours << ":" << c.minutes;
    EXPECT_EQ(WarnLengthTyped(c.hours, c.minutes), c.warning) << c.hours << ":" << c.minutes;
    // A length never falls below one minute, whatever was typed in these cases.
    EXPECT_GE(LengthMinutes(LengthTyped(c.hours, c.minutes)), 1);
  }
}

TEST(PageRulesTest, MinutesSpinCarriesIntoTheHour) {
  EXPECT_EQ(MinutesSpun(59, {0, 58}), (Length{1, 0}));  // 0:59 becomes 1:00, not 1:59
  EXPECT_EQ(MinutesSpun(59, {1, 58}), (Length{1, 59}));  // no hour left to carry into
  // Minutes spun down to 0 with no hour would leave no length, so 0:01 stays. With an hour set, as
  // in the next line, 0 is accepted.
  EXPECT_EQ(MinutesSpun(0, {0, 1}), (Length{0, 1}));
  EXPECT_EQ(MinutesSpun(0, {1, 1}), (Length{1, 0}));
  EXPECT_EQ(HoursSpun(0, {1, 0}), (Length{0, 1}));
}

TEST(PageRulesTest, StoredLengthsAndNumbersStayInRange) {
  EXPECT_EQ(LengthMinutes({0, 0}), 1);
  EXPECT_EQ(LengthMinutes({1, 59}), 119);
  // The fields are limited before they are added up: minutes of -90 count as 0, so the result is
  // 60 and not -30.
  EXPECT_EQ(LengthMinutes({1, -90}), 60);
  EXPECT_EQ(LengthOf(0), (Length{0, 1}));
  EXPECT_EQ(LengthOf(-30), (Length{0, 1}));
  EXPECT_EQ(LengthOf(90), (Length{1, 30}));
  struct Case {
    int typed, seek, interval;
  } cases[] = {{0, 1, 1}, {-4, 1, 1}, {500, 500, 300}, {5000, 3600, 300}, {15, 15, 15}};
  // The same typed number meets two upper limits: 5000 stops at 3600 for the seek step and at 300
  // for the slide interval. Both start at 1.
  for (const Case& c : cases) {
    EXPECT_EQ(SeekStepTyped(c.typed), c.seek) << c.typed;
    EXPECT_EQ(SlideIntervalTyped(c.typed), c.interval) << c.typed;
  }
}

TEST(PageRulesTest, DesignTimeTexts) {
  // The arguments are minutes from midnight at which day, night and late night begin, and each
  // text ends where the next period starts: 360 / 60 gives 6:00.
  const DesignTimeTexts d = DesignTimeTextsOf(360, 1080, 1440);
  EXPECT_EQ(d.day, "( 6:00 ～ 18:00 )");
  EXPECT_EQ(d.night, "( 18:00 ～ 24:00 )");
  EXPECT_EQ(d.lateNight, "( 24:00 ～ 6:00 )");
  // Midnight depends on its place: 1440 reads 0:00 where the day starts but 24:00 where the late
  // night ends. Minutes get two digits, so 365 is 6:05.
  const DesignTimeTexts odd = DesignTimeTextsOf(1440, 365, 1201);
  EXPECT_EQ(odd.day, "( 0:00 ～ 6:05 )");
  EXPECT_EQ(odd.night, "( 6:05 ～ 20:01 )");
  EXPECT_EQ(odd.lateNight, "( 20:01 ～ 24:00 )");
}

}  // namespace
}  // namespace sheet
