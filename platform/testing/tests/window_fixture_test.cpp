// The window fixture's watchdog: a loop is timed from its own start, so a test that takes long
// outside loops (a loaded machine) never fails for it, while a loop nobody ends is ended. Its
// pump: bounded however slow the timers' handlers are.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// A timer slower than its period is due again as soon as it was handled (a picture timer on a
// busy machine): one Pump handles it once and comes back, the next Pump takes it again.
TEST_F(LoopWatchdogTest, PumpHandlesEachDueTimerOnce) {
  static int slow, quick;
  slow = quick = 0;
  const UINT_PTR slowTimer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
    std::this_thread::sleep_for(5ms);
    if (++slow == 50) KillTimer(nullptr, id);  // the end a held Pump would wait for
  });
  const UINT_PTR quickTimer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
    if (++quick == 50) KillTimer(nullptr, id);
  });
  std::this_thread::sleep_for(5ms);
  Pump();
  EXPECT_EQ(slow, 1);
  EXPECT_EQ(quick, 1);
  Pump();
  EXPECT_EQ(slow, 2);
  EXPECT_EQ(quick, 2);
  KillTimer(nullptr, slowTimer);
  KillTimer(nullptr, quickTimer);
}

}  // namespace
