#include "app/main_window/frame/current_program.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace shell {
namespace {

// Minutes since 1970-01-01 of a calendar minute, in one local frame for every value.
long long MinuteOf(int year, unsigned month, unsigned day, long long minuteOfDay) {
  const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return date.time_since_epoch().count() * 1440LL + minuteOfDay;
}

// "YYYYMMDD" as its midnight; nothing for a text that is no date.
std::optional<long long> DateMinute(const std::string& text) {
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int year = std::atoi(text.substr(0, 4).c_str());
  const unsigned month = unsigned(std::atoi(text.substr(4, 2).c_str()));
  const unsigned day = unsigned(std::atoi(text.substr(6, 2).c_str()));
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  if (!ymd.ok()) return std::nullopt;
  return MinuteOf(year, month, day, 0);
}

// The channel's number text (" %02d ") as a number; -1 when it holds none.
int NumberOf(const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? -1 : int(n);
}

// Minutes are counted from the day's midnight, so a late-night programme (2530) is told
// from the same day's early morning (0130).
guide::CEpgProgram* ProgramCovering(const guide::CEpgChannel& channel, long long minute) {
  for (const auto& p : channel.programs) {
    if (p->allDay) return p;
    if (p->GetStartMinute() <= minute && minute < p->GetEndMinute()) return p;
  }
  return nullptr;
}

}  // namespace

CurrentProgram FindCurrentProgram(const guide::CEpgTable& table, int channel, const SYSTEMTIME& now) {
  const long long nowMinute = MinuteOf(now.wYear, now.wMonth, now.wDay, now.wHour * 60LL + now.wMinute);
  for (std::size_t i = 0; i < table.GetDayCount(); ++i) {
    guide::CEpgDay* day = table.GetDayAt(i);
    const std::optional<long long> midnight = DateMinute(day->date);
    if (!midnight || day->channels.empty()) continue;
    if (*midnight + day->GetFirstStart() > nowMinute) break;
    if (*midnight + day->GetLastEnd() < nowMinute) continue;
    guide::CEpgIterator it(day);
    it.Begin();
    while (it.GetPosition()) {
      guide::CEpgChannel* c = it.GetNext();
      if (NumberOf(c->numberText) != channel) continue;
      return {day, c, ProgramCovering(*c, nowMinute - *midnight)};
    }
  }
  return {};
}

}  // namespace shell
