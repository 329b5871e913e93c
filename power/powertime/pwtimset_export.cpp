// The library's one export over the per-process power-on time state.
#include "include/pwtimset.h"
#include "power/powertime/power_time.h"

extern "C" __attribute__((visibility("default"))) std::uint32_t SetHardPowerTime(std::int32_t enable,
                                                                                 std::uint32_t date,
                                                                                 std::uint32_t time) {
  // Built on the first call, under C++'s guard against concurrent callers, and kept until the
  // process exits, so accepted values carry over from one call to the next.
  static pwtimset::PowerTimeSetter setter(pwtimset::AskBiosType, pwtimset::SendToDevice);
  return setter.Set(enable, date, time);
}
