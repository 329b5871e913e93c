// logind's events reach a window as its messages, and the inhibitor locks are taken and
// released: against python-dbusmock's logind on a private bus daemon.
#include "platform/power/system_events.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/power/power.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"

namespace {

using Log = std::vector<std::string>;

// A bus daemon of the test's own, used as the system bus, with the logind mock on it.
class LogindMock {
 public:
  ~LogindMock() {
    sd_bus_flush_close_unref(bus_);
    for (pid_t pid : {mock_, daemon_})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
  }
  // Empty when it runs; else why not.
  std::string Start() {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    daemon_ = ::fork();
    if (daemon_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(::open("/dev/null", O_WRONLY), 2);
      ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    std::string address;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') address += c;
    ::close(out[0]);
    if (address.empty()) return "dbus-daemon did not start";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    mock_ = ::fork();
    if (mock_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execl("/usr/bin/python3", "python3", "-m", "dbusmock", "--template", "logind", nullptr);
      ::_exit(127);
    }
    if (sd_bus_open_system(&bus_) < 0) return "no connection to the test's bus";
    // The mock is ready once it owns logind's name (bounded wait).
    for (int i = 0; i < 200; ++i) {
      if (Call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "AddSession", "ssusb", "c1", "seat0", 1000u,
               "viewer", 1))
        return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "the logind mock did not start";
  }
  template <typename... Args>
  bool Call(const char* path, const char* iface, const char* method, const char* types, Args... args) {
    sd_bus_message* reply = nullptr;
    const int r =
        sd_bus_call_method(bus_, "org.freedesktop.login1", path, iface, method, nullptr, &reply, types, args...);
    sd_bus_message_unref(reply);
    return r >= 0;
  }
  bool EmitManagerSignal(const char* name, bool flag) {
    return Call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock", "EmitSignal", "sssav",
                "org.freedesktop.login1.Manager", name, "b", 1, "b", int(flag));
  }
  // The inhibitors taken as "Tarvo", once they are `expected` (the mock drops a released lock
  // in its own time; bounded wait): "what mode" each.
  Log Inhibitors(const Log& expected) {
    Log now;
    for (int i = 0; i < 100; ++i) {
      if ((now = InhibitorsNow()) == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return now;
  }
  Log InhibitorsNow() {
    Log out;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus_, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "ListInhibitors", nullptr, &reply, "") < 0)
      return {"(no answer)"};
    sd_bus_message_enter_container(reply, 'a', "(ssssuu)");
    const char *what, *who, *why, *mode;
    unsigned uid, pid;
    while (sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0)
      if (std::string(who) == "Tarvo") out.push_back(std::string(what) + " " + mode);
    sd_bus_message_unref(reply);
    std::sort(out.begin(), out.end());
    return out;
  }
  sd_bus* bus_ = nullptr;

 private:
  pid_t daemon_ = -1, mock_ = -1;
};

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
    ::setenv("XDG_SESSION_ID", "c1", 1);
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
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    WindowTest::TearDown();
  }
  // Pumps until the log has `count` entries (bounded: the test fails on a missing message).
  void PumpUntil(std::size_t count) {
    for (int i = 0; i < 1000 && log_.size() < count; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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
