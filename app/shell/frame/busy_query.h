// The busy-time question another process sends (WM_APP+600, lParam a time in minutes):
// 2 when the program cannot take a recording then, else 1 after the question has been
// passed to the reservation scheduler.
#pragma once

#include <span>

#include "platform/base/win_types.h"

// One reservation slot as the answer sees it: armed or recording, and the minute of day
// (hour x 60 + minute, no date) its recording ends.
struct SlotBusyState {
  bool busy = false;
  int endMinuteOfDay = 0;
};

// The minute of day of the asked time: (m / 60 mod 24) x 60 + m mod 60.
int AskedMinuteOfDay(LPARAM minutes);
// 2 without the main view or the video view, or when a busy slot ends after the asked
// minute; else 1.
int BusyTimeAnswer(bool haveMainView, bool haveVideoView, std::span<const SlotBusyState> slots, LPARAM minutes);
// Passes an accepted question to the scheduler's ordinal 41 (its answer is not used).
// False when the scheduler library or the ordinal cannot be had.
bool PassBusyQueryToScheduler(WPARAM wParam, LPARAM lParam);
