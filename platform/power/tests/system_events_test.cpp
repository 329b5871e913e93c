// logind's events reach a window as its messages, and the inhibitor locks are taken and
// released: against python-dbusmock's logind on a private bus daemon.
#include "platform/power/system_events.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/power/power.h"
#include "platform/power/tests/logind_mock.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"
#include "platform/testing/wait_until.h"

namespace {

using Log = std::vector<std::string>;
using plat::testing::LogindMock;

// The locks logind holds for "Tarvo", as "what mode".
#define EXPECT_INHIBITORS(...)                                   \
  do {                                                            \
    const Log expected{__VA_ARGS__};                              \
    EXPECT_EQ(logind_.Inhibitors(expected), expected);            \
  } while (0)

class SystemEventsTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ::unsetenv("TARVO_POWER");
    const std::string failed = logind_.Start();
    if (!failed.empty()) GTEST_SKIP() << failed;
    WNDCLASS wc;
    wc.lpszClassName = "SystemEventsProbe";
    wc.lpfnWndProc = [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
      switch (msg) {
        case WM_POWERBROADCAST: log_.push_back("power-" + std::to_string(wp)); return wp == 0 ? queryAnswer_ : TRUE;
        case WM_WTSSESSION_CHANGE: log_.push_back("session-" + std::to_string(wp)); return 0;
        case WM_QUERYENDSESSION: log_.push_back("query-end"); return TRUE;
        case WM_ENDSESSION: log_.push_back("end-" + std::to_string(wp)); return 0;
        default: return DefWindowProc(h, msg, wp, lp);
      }
    };
    RegisterClass(&wc);
    window_ = CreateWindowEx(0, "SystemEventsProbe", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    events_.reset();
    if (window_) DestroyWindow(window_);
    WindowTest::TearDown();
  }
  // Pumps until the log has `count` entries (bounded: the test fails on a missing message).
  void PumpUntil(std::size_t count) {
    plat::testing::WaitUntil([&] { return log_.size() >= count; }, [this] { Pump(); });
  }
  LogindMock logind_;
  HWND window_ = nullptr;
  std::unique_ptr<plat::power::SystemEvents> events_;
  Log log_;
  LRESULT queryAnswer_ = TRUE;
};

TEST_F(SystemEventsTest, SleepAndShutdownGoThroughTheQueryAndHoldDelayLocksUntilHandled) {
  events_ = plat::power::SystemEvents::Start(window_);
  ASSERT_NE(events_, nullptr);
  EXPECT_INHIBITORS("shutdown delay", "sleep delay");

  ASSERT_TRUE(logind_.EmitManagerSignal("PrepareForSleep", true));
  PumpUntil(2);
  EXPECT_EQ(log_, (Log{"power-0", "power-4"})) << "query, then suspend";
  EXPECT_INHIBITORS("shutdown delay");  // the sleep goes on once handled
  ASSERT_TRUE(logind_.EmitManagerSignal("PrepareForSleep", false));
  PumpUntil(3);
  EXPECT_EQ(log_.back(), "power-7") << "resume";
  EXPECT_INHIBITORS("shutdown delay", "sleep delay");  // held again for the next sleep

  log_.clear();
  ASSERT_TRUE(logind_.EmitManagerSignal("PrepareForShutdown", true));
  PumpUntil(2);
  EXPECT_EQ(log_, (Log{"query-end", "end-1"}));
  EXPECT_INHIBITORS("sleep delay");

  events_.reset();
  EXPECT_INHIBITORS();  // released when the bridge stops
}

TEST_F(SystemEventsTest, LockAndUnlockOfThisSessionReachTheWindow) {
  events_ = plat::power::SystemEvents::Start(window_);
  ASSERT_NE(events_, nullptr);
  ASSERT_TRUE(logind_.Call("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "Lock", ""));
  ASSERT_TRUE(logind_.Call("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "Unlock", ""));
  PumpUntil(2);
  EXPECT_EQ(log_, (Log{"session-7", "session-8"}));
}

// Keep-awake holds an idle lock until released; a recording holds a sleep block.
TEST_F(SystemEventsTest, KeepAwakeAndTheSleepBlockAreTakenAndReleased) {
  plat::power::KeepAwake();
  plat::power::KeepAwake();
  EXPECT_INHIBITORS("idle block");  // one lock however often
  plat::power::BlockSleep(true);
  EXPECT_INHIBITORS("idle block", "sleep block");
  plat::power::ReleaseKeepAwake();
  plat::power::BlockSleep(false);
  EXPECT_INHIBITORS();
}

}  // namespace
