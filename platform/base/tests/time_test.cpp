/*
 * Checks calendar arithmetic, OLE dates, fixed text formats and the clock functions. Expected
 * values are literals, round trips or, for number padding, what snprintf writes. The clock and
 * locale tests change state of the whole process, while the others work on fixed dates and never
 * read the current time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/base/time.h"

namespace {

TEST(Time, DayOfWeekAndCivilDays) {
  EXPECT_EQ(plat::DayOfWeek(2026, 12, 17), 4);  // Thursday
  EXPECT_EQ(plat::DayOfWeek(1970, 1, 1), 4);
  EXPECT_EQ(plat::DayOfWeek(2000, 2, 29), 2);
  // Both directions must agree on either side of day 0: -1 is 1969-12-31, -800000 falls in a
  // negative year and takes the branch for negative eras, and 2932896 is 9999-12-31.
  for (std::int64_t d : {-800000, -1, 0, 1, 11000, 20805, 2932896}) {
    int y;
    unsigned m, dd;
    plat::CivilFromDays(d, &y, &m, &dd);
    EXPECT_EQ(plat::DaysFromCivil(y, m, dd), d);
  }
}

TEST(Time, ArithmeticCrossesMonthAndYearEnds) {
  SYSTEMTIME st = plat::MakeSystemTime(2026, 12, 31, 23, 59, 30);
  SYSTEMTIME next = plat::AddSeconds(st, 45);
  EXPECT_EQ(next, plat::MakeSystemTime(2027, 1, 1, 0, 0, 15));
  EXPECT_EQ(plat::AddDays(plat::MakeSystemTime(2028, 2, 28), 1), plat::MakeSystemTime(2028, 2, 29));
  EXPECT_EQ(plat::AddMinutes(plat::MakeSystemTime(2027, 3, 1), -1), plat::MakeSystemTime(2027, 2, 28, 23, 59));
  EXPECT_EQ(plat::SecondsBetween(st, next), 45);
  EXPECT_LT(plat::CompareSystemTime(st, next), 0);
}

TEST(Time, OleDates) {
  struct Case {
    SYSTEMTIME st;
    double ole;
  } cases[] = {
      {plat::MakeSystemTime(1899, 12, 30), 0.0},
      {plat::MakeSystemTime(1900, 1, 1, 12), 2.5},
      {plat::MakeSystemTime(2026, 12, 17, 6), 46373.25},
  };
  // Each pair is checked both ways. 1900-01-01 12:00 is two and a half days after 1899-12-30,
  // hence 2.5.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(plat::OleDateFromSystemTime(c.st), c.ole);
    SYSTEMTIME back;
    ASSERT_TRUE(plat::SystemTimeFromOleDate(c.ole, &back));
    EXPECT_EQ(back, c.st);
  }
  SYSTEMTIME ignored;
  EXPECT_FALSE(plat::SystemTimeFromOleDate(1e300, &ignored));
}

TEST(Time, StrictFixedFormats) {
  SYSTEMTIME st = plat::MakeSystemTime(2026, 7, 4, 9, 5, 0);
  std::string text = plat::FormatSystemTime(st, "%m/%d/%Y %H:%M:%S");
  EXPECT_EQ(text, "07/04/2026 09:05:00");
  EXPECT_EQ(plat::FormatSystemTime(st, "%Y%m%d-%H%M"), "20260704-0905");

  // Each text breaks one rule: a one-digit month, a character left over, a date that passes the
  // field checks but is not in the calendar, hour 24, a wrong separator, no text at all.
  struct Bad {
    const char* text;
  } bad[] = {
      {"7/04/2026 09:05:00"},  {"07/04/2026 09:05:00 "}, {"02/30/2026 00:00:00"},
      {"07/04/2026 24:00:00"}, {"07-04-2026 09:05:00"},  {""},
  };
  for (const auto& b : bad) {
    SYSTEMTIME out{};
    EXPECT_FALSE(plat::ParseSystemTime(b.text, "%m/%d/%Y %H:%M:%S", &out)) << b.text;
  }
}

TEST(Time, WrittenInOneLocaleParsesInAnother) {
  SYSTEMTIME st = plat::MakeSystemTime(2027, 1, 2, 3, 4, 5);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::string text = plat::FormatSystemTime(st, "%m/%d/%Y %H:%M:%S");
  std::setlocale(LC_ALL, "ja_JP.UTF-8");
  SYSTEMTIME back{};
  ASSERT_TRUE(plat::ParseSystemTime(text, "%m/%d/%Y %H:%M:%S", &back));
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(back, st);
}

TEST(Time, TestClockIsFixedAndAdvances) {
  plat::SetTestClock(0);
  EXPECT_EQ(plat::UnixNow(), 0);
  plat::AdvanceTestClock(90);
  EXPECT_EQ(plat::UnixNow(), 90);
  // 90 seconds after the epoch is 00:01:30 UTC, and 09:01:30 in Tokyo, nine hours ahead.
  EXPECT_EQ(plat::GetSystemTime(), plat::MakeSystemTime(1970, 1, 1, 0, 1, 30));
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  EXPECT_EQ(plat::GetLocalTime(), plat::MakeSystemTime(1970, 1, 1, 9, 1, 30));
  EXPECT_EQ(plat::UnixFromLocalTime(plat::MakeSystemTime(1970, 1, 1, 9, 1, 30)), 90);
  // The override holds for the whole process, so it is lifted here to read the real clock again.
  plat::SetTestClock(std::nullopt);
  EXPECT_GT(plat::UnixNow(), 1700000000);
}

}  // namespace

namespace {

// Every field is written as printf's "%0*d" would write it, also when it is wider.
TEST(FormatSystemTime, FieldsArePaddedAsPrintfPadsThem) {
  // Values wider than their field must come out whole: month 100 is written 100, not cut to 00.
  for (int v : {0, 1, 9, 10, 59, 99, 100, 999, 1000, 2024, 9999, 10000, 65535}) {
    SYSTEMTIME st{};
    st.wYear = WORD(v);
    st.wMonth = st.wDay = st.wHour = st.wMinute = st.wSecond = WORD(v);
    char want[128];
    std::snprintf(want, sizeof want, "%04d %02d|%02d/%02d %02d:%02d:%02d %%", v, v % 100, v, v, v, v, v);
    EXPECT_EQ(plat::FormatSystemTime(st, "%Y %y|%m/%d %H:%M:%S %%"), want) << v;
  }
}

}  // namespace
