/*
 * Reads milliseconds from steady_clock, or from a shared atomic while a test has fixed the time.
 */
#include "platform/media/clock.h"

#include <atomic>
#include <chrono>

namespace media {
namespace {
std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_ms{0};
}  // namespace

std::int64_t NowMs() {
  if (g_fixed) return g_ms;
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetTestClockMs(std::optional<std::int64_t> ms) {
  // The value goes in before the flag, so switching to the fixed clock cannot expose the old time.
  if (ms) g_ms = *ms;
  g_fixed = ms.has_value();
}

void AdvanceTestClockMs(std::int64_t ms) { g_ms += ms; }
bool TestClockSet() { return g_fixed; }

}  // namespace media
