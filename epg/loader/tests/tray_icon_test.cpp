// The tray icon as a StatusNotifierItem, against a watcher on a session bus of the test's
// own: its title, tool tip and picture, a press through Activate, and its end. Without a
// panel the icon is still shown (and recorded) but no item is made.
#include "epg/loader/shell/tray_icon.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include "platform/testing/bus_daemon.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"

namespace {

constexpr UINT kCallback = WM_APP + 1;

// Fixture that plays two roles at once: the window that owns the icon, and a D-Bus client that
// looks at the icon from the panel's side. Window messages are counted in presses_, while bus_
// reads properties and calls methods.
class TrayIconTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    ::setenv("TARVO_TRAY_RECORD", path("tray.txt").c_str(), 1);
    WNDCLASS wc;
    wc.lpszClassName = "TrayOwner";
    // The lambda captures the fixture, so the window must be destroyed while the fixture still
    // lives; TearDown does that.
    wc.lpfnWndProc = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == kCallback) ++presses_;
      return DefWindowProc(w, m, wp, lp);
    };
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "TrayOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    icon_ = new ctl::IconObject;
    icon_->pixels = gfx::Canvas(16, 16, 0xFF2050C0u);
  }
  // The client connection closes and the watcher ends before the daemon they talk to is stopped.
  // The check on watcher_ matters because kill with -1 would signal every process the user may
  // signal; waitpid then reaps the child.
  void TearDown() override {
    sd_bus_flush_close_unref(bus_);
    if (watcher_ > 0) ::kill(watcher_, SIGTERM), ::waitpid(watcher_, nullptr, 0);
    daemon_.Stop();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("TARVO_TRAY_RECORD");
    DestroyWindow(owner_);
    delete icon_;
    MachineRootTest::TearDown();
  }
  // A session bus with a panel's watcher on it; empty when it runs, else why not.
  std::string StartBus(bool withWatcher) {
    const std::string address = daemon_.Start();
    if (address.empty()) return "dbus-daemon did not start";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // sd_bus_open_user takes its address from DBUS_SESSION_BUS_ADDRESS, so the variable has to be
    // set first or the connection would go to another bus.
    if (sd_bus_open_user(&bus_) < 0) return "no connection to the test's bus";
    if (!withWatcher) return "";
    watcher_ = ::fork();
    if (watcher_ == 0) {
      // Only the child gets here. execl returns only on failure, and _exit then ends the copy
      // without running the parent's exit handlers or the remaining tests.
      const std::string script = std::string(TARVO_SOURCE_DIR) + "/epg/loader/tests/sni_watcher.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), nullptr);
      ::_exit(127);
    }
    // A running process is not enough: the icon must find the watcher's name on the bus, so the
    // test goes on only once that name has an owner.
    if (plat::testing::WaitUntil([this] { return HasOwner("org.kde.StatusNotifierWatcher"); })) return "";
    return "the watcher did not start";
  }
  // A failed call leaves has at 0 and so counts as no owner.
  bool HasOwner(const std::string& name) {
    sd_bus_message* reply = nullptr;
    int has = 0;
    if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", nullptr, &reply, "s", name.c_str()) >= 0)
      sd_bus_message_read(reply, "b", &has);
    sd_bus_message_unref(reply);
    return has != 0;
  }
  // The "(none)" result turns a bus error into a readable mismatch in the caller's EXPECT_EQ. On
  // success sd-bus hands over a malloc'ed string, which is copied and freed here.
  std::string Property(const std::string& item, const char* name) {
    char* value = nullptr;
    if (sd_bus_get_property_string(bus_, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", name,
                                   nullptr, &value) < 0)
      return "(none)";
    std::string s = value;
    free(value);
    return s;
  }
  // The press reaches the window procedure through this thread's message queue, so the queue is
  // drained while waiting. The wait's result is dropped; the caller's check of presses_ decides.
  void PumpUntilPressed() {
    plat::testing::WaitUntil([this] { return presses_ != 0; },
                             [] {
                               MSG m;
                               while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
                             });
  }

  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
  sd_bus* bus_ = nullptr;
  plat::testing::BusDaemon daemon_;
  pid_t watcher_ = -1;
  int presses_ = 0;
};

TEST_F(TrayIconTest, AnItemOnThePanelShowsTheTipAndPictureAndTakesPresses) {
  const std::string failed = StartBus(true);
  if (!failed.empty()) GTEST_SKIP() << failed;
  loader::TrayIcon tray;
  ASSERT_TRUE(tray.Add(owner_, 128, kCallback, icon_, "EPG受信"));
  ASSERT_NE(tray.Item(), nullptr);
  const std::string item = tray.Item()->BusName();
  EXPECT_EQ(Property(item, "Title"), "EPG受信");
  EXPECT_EQ(Property(item, "Id"), "MTEPGVBI");

  // The picture: one 16 x 16 pixmap, ARGB in network byte order.
  sd_bus_message* reply = nullptr;
  ASSERT_GE(sd_bus_get_property(bus_, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "IconPixmap",
                                nullptr, &reply, "a(iiay)"),
            0);
  int w = 0, h = 0;
  const void* bytes = nullptr;
  size_t size = 0;
  // The containers are entered from the outside in, first the array and then its struct, before
  // the fields can be read in order.
  ASSERT_GE(sd_bus_message_enter_container(reply, 'a', "(iiay)"), 0);
  ASSERT_GE(sd_bus_message_enter_container(reply, 'r', "iiay"), 0);
  ASSERT_GE(sd_bus_message_read(reply, "ii", &w, &h), 0);
  ASSERT_GE(sd_bus_message_read_array(reply, 'y', &bytes, &size), 0);
  const auto* b = static_cast<const unsigned char*>(bytes);
  // The pointer from read_array points into the message, so the four bytes are copied before the
  // unref. A short array gives an empty vector, which fails the comparison instead of being read
  // past its end.
  const std::vector<int> first = size >= 4 ? std::vector<int>{b[0], b[1], b[2], b[3]} : std::vector<int>{};
  sd_bus_message_unref(reply);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(size, 16u * 16u * 4u);
  // The canvas was filled with 0xFF2050C0, which in big-endian order is FF, 20, 50, C0.
  EXPECT_EQ(first, (std::vector<int>{0xFF, 0x20, 0x50, 0xC0}));

  ASSERT_GE(sd_bus_call_method(bus_, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                               nullptr, nullptr, "ii", 5, 5),
            0);
  PumpUntilPressed();
  EXPECT_EQ(presses_, 1);

  tray.Modify("EPG受信中");
  EXPECT_EQ(Property(item, "Title"), "EPG受信中");
  tray.Delete();
  // The wait's result is ignored because the next line asks again and carries the failure message.
  plat::testing::WaitUntil([&] { return !HasOwner(item); });
  EXPECT_FALSE(HasOwner(item)) << "the item leaves the bus with the icon";
  EXPECT_EQ(plat::testing::ReadFile(path("tray.txt")), "add 128 EPG受信\nmodify 128 EPG受信中\ndelete 128\n");
}

TEST_F(TrayIconTest, WithoutAPanelNoItemIsMade) {
  // The bus runs and is reachable here, so the missing watcher alone accounts for the missing
  // item.
  const std::string failed = StartBus(false);
  if (!failed.empty()) GTEST_SKIP() << failed;
  loader::TrayIcon tray;
  ASSERT_TRUE(tray.Add(owner_, 128, kCallback, icon_, "EPG受信"));
  EXPECT_EQ(tray.Item(), nullptr);
  EXPECT_TRUE(tray.Shown());
}

}  // namespace
