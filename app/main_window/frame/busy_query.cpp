/*
 * Turns a question about a time of day into a busy or free answer, and hands accepted questions on
 * to the scheduler library. The minutes become a full date near the present, which is then
 * compared with the end of each busy slot. The caller, CMainFrame::OnScheduleQuery, joins the two
 * halves and hands a question on only when the answer is 1.
 */
#include "app/main_window/frame/busy_query.h"

#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/process/library.h"

int AskedMinuteOfDay(LPARAM minutes) {
  const long long m = static_cast<long long>(minutes);
  return static_cast<int>((m / 60 % 24) * 60 + m % 60);
}

SYSTEMTIME AskedTime(const SYSTEMTIME& now, LPARAM minutes) {
  // C++ remainders keep the sign, so negative minutes are folded back into the day: -30 becomes
  // 1410, which is 23:30.
  const int asked = (AskedMinuteOfDay(minutes) % 1440 + 1440) % 1440;
  SYSTEMTIME t = now;
  t.wHour = static_cast<WORD>(asked / 60);
  t.wMinute = static_cast<WORD>(asked % 60);
  t.wSecond = t.wMilliseconds = 0;
  const std::int64_t away = plat::SecondsBetween(now, t);
  // At 23:50 an asked 00:10 lies 85200 seconds back on today's date, so it moves to tomorrow.
  if (away > 12 * 3600) return plat::AddDays(t, -1);
  if (away <= -12 * 3600) return plat::AddDays(t, 1);
  return plat::AddSeconds(t, 0);
}

int BusyTimeAnswer(bool haveMainView, bool haveVideoView, std::span<const shell::SlotBusy> slots, const SYSTEMTIME& now,
                   LPARAM minutes) {
  if (!haveMainView || !haveVideoView) return 2;
  // Whole dates: a recording over midnight is still busy at the late minutes of its first day.
  const SYSTEMTIME asked = AskedTime(now, minutes);
  // A slot that ends exactly at the asked time no longer blocks it.
  for (const shell::SlotBusy& slot : slots)
    if (slot.busy && (!slot.end || plat::CompareSystemTime(asked, *slot.end) < 0)) return 2;
  return 1;
}

bool PassBusyQueryToScheduler(WPARAM wParam, LPARAM lParam) {
  // Loaded once and kept: the scheduler is asked again on every question.
  static HMODULE library = plat::LoadLibrary("EpgPlanLink.DLL");
  if (!library) return false;
  using ByOrdinal = void* (*)(int);
  auto byOrdinal = reinterpret_cast<ByOrdinal>(plat::GetProcAddress(library, "EpgPlanLink_GetProcByOrdinal"));
  if (!byOrdinal) return false;
  using Confirm = int (*)(int, int);
  auto confirm = reinterpret_cast<Confirm>(byOrdinal(41));
  if (!confirm) return false;
  confirm(static_cast<int>(wParam), static_cast<int>(lParam));
  return true;
}
