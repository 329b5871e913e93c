// The sleep button's cycle from every range of time left, the minutes shown, the clock text.
#include <gtest/gtest.h>

#include "app/main_window/bars/sleep_clock_rules.h"

namespace {

using shell::SleepTimerState;

TEST(SleepTimerRules, TheButtonStepsDownFromTheTimeLeft) {
  struct Case {
    SleepTimerState before, after;
  } cases[] = {
      {{0, 0}, {120, 7200}},      // off
      {{120, 7200}, {60, 3600}},  // just pressed
      {{120, 7201}, {}},          // more than two hours left (a carried-over count)
      {{120, 5400}, {60, 3600}},  // 30 minutes into 120
      {{60, 3600}, {30, 1800}},   //
      {{120, 3601}, {60, 3600}},  //
      {{30, 1800}, {}},           // the last half hour turns it off
      {{120, 1200}, {}},          // 100 minutes into 120
      {{30, 0}, {}},              // run out, waiting for a recording
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::PressSleepButton(c.before), c.after) << c.before.minutes << "/" << c.before.remaining;
  // Four presses from off: 120, 60, 30, off.
  SleepTimerState s;
  int seen[4];
  for (int& m : seen) m = (s = shell::PressSleepButton(s)).minutes;
  EXPECT_EQ((std::vector<int>(seen, seen + 4)), (std::vector<int>{120, 60, 30, 0}));
}

TEST(SleepTimerRules, MinutesAreRoundedUp) {
  const std::pair<int, const char*> cases[] = {{61, "002"},   {60, "001"},   {1, "001"}, {0, "000"},
                                               {7200, "120"}, {7199, "120"}, {-5, "000"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(shell::SleepMinutesText(seconds), text) << seconds;
}

TEST(ClockRules, TwelveHourTextWithNoonAndMidnightAsZero) {
  struct Case {
    WORD hour, minute;
    const char* text;
  } cases[] = {
      {0, 0, "AM 00:00"}, {11, 59, "AM 11:59"}, {12, 5, "PM 00:05"}, {13, 0, "PM 01:00"}, {23, 59, "PM 11:59"}};
  for (const Case& c : cases) {
    SYSTEMTIME t{};
    t.wHour = c.hour;
    t.wMinute = c.minute;
    EXPECT_EQ(shell::ClockText(t), c.text);
  }
}

}  // namespace
