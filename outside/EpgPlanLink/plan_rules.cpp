/*
 * Turns time blocks into plain second counts and back, and decides on those counts when
 * reservations occur, collide or move on. OccursOnDay holds the weekday rules of the repeating
 * patterns; Collide lists each side's occurrences through it and compares them in pairs.
 * RollOnShift steps a past start forward by weekday rules of its own, so a change to a period's
 * rule has to be made in both places. No state is kept between calls.
 */
#include "outside/EpgPlanLink/plan_rules.h"

#include <algorithm>
#include <vector>

#include "platform/base/time.h"

namespace planlink {
namespace {

constexpr int kSunday = 0;
constexpr int kSaturday = 6;

// C++ division rounds toward zero; this rounds down, so a time before 1970 still falls on its own
// day: FloorDiv(-1, 86400) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool IsWeekend(int weekday) { return weekday == kSunday || weekday == kSaturday; }

// The starts of r's occurrences that may reach into [from, to).
void AppendOccurrences(const Occurrences& r, std::int64_t from, std::int64_t to,
                       std::vector<std::pair<std::int64_t, std::int64_t>>* out) {
  const std::int64_t length = r.end - r.start;
  // The division finds the day whose occurrence ends near `from`. A spare day on either side does
  // no harm, since Collide compares the exact times, and nothing occurs before day 0.
  const std::int64_t first = std::max<std::int64_t>(0, FloorDiv(from - length - r.start, kDaySeconds) - 1);
  const std::int64_t last = FloorDiv(to - r.start, kDaySeconds) + 1;
  for (std::int64_t d = first; d <= last; ++d) {
    if (OccursOnDay(r, d)) out->emplace_back(r.start + d * kDaySeconds, r.end + d * kDaySeconds);
  }
}

}  // namespace

std::optional<std::int64_t> WallSeconds(const EpgTimeBlock& b) {
  if (!plat::IsValidDate(b.year, b.month, b.day) || b.hour > 23 || b.minute > 59 || b.second > 59) {
    return std::nullopt;
  }
  return plat::DaysFromCivil(b.year, b.month, b.day) * kDaySeconds + b.hour * 3600 + b.minute * 60 + b.second;
}

EpgTimeBlock BlockFromWallSeconds(std::int64_t wall) {
  const std::int64_t days = FloorDiv(wall, kDaySeconds);
  // Between 0 and 86399 even for a negative wall time, because the day was rounded down.
  const std::int64_t secs = wall - days * kDaySeconds;
  int year = 0;
  unsigned month = 0, day = 0;
  plat::CivilFromDays(days, &year, &month, &day);
  EpgTimeBlock b{};
  b.year = static_cast<std::uint16_t>(year);
  b.month = static_cast<std::uint16_t>(month);
  b.dayOfWeek = static_cast<std::uint16_t>(WeekdayOf(wall) + 1);
  b.day = static_cast<std::uint16_t>(day);
  b.hour = static_cast<std::uint16_t>(secs / 3600);
  b.minute = static_cast<std::uint16_t>(secs / 60 % 60);
  b.second = static_cast<std::uint16_t>(secs % 60);
  return b;
}

// The outer + 7 and % 7 keep days before 1970 in range: day -5 gives (-1 + 7) % 7 = 6, a Saturday.
int WeekdayOf(std::int64_t wall) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((FloorDiv(wall, kDaySeconds) + 4) % 7 + 7) % 7);
}

std::int64_t WallNow() {
  const SYSTEMTIME now = plat::GetLocalTime();
  return plat::DaysFromCivil(now.wYear, now.wMonth, now.wDay) * kDaySeconds + now.wHour * 3600 + now.wMinute * 60 +
         now.wSecond;
}

bool OccursOnDay(const Occurrences& r, std::int64_t d) {
  if (d == 0) return true;
  if (d < 0) return false;
  const int weekday = WeekdayOf(r.start + d * kDaySeconds);
  switch (r.period) {
    case kEpgPeriodDaily: return true;
    case kEpgPeriodWeekly: return d % 7 == 0;
    case kEpgPeriodMonToFri: return !IsWeekend(weekday);
    case kEpgPeriodMonToSat: return weekday != kSunday;
    case kEpgPeriodWeekend: return IsWeekend(weekday);
    default: return false;
  }
}

bool Collide(const Occurrences& a, const Occurrences& b) {
  // Both patterns repeat every 7 days, so 8 days from the later first start cover every
  // case; occurrences that began earlier and still run are taken in as well.
  const std::int64_t from = std::max(a.start, b.start);
  const std::int64_t to = from + 8 * kDaySeconds + std::max(a.end - a.start, b.end - b.start);
  std::vector<std::pair<std::int64_t, std::int64_t>> as, bs;
  AppendOccurrences(a, from, to, &as);
  AppendOccurrences(b, from, to, &bs);
  for (const auto& x : as) {
    for (const auto& y : bs) {
      // An empty interval holds no time.
      if (x.first < x.second && y.first < y.second && x.first < y.second && y.first < x.second) return true;
    }
  }
  return false;
}

std::optional<std::int64_t> RollOnShift(const Occurrences& r, std::int64_t now) {
  if (!Repeats(r.period) || !IsOver(r.end, now)) return std::nullopt;
  const std::int64_t length = r.end - r.start;
  const std::int64_t step = (r.period == kEpgPeriodWeekly ? 7 : 1) * kDaySeconds;
  std::int64_t start = r.start;
  // Whole weeks first (the weekly pattern is unchanged by them), leaving at least one
  // step to be taken by the rules below.
  const std::int64_t weeks = FloorDiv(now - kGraceSeconds - r.end, 7 * kDaySeconds) - 1;
  // Example: now is exactly 30 days after r.end. 30 days less the grace time hold 4 whole weeks,
  // minus 1 is 3, so a daily start jumps 21 days and the loop below takes the remaining 9.
  if (weeks > 0) start += weeks * 7 * kDaySeconds;
  while (IsOver(start + length, now)) {
    // The step may land outside the pattern; the weekday rules then push it on, as from Friday
    // over Saturday to Monday.
    start += step;
    if (r.period == kEpgPeriodMonToFri) {
      while (IsWeekend(WeekdayOf(start))) start += kDaySeconds;
    } else if (r.period == kEpgPeriodMonToSat) {
      while (WeekdayOf(start) == kSunday) start += kDaySeconds;
    } else if (r.period == kEpgPeriodWeekend) {
      while (!IsWeekend(WeekdayOf(start))) start += kDaySeconds;
    }
  }
  // A shift rather than a new start, so that PlanStore::Move can add it to start, end and remind
  // alike.
  return start - r.start;
}

}  // namespace planlink
