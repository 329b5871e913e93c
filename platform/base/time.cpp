/*
 * Converts between Unix seconds, SYSTEMTIME fields, OLE date numbers and fixed-format text. Most
 * of it meets in a count of days from 1970-01-01: DaysFromCivil and CivilFromDays go to and from
 * it, and arithmetic, comparison and weekdays are worked out on that count without any time zone.
 * The zone enters through localtime_r and mktime alone. The current time comes from UnixNow, which
 * a process-wide test clock can replace; the tick counters ignore that clock.
 */
#include "platform/base/time.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace plat {

namespace {
std::atomic<bool> g_testClockSet{false};
std::atomic<std::int64_t> g_testClock{0};

SYSTEMTIME FromTm(const std::tm& tm) {
  SYSTEMTIME st;
  st.wYear = WORD(tm.tm_year + 1900);
  st.wMonth = WORD(tm.tm_mon + 1);
  st.wDay = WORD(tm.tm_mday);
  st.wHour = WORD(tm.tm_hour);
  st.wMinute = WORD(tm.tm_min);
  // tm_sec may be 60 for a leap second, which IsValidSystemTime would reject, so it is held at 59.
  st.wSecond = WORD(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  st.wDayOfWeek = WORD(tm.tm_wday);
  return st;
}

// Takes the fields as they stand, in days of 86400 seconds, so it serves local and UTC times
// alike. Milliseconds are left out; callers that need them add them back.
std::int64_t WallSeconds(const SYSTEMTIME& st) {
  return DaysFromCivil(st.wYear, st.wMonth, st.wDay) * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
}
}  // namespace

std::int64_t UnixNow() {
  if (g_testClockSet.load()) return g_testClock.load();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetTestClock(std::optional<std::int64_t> unixSeconds) {
  if (unixSeconds) {
    // The value goes in before the flag, so a thread that sees the flag set does not read an older
    // value.
    g_testClock.store(*unixSeconds);
    g_testClockSet.store(true);
  } else {
    g_testClockSet.store(false);
  }
}

// With no test clock set, this does not change what UnixNow returns, and the next SetTestClock
// with a value overwrites the sum.
void AdvanceTestClock(std::int64_t seconds) { g_testClock.fetch_add(seconds); }

SYSTEMTIME GetLocalTime() {
  SYSTEMTIME st = LocalTimeFromUnix(UnixNow());
  // A test clock counts whole seconds; mixing in the real clock's milliseconds would make results
  // differ from run to run.
  if (!g_testClockSet.load()) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    st.wMilliseconds = WORD(ms % 1000);
  }
  return st;
}

SYSTEMTIME GetSystemTime() { return UtcFromUnix(UnixNow()); }

std::uint64_t GetTickCount64() {
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned subtraction of two
// counts still gives the right interval if it is shorter than that.
DWORD GetTickCount() { return DWORD(GetTickCount64()); }

SYSTEMTIME LocalTimeFromUnix(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm);
}

std::int64_t UnixFromLocalTime(const SYSTEMTIME& local) {
  std::tm tm{};
  tm.tm_year = local.wYear - 1900;
  tm.tm_mon = local.wMonth - 1;
  tm.tm_mday = local.wDay;
  tm.tm_hour = local.wHour;
  tm.tm_min = local.wMinute;
  tm.tm_sec = local.wSecond;
  // Lets mktime decide whether daylight saving applies. Its failure value, -1, is also the valid
  // time one second before the epoch.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

SYSTEMTIME UtcFromUnix(std::int64_t unixSeconds) {
  std::int64_t days = unixSeconds / 86400;
  std::int64_t rem = unixSeconds % 86400;
  // Division truncates toward zero, so times before 1970 need a borrowed day: -1 gives day 0 and
  // remainder -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  int y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  SYSTEMTIME st;
  st.wYear = WORD(y);
  st.wMonth = WORD(m);
  st.wDay = WORD(d);
  st.wHour = WORD(rem / 3600);
  st.wMinute = WORD(rem / 60 % 60);
  st.wSecond = WORD(rem % 60);
  st.wDayOfWeek = WORD(DayOfWeek(y, m, d));
  return st;
}

std::int64_t UnixFromUtc(const SYSTEMTIME& utc) { return WallSeconds(utc); }

// Howard Hinnant's civil-date algorithms.
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day last, and grouped in eras of 400 years
  // or 146097 days. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and
  // 584388 + 135080 - 719468 = 0.
  std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int* year, unsigned* month, unsigned* day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March = 0, and five of them span 153 days. doy 306 gives mp = 10, so
  // January, and day 306 - 306 + 1 = 1; January and February then belong to the next year.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(y + (m <= 2));
  *month = m;
  *day = d;
}

namespace {
// The weekday (0 = Sunday) of a day counted from 1970-01-01, a Thursday.
int WeekdayOfDays(std::int64_t z) { return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6); }
// Day 0 of OLE dates, 1899-12-30, counted from 1970-01-01.
constexpr std::int64_t kOleEpochDays = -25569;
}  // namespace

int DayOfWeek(int year, unsigned month, unsigned day) { return WeekdayOfDays(DaysFromCivil(year, month, day)); }

int DaysInMonth(int year, unsigned month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

bool IsValidDate(int year, unsigned month, unsigned day) {
  return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 && int(day) <= DaysInMonth(year, month);
}

bool IsValidSystemTime(const SYSTEMTIME& st) {
  return IsValidDate(st.wYear, st.wMonth, st.wDay) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 &&
         st.wMilliseconds < 1000;
}

SYSTEMTIME AddSeconds(const SYSTEMTIME& st, std::int64_t seconds) {
  // Going through a total carries into minutes, days and years and renews the weekday.
  // Milliseconds are not in the total, so they are copied over.
  SYSTEMTIME out = UtcFromUnix(WallSeconds(st) + seconds);
  out.wMilliseconds = st.wMilliseconds;
  return out;
}

std::int64_t SecondsBetween(const SYSTEMTIME& a, const SYSTEMTIME& b) { return WallSeconds(b) - WallSeconds(a); }

int CompareSystemTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  std::int64_t da = WallSeconds(a) * 1000 + a.wMilliseconds;
  std::int64_t db = WallSeconds(b) * 1000 + b.wMilliseconds;
  return da < db ? -1 : (da > db ? 1 : 0);
}

SYSTEMTIME MakeSystemTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME st;
  st.wYear = WORD(year);
  st.wMonth = WORD(month);
  st.wDay = WORD(day);
  st.wHour = WORD(hour);
  st.wMinute = WORD(minute);
  st.wSecond = WORD(second);
  st.wDayOfWeek = WORD(DayOfWeek(year, unsigned(month), unsigned(day)));
  return st;
}

double OleDateFromSystemTime(const SYSTEMTIME& st) {
  double days = double(DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kOleEpochDays);
  double frac = (st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond + st.wMilliseconds / 1000.0) / 86400.0;
  // Before 1899-12-30 the fraction counts away from zero, as OLE dates do.
  return days >= 0 ? days + frac : days - frac;
}

bool SystemTimeFromOleDate(double date, SYSTEMTIME* st) {
  // The range runs from 0100-01-01 to 9999-12-31 and must be checked before the casts to integers.
  // The upper bound rounds to 23:59:59.999, so rounding cannot reach year 10000.
  if (!std::isfinite(date) || date < -657434.0 || date > 2958465.99999999) return false;
  double whole = std::trunc(date);
  double frac = std::fabs(date - whole);
  std::int64_t ms = std::llround(frac * 86400000.0);
  std::int64_t days = static_cast<std::int64_t>(whole) + kOleEpochDays;
  // Rounding can fill the whole day: 1.999999999999 gives 86400000 ms, which would be hour 24, and
  // becomes midnight of day 2 instead.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += date >= 0 ? 1 : -1;
  }
  int y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  st->wYear = WORD(y);
  st->wMonth = WORD(m);
  st->wDay = WORD(d);
  st->wHour = WORD(ms / 3600000);
  st->wMinute = WORD(ms / 60000 % 60);
  st->wSecond = WORD(ms / 1000 % 60);
  st->wMilliseconds = WORD(ms % 1000);
  st->wDayOfWeek = WORD(WeekdayOfDays(days));
  return true;
}

namespace {
// "%0*d" without the printf machinery (a date is formatted for every record of a file).
void AppendNumber(std::string& out, int value, int width) {
  // Reached through %j when the month is 0: 2026-00-01 counts as 2025-12-01 and gives -30.
  if (value < 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
    return;
  }
  char buf[12];
  char* end = buf + sizeof buf;
  char* p = end;
  // Digits are written backwards from the end of the buffer; the loop runs at least once so that 0
  // gets a digit.
  do {
    *--p = char('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (end - p < width && p > buf) *--p = '0';
  out.append(p, end);
}
}  // namespace

std::string FormatSystemTime(const SYSTEMTIME& st, std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char c = format[++i];
    switch (c) {
      case 'Y': AppendNumber(out, st.wYear, 4); break;
      case 'y': AppendNumber(out, st.wYear % 100, 2); break;
      case 'm': AppendNumber(out, st.wMonth, 2); break;
      case 'd': AppendNumber(out, st.wDay, 2); break;
      case 'H': AppendNumber(out, st.wHour, 2); break;
      case 'M': AppendNumber(out, st.wMinute, 2); break;
      case 'S': AppendNumber(out, st.wSecond, 2); break;
      case 'j':
        // Day of the year from 1: 1 March is 060, or 061 in a leap year.
        AppendNumber(out, int(DaysFromCivil(st.wYear, st.wMonth, st.wDay) - DaysFromCivil(st.wYear, 1, 1)) + 1, 3);
        break;
      case '%': out += '%'; break;
      // An unknown letter is copied with its percent sign, while ParseSystemTime fails on one, and
      // on %j too.
      default:
        out += '%';
        out += c;
        break;
    }
  }
  return out;
}

bool ParseSystemTime(std::string_view text, std::string_view format, SYSTEMTIME* st) {
  // Works on a copy, so a failed parse leaves *st untouched, and fields the format does not name
  // keep the caller's values. A format with no date therefore needs a valid date already in *st.
  SYSTEMTIME r = *st;
  std::size_t t = 0;
  auto digits = [&](int width, int* value) {
    if (t + std::size_t(width) > text.size()) return false;
    int v = 0;
    for (int k = 0; k < width; ++k) {
      char c = text[t + std::size_t(k)];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    t += std::size_t(width);
    *value = v;
    return true;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      if (t >= text.size() || text[t] != format[i]) return false;
      ++t;
      continue;
    }
    char c = format[++i];
    int v = 0;
    switch (c) {
      case 'Y':
        if (!digits(4, &v)) return false;
        r.wYear = WORD(v);
        break;
      case 'y':
        if (!digits(2, &v)) return false;
        // Two-digit years pivot at 70: 69 is 2069, 70 is 1970.
        r.wYear = WORD(v < 70 ? 2000 + v : 1900 + v);
        break;
      case 'm':
        if (!digits(2, &v)) return false;
        r.wMonth = WORD(v);
        break;
      case 'd':
        if (!digits(2, &v)) return false;
        r.wDay = WORD(v);
        break;
      case 'H':
        if (!digits(2, &v) || v > 23) return false;
        r.wHour = WORD(v);
        break;
      case 'M':
        if (!digits(2, &v) || v > 59) return false;
        r.wMinute = WORD(v);
        break;
      case 'S':
        if (!digits(2, &v) || v > 59) return false;
        r.wSecond = WORD(v);
        break;
      case '%':
        if (t >= text.size() || text[t] != '%') return false;
        ++t;
        break;
      default: return false;
    }
  }
  if (t != text.size()) return false;
  // Month and day are checked only now, because the last valid day depends on month and year,
  // which the format may give in any order.
  if (!IsValidDate(r.wYear, r.wMonth, r.wDay)) return false;
  r.wDayOfWeek = WORD(DayOfWeek(r.wYear, r.wMonth, r.wDay));
  *st = r;
  return true;
}

}  // namespace plat
