// Changes of the drive table reach a window as device arrival and removal with the drive named.
#include "platform/devices/device_events.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/drives.h"
#include "platform/testing/run_program.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"
#include "platform/testing/wait_until.h"

namespace {

using Log = std::vector<std::string>;
using plat::fs::DriveKind;

class DeviceEventsTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Changing the drive table takes an administrator.
    if (struct group* g = ::getgrgid(::getegid())) plat::testing::WriteFile(path("admin-group"), g->gr_name);
    WNDCLASS wc;
    wc.lpszClassName = "DeviceEventsProbe";
    wc.lpfnWndProc = [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
      if (msg != WM_DEVICECHANGE) return DefWindowProc(h, msg, wp, lp);
      std::string entry = std::to_string(wp);
      if (lp) {
        const auto* volume = reinterpret_cast<const plat::devices::DeviceBroadcastVolume*>(lp);
        for (int n = 0; n < 26; ++n)
          if (volume->dbcv_unitmask & (1u << n)) entry += std::string(" ") + char('A' + n);
        if (volume->dbcv_flags & plat::devices::kVolumeMedia) entry += " media";
      }
      log_.push_back(entry);
      return TRUE;
    };
    RegisterClass(&wc);
    window_ = CreateWindowEx(0, "DeviceEventsProbe", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    events_.reset();
    if (window_) DestroyWindow(window_);
    WindowTest::TearDown();
  }
  bool Define(char letter, bool media) {
    plat::fs::DriveInfo d;
    d.letter = letter;
    d.kind = DriveKind::Optical;
    d.hostFolder = path(std::string("discs/") + letter);
    d.fileSystem = "UDF";
    d.mediaPresent = media;
    return plat::fs::SetDrive(d);
  }
  // The next event (bounded wait: a missing event fails the test, never hangs it).
  std::string Next() {
    plat::testing::WaitUntil([&] { return !log_.empty(); }, [this] { Pump(); });
    if (log_.empty()) return "(none)";
    std::string first = log_.front();
    log_.erase(log_.begin());
    return first;
  }
  HWND window_ = nullptr;
  std::unique_ptr<plat::devices::DeviceEvents> events_;
  Log log_;
};

TEST_F(DeviceEventsTest, DrivesAndMediaComingAndGoingAreArrivalsAndRemovals) {
  ASSERT_TRUE(Define('D', false));
  events_ = plat::devices::DeviceEvents::Start(window_);
  ASSERT_NE(events_, nullptr);
  struct Step {
    char letter;
    int media;  // -1: the drive goes
    const char* event;
  } steps[] = {
      {'E', 1, "32768 E"},            // a new drive with its medium
      {'D', 1, "32768 D media"},      // a disc inserted
      {'D', 0, "32772 D media"},      // ... taken out
      {'E', -1, "32772 E"},           // the drive goes
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.letter << " media " << s.media);
    ASSERT_TRUE(s.media < 0 ? plat::fs::RemoveDrive(s.letter) : Define(s.letter, s.media == 1));
    EXPECT_EQ(Next(), s.event);
  }
  for (int i = 0; i < 20; ++i) Pump();
  EXPECT_EQ(log_, Log{}) << "nothing else";
}

// A disc put in by another process (the table is written by another program) is an arrival,
// though this process read the table a moment before.
TEST_F(DeviceEventsTest, AChangeByAnotherProcessIsSeen) {
  ASSERT_TRUE(Define('D', false));
  events_ = plat::devices::DeviceEvents::Start(window_);
  ASSERT_NE(events_, nullptr);
  ASSERT_FALSE(plat::fs::GetDrive('D')->mediaPresent);
  const auto set = plat::testing::RunProgram(
      {BuildDir() + "/bin/reg", "set", "HKLM\\System\\Drives\\D", "Media", "dword", "1"}, {"", true});
  ASSERT_EQ(set.exitCode, 0) << set.out;
  EXPECT_EQ(Next(), "32768 D media");
}

}  // namespace
