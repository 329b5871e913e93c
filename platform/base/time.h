// Time: the clock (injectable for tests), SYSTEMTIME conversions, calendar arithmetic and
// the strict fixed-format writers and readers the system's files use. Nothing here depends
// on the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace plat {

// Seconds since 1970-01-01 UTC: the test clock when one is set, else the real one.
std::int64_t UnixNow();

// Fixes the clock at `unixSeconds` for this process (tests); std::nullopt restores the real
// clock. AdvanceTestClock moves a fixed clock on.
void SetTestClock(std::optional<std::int64_t> unixSeconds);
void AdvanceTestClock(std::int64_t seconds);

// Local and UTC time now, as SYSTEMTIME (wDayOfWeek 0 = Sunday).
SYSTEMTIME GetLocalTime();
SYSTEMTIME GetSystemTime();

// Milliseconds from a monotonic clock (wraps like the other platform's tick count).
DWORD GetTickCount();
std::uint64_t GetTickCount64();

// Local time <-> seconds since 1970 (through the time-zone rules of TZ).
SYSTEMTIME LocalTimeFromUnix(std::int64_t unixSeconds);
std::int64_t UnixFromLocalTime(const SYSTEMTIME& local);
SYSTEMTIME UtcFromUnix(std::int64_t unixSeconds);
std::int64_t UnixFromUtc(const SYSTEMTIME& utc);

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(std::int64_t days, int* year, unsigned* month, unsigned* day);

// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(int year, unsigned month, unsigned day);
int DaysInMonth(int year, unsigned month);
bool IsValidDate(int year, unsigned month, unsigned day);
bool IsValidSystemTime(const SYSTEMTIME& st);

// Calendar arithmetic on a SYSTEMTIME taken as a plain wall-clock time (no time zone):
// the result is normalised and its day of the week set.
SYSTEMTIME AddSeconds(const SYSTEMTIME& st, std::int64_t seconds);
inline SYSTEMTIME AddMinutes(const SYSTEMTIME& st, std::int64_t minutes) { return AddSeconds(st, minutes * 60); }
inline SYSTEMTIME AddDays(const SYSTEMTIME& st, std::int64_t days) { return AddSeconds(st, days * 86400); }
// Seconds from a to b, both wall-clock times.
std::int64_t SecondsBetween(const SYSTEMTIME& a, const SYSTEMTIME& b);
// -1, 0, 1 as a is before, equal to, after b (milliseconds count).
int CompareSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b);
SYSTEMTIME MakeSystemTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// OLE automation dates: days since 1899-12-30, the fraction the time of day.
double OleDateFromSystemTime(const SYSTEMTIME& st);
bool SystemTimeFromOleDate(double date, SYSTEMTIME* st);

// Writes `st` by a strftime-like format of the fixed conversions %Y %y %m %d %H %M %S %j
// and %%; anything else is copied.
std::string FormatSystemTime(const SYSTEMTIME& st, std::string_view format);

// Reads `text` strictly by the same conversions: every field takes exactly its digits (%Y
// four, %y and the others two), literal characters must match, the whole text must be
// used and the date must exist. Fields the format lacks are left as they were in `*st`.
bool ParseSystemTime(std::string_view text, std::string_view format, SYSTEMTIME* st);

}  // namespace plat
