// The scheduler's time rules: conflicts of repeating reservations and the roll-on of past
// ones. Dates are in May 2024, whose 6th is a Monday.
#include <gtest/gtest.h>

#include <ctime>

#include "outside/EpgPlanLink/plan_rules.h"
#include "platform/base/time.h"

namespace planlink {
namespace {

// Builds wall-clock seconds with no time zone involved. Hour and minute are simply added to the
// day's start, so W(6, 21, 0) is 75600 seconds past midnight of 6 May 2024. Month and year come
// last because nearly all cases share the defaults.
std::int64_t W(int day, int hour, int minute, int month = 5, int year = 2024) {
  return plat::DaysFromCivil(year, month, day) * kDaySeconds + hour * 3600 + minute * 60;
}

// Weekday from the C library's own calendar, 0 = Sunday.
int LibcWeekday(std::int64_t wall) {
  const std::time_t t = static_cast<std::time_t>(wall);
  std::tm tm{};
  // gmtime_r applies no zone or daylight saving. With localtime_r the result would depend on the
  // machine's zone and could fall on the neighbouring day.
  gmtime_r(&t, &tm);
  return tm.tm_wday;
}

TEST(PlanRules, CalendarAgreesWithTheCLibrary) {
  // Each step moves the date by three days and the hour by one, so the walk meets different
  // weekdays, hours, month ends and leap days without testing every hour of 31 years.
  for (std::int64_t wall = W(1, 0, 0, 1, 2000); wall < W(1, 0, 0, 1, 2031); wall += 3 * kDaySeconds + 3600) {
    ASSERT_EQ(WeekdayOf(wall), LibcWeekday(wall));
    const EpgTimeBlock b = BlockFromWallSeconds(wall);
    // Blocks count weekdays from 1 for Sunday, while WeekdayOf counts from 0, hence the added one.
    ASSERT_EQ(b.dayOfWeek, LibcWeekday(wall) + 1);
    ASSERT_EQ(WallSeconds(b), wall);
  }
  EXPECT_EQ(WeekdayOf(W(6, 12, 0)), 1);  // Monday
  EXPECT_FALSE(WallSeconds(EpgTimeBlock{}).has_value());
  // A date that does not exist gives no value instead of carrying over into March. The hour 24 in
  // the next check is refused in the same way.
  EXPECT_FALSE(WallSeconds(EpgTimeBlock{2024, 2, 0, 30, 0, 0, 0, 0}).has_value());
  EXPECT_FALSE(WallSeconds(EpgTimeBlock{2024, 5, 0, 6, 24, 0, 0, 0}).has_value());
}

TEST(PlanRules, Conflicts) {
  struct Case {
    const char* what;
    // Each side is the start and end of its first occurrence, then a repeat code: 1 once, 2 daily,
    // 3 weekly, 4 Monday to Friday, 5 Monday to Saturday, 6 weekend. The end is exclusive, so
    // 21:00-22:00 and 22:00-23:00 do not collide, and an empty interval collides with nothing even
    // inside another. The weekday belongs to the start: a Monday-to-Friday 23:30-00:30 still runs
    // on Saturday 11 May until 00:30 and so meets a weekend 00:00-00:10.
    Occurrences a;
    Occurrences b;
    bool collide;
  } cases[] = {
      {"overlap", {W(6, 21, 0), W(6, 22, 0), 1}, {W(6, 21, 30), W(6, 22, 30), 1}, true},
      {"inside", {W(6, 21, 0), W(6, 23, 0), 1}, {W(6, 21, 30), W(6, 21, 45), 1}, true},
      {"back to back", {W(6, 21, 0), W(6, 22, 0), 1}, {W(6, 22, 0), W(6, 23, 0), 1}, false},
      {"other day", {W(6, 21, 0), W(6, 22, 0), 1}, {W(7, 21, 0), W(7, 22, 0), 1}, false},
      {"across midnight", {W(6, 23, 30), W(7, 0, 30), 1}, {W(7, 0, 0), W(7, 1, 0), 1}, true},
      {"daily, later day", {W(6, 21, 0), W(6, 22, 0), 2}, {W(13, 21, 30), W(13, 21, 45), 1}, true},
      {"daily, before its start", {W(6, 21, 0), W(6, 22, 0), 2}, {W(5, 21, 30), W(5, 21, 45), 1}, false},
      {"daily back to back", {W(6, 21, 0), W(6, 22, 0), 2}, {W(9, 22, 0), W(9, 23, 0), 2}, false},
      {"daily across midnight", {W(6, 23, 30), W(7, 0, 30), 2}, {W(9, 0, 15), W(9, 0, 45), 1}, true},
      {"weekly, other weekday", {W(6, 21, 0), W(6, 22, 0), 3}, {W(14, 21, 0), W(14, 22, 0), 1}, false},
      {"weekly, two weeks on", {W(6, 21, 0), W(6, 22, 0), 3}, {W(20, 21, 30), W(20, 22, 0), 1}, true},
      {"weekly across midnight", {W(6, 23, 30), W(7, 0, 30), 3}, {W(14, 0, 0), W(14, 0, 20), 1}, true},
      {"weekly across midnight, day after", {W(6, 23, 30), W(7, 0, 30), 3}, {W(15, 0, 0), W(15, 0, 20), 1}, false},
      {"weekly against weekly", {W(6, 21, 0), W(6, 22, 0), 3}, {W(7, 21, 0), W(7, 22, 0), 3}, false},
      {"Mon-Fri on a Saturday", {W(6, 21, 0), W(6, 22, 0), 4}, {W(11, 21, 0), W(11, 22, 0), 1}, false},
      {"Mon-Fri on a Friday", {W(6, 21, 0), W(6, 22, 0), 4}, {W(17, 21, 0), W(17, 22, 0), 1}, true},
      {"Mon-Sat on a Sunday", {W(6, 21, 0), W(6, 22, 0), 5}, {W(12, 21, 0), W(12, 22, 0), 1}, false},
      {"Mon-Sat on a Saturday", {W(6, 21, 0), W(6, 22, 0), 5}, {W(11, 21, 0), W(11, 22, 0), 1}, true},
      {"weekend on a Wednesday", {W(4, 21, 0), W(4, 22, 0), 6}, {W(8, 21, 0), W(8, 22, 0), 1}, false},
      {"weekend on a Sunday", {W(4, 21, 0), W(4, 22, 0), 6}, {W(12, 21, 0), W(12, 22, 0), 1}, true},
      {"Mon-Fri against weekend", {W(6, 21, 0), W(6, 22, 0), 4}, {W(4, 21, 30), W(4, 22, 0), 6}, false},
      {"Mon-Sat against weekend", {W(6, 21, 0), W(6, 22, 0), 5}, {W(4, 21, 30), W(4, 22, 0), 6}, true},
      {"Mon-Fri Friday night into weekend", {W(6, 23, 30), W(7, 0, 30), 4}, {W(4, 0, 0), W(4, 0, 10), 6}, true},
      {"daily, a year later", {W(6, 21, 0), W(6, 22, 0), 2}, {W(6, 21, 59, 5, 2025), W(6, 23, 0, 5, 2025), 1}, true},
      {"empty interval", {W(6, 21, 0), W(6, 21, 0), 1}, {W(6, 20, 0), W(6, 22, 0), 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Collide(c.a, c.b), c.collide) << c.what;
    // The answer must not depend on which reservation is passed first, so one-sided handling of
    // repeats or midnight fails here.
    EXPECT_EQ(Collide(c.b, c.a), c.collide) << c.what << " (swapped)";
  }
}

TEST(PlanRules, RollOn) {
  struct Case {
    const char* what;
    Occurrences r;
    std::int64_t now;
    // The expected start after rolling, or nullopt when the reservation must stay as it is: a
    // single one, one not yet over, or one that ended only minutes ago. Ending at 22:00, it stays
    // at 22:04 and has moved on by 22:10.
    std::optional<std::int64_t> newStart;
  } cases[] = {
      {"weekly, 15 days past", {W(6, 21, 0), W(6, 22, 0), 3}, W(21, 21, 0), W(27, 21, 0)},
      {"Mon-Fri after Friday", {W(10, 21, 0), W(10, 22, 0), 4}, W(10, 22, 10), W(13, 21, 0)},
      {"Mon-Fri within the grace time", {W(10, 21, 0), W(10, 22, 0), 4}, W(10, 22, 4), std::nullopt},
      {"Mon-Sat after Saturday", {W(11, 21, 0), W(11, 22, 0), 5}, W(11, 23, 0), W(13, 21, 0)},
      {"weekend after Saturday", {W(11, 21, 0), W(11, 22, 0), 6}, W(11, 23, 0), W(12, 21, 0)},
      {"weekend after Sunday", {W(12, 21, 0), W(12, 22, 0), 6}, W(12, 23, 0), W(18, 21, 0)},
      {"daily, one running now is kept", {W(6, 23, 30), W(7, 0, 30), 2}, W(8, 0, 10), W(7, 23, 30)},
      {"daily, missed for years", {W(6, 21, 0, 5, 2014), W(6, 22, 0, 5, 2014), 2}, W(6, 22, 30), W(7, 21, 0)},
      {"Mon-Fri missed for weeks", {W(1, 7, 0, 4), W(1, 8, 0, 4), 4}, W(11, 9, 0), W(13, 7, 0)},
      {"once is not rolled", {W(6, 21, 0), W(6, 22, 0), 1}, W(8, 0, 0), std::nullopt},
      {"not over", {W(6, 21, 0), W(6, 22, 0), 2}, W(6, 21, 30), std::nullopt},
  };
  for (const Case& c : cases) {
    // The result is a distance in seconds, not a new time. Weekly from 6 May seen on the 21st at
    // 21:00 skips the 13th and the 20th, both over, and gives 21 days, thus the 27th. An
    // occurrence still running is not skipped: at 00:10 on the 8th, the daily 23:30 lands on the
    // 7th.
    const auto shift = RollOnShift(c.r, c.now);
    // Has to be an ASSERT: it leaves the test on a mismatch, so newStart is known to hold a value
    // when it is dereferenced below.
    ASSERT_EQ(shift.has_value(), c.newStart.has_value()) << c.what;
    if (shift) {
      EXPECT_EQ(c.r.start + *shift, *c.newStart) << c.what;
    }
  }
}

}  // namespace
}  // namespace planlink
