// The sleep timer's and the clock's rules, apart from their windows: the sleep button's
// cycle, the minutes it shows, the clock's text.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace shell {

struct SleepTimerState {
  int minutes = 0;    // 0 off, else 120, 60 or 30
  int remaining = 0;  // seconds
  bool operator==(const SleepTimerState&) const = default;
};

// The sleep button: off -> 120 minutes; on, to the next step below the time left
// (60 or 30 minutes), or off from the top step and from the last half hour.
SleepTimerState PressSleepButton(SleepTimerState s);

// The minutes left, rounded up, in three digits ("002" for 61 s).
std::string SleepMinutesText(int remainingSeconds);

// "AM hh:mm" before noon, "PM hh:mm" from noon; noon and midnight show 00.
std::string ClockText(const SYSTEMTIME& t);

}  // namespace shell
