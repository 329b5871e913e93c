// The scheduler's time rules: times as wall-clock seconds, the occurrences of a repeating
// reservation, the conflict test and the roll-on of a past reservation. Pure functions.
#pragma once

#include <cstdint>
#include <optional>

#include "include/epg_reservation.h"

namespace planlink {

constexpr std::int64_t kDaySeconds = 86400;
// How long after its end a reservation is kept: the main program deletes a recorded
// repeating reservation itself at its end, so it must still be there then.
constexpr std::int64_t kGraceSeconds = 5 * 60;

// Seconds since 1970-01-01 00:00 of a local wall-clock time taken as it stands (no time
// zone); nothing for a block that is not a real date and time. The day of the week and the
// milliseconds are not read.
std::optional<std::int64_t> WallSeconds(const EpgTimeBlock& block);
// The block of a wall-clock time, its day of the week computed (1 = Sunday).
EpgTimeBlock BlockFromWallSeconds(std::int64_t wall);
// 0 = Sunday ... 6 = Saturday.
int WeekdayOf(std::int64_t wall);
// The wall-clock time of the local clock now (the test clock when one is set).
std::int64_t WallNow();

// One reservation's times: the first occurrence [start, end) and its period code.
struct Occurrences {
  std::int64_t start;
  std::int64_t end;
  std::int32_t period;
};

// Whether the reservation occurs `dayOffset` days after its first start. The first start
// always counts; an unknown period code counts as once.
bool OccursOnDay(const Occurrences& r, std::int64_t dayOffset);

// Whether any half-open occurrence intervals of a and b overlap; back to back is no
// collision.
bool Collide(const Occurrences& a, const Occurrences& b);

// For a repeating reservation whose occurrence is over (its end more than the grace time
// before now): the number of seconds that moves it on to its next occurrence that is not
// yet over, by the step rules of repeating reservations. Nothing when it is not over or
// does not repeat.
std::optional<std::int64_t> RollOnShift(const Occurrences& r, std::int64_t now);

// Whether the reservation is over: its end more than the grace time before now.
inline bool IsOver(std::int64_t end, std::int64_t now) { return now - end > kGraceSeconds; }
inline bool Repeats(std::int32_t period) { return period >= kEpgPeriodDaily && period <= kEpgPeriodWeekend; }

}  // namespace planlink
