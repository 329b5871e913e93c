// The window fixture's watchdog: a loop is timed from its own start, so a test that takes long
// outside loops (a loaded machine) never fails for it, while a loop nobody ends is ended.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"

namespace {

using namespace std::chrono_literals;

class LoopWatchdogTest : public plat::testing::WindowTest {
 protected:
  LoopWatchdogTest() { loopLimit_ = 300ms; }
};

TEST_F(LoopWatchdogTest, TimesEachLoopFromItsStartNeverTheTest) {
  // The test's own work outside loops, longer than a loop may run: no loop runs, nothing fails.
  const auto until = std::chrono::steady_clock::now() + 2 * loopLimit_;
  while (std::chrono::steady_clock::now() < until) Pump();
  // A loop started after that time and ended by what it waits for is no hang either.
  static bool ended;
  ended = false;
  const UINT_PTR end = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ended = true;
  });
  plat::ui::RunModalLoop([] { return ended; });
  KillTimer(nullptr, end);
  EXPECT_TRUE(ended);
  // A loop nobody ends is ended by the watchdog, and the test fails.
  EXPECT_NONFATAL_FAILURE(plat::ui::RunModalLoop([] { return false; }), "a modal loop did not end");
}

}  // namespace
