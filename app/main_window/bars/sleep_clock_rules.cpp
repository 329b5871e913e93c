/*
 * Pure functions that step the sleep timer's state and format the minutes left and the clock.
 */
#include "app/main_window/bars/sleep_clock_rules.h"

#include <cstdio>

namespace shell {

SleepTimerState PressSleepButton(SleepTimerState s) {
  if (s.minutes == 0) return {120, 7200};
  if (s.remaining > 7200) return {};
  // The time left decides, not the step: 5000 s left gives 60 minutes, while exactly 1800 s falls
  // through to off.
  if (s.remaining > 3600) return {60, 3600};
  if (s.remaining > 1800) return {30, 1800};
  return {};
}

std::string SleepMinutesText(int remainingSeconds) {
  const int seconds = remainingSeconds < 0 ? 0 : remainingSeconds;
  char text[16];
  std::snprintf(text, sizeof text, "%03d", seconds / 60 + (seconds % 60 ? 1 : 0));
  return text;
}

std::string ClockText(const SYSTEMTIME& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%s %02d:%02d", t.wHour < 12 ? "AM" : "PM", t.wHour % 12, t.wMinute % 60);
  return text;
}

}  // namespace shell
