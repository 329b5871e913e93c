/*
 * Decides from the recording slots whether a recording can be taken at an asked time, and
 * separately forwards the question to the scheduler library. The caller does the second step only
 * when the first answered 1.
 */
#include "app/shell/frame/busy_query.h"

#include "include/epgplanlink.h"
#include "platform/process/library.h"

int AskedMinuteOfDay(LPARAM minutes) {
  const long long m = static_cast<long long>(minutes);
  // 1500 minutes are 25 hours: 25 mod 24 = 1, times 60, plus 1500 mod 60 = 0, gives 60.
  return static_cast<int>((m / 60 % 24) * 60 + m % 60);
}

int BusyTimeAnswer(bool haveMainView, bool haveVideoView, std::span<const SlotBusyState> slots, LPARAM minutes) {
  if (!haveMainView || !haveVideoView) return 2;
  const int asked = AskedMinuteOfDay(minutes);
  for (const SlotBusyState& slot : slots)
    if (slot.busy && asked < slot.endMinuteOfDay) return 2;
  return 1;
}

bool PassBusyQueryToScheduler(WPARAM wParam, LPARAM lParam) {
  // Loaded once and kept: the scheduler is asked again on every question.
  static HMODULE library = plat::LoadLibrary("EpgPlanLink.DLL");
  // A failed load is kept too, so later questions return here without another try.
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
