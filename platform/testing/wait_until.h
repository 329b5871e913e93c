// Waiting in tests for a state that something else brings about: another thread, a process,
// a timer of this thread (when `between` pumps). Never for a time: a loaded machine takes
// longer, and the wait takes longer with it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace plat::testing {

// Asks `reached` until it answers true, calling `between` (a pump, a paint) in between and
// giving the processor away a moment. Its only limit is a hang guard far beyond any
// machine's slowness and under the test runner's time-out, so that a state that never comes
// fails the test instead of hanging it. Answers whether the state was reached.
inline bool WaitUntil(const std::function<bool()>& reached, const std::function<void()>& between = {}) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(80);
  while (!reached()) {
    if (std::chrono::steady_clock::now() > giveUp) return reached();
    if (between) between();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace plat::testing
