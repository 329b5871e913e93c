// The busy-time question another process sends (WM_APP+600, lParam a time in minutes):
// 2 when the program cannot take a recording then, else 1 after the question has been
// passed to the reservation scheduler.
#pragma once

#include <span>

#include "app/main_window/recording/reservation_slots.h"
#include "platform/base/win_types.h"

// The minute of day of the asked time: (m / 60 mod 24) x 60 + m mod 60.
int AskedMinuteOfDay(LPARAM minutes);
// The asked time as a date and time: that minute of day, on the day that puts it within
// twelve hours of `now` (from now - 12 h, exclusive, to now + 12 h).
SYSTEMTIME AskedTime(const SYSTEMTIME& now, LPARAM minutes);
// 2 without the main view or the video view, or when a busy slot ends after the asked
// time (or has no end); else 1.
int BusyTimeAnswer(bool haveMainView, bool haveVideoView, std::span<const shell::SlotBusy> slots, const SYSTEMTIME& now,
                   LPARAM minutes);
// Passes an accepted question to the scheduler's ordinal 41 (its answer is not used).
// False when the scheduler library or the ordinal cannot be had.
bool PassBusyQueryToScheduler(WPARAM wParam, LPARAM lParam);
