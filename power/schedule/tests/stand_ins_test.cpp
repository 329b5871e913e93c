// The schedule's side programs started for real: the stand-ins in the build's program
// folder are found by the names the schedule uses, start, and record what they were given.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/text.h"
#include "platform/ui/window.h"
#include "power/schedule/side_programs.h"
#include "power/schedule/tests/schedule_fixture.h"
#include "platform/testing/wait_until.h"

namespace wakeup_test {
namespace {

class StandInTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_POWER", "record", 1);         // keep-awake goes to the recorder
    ::setenv("TARVO_UI_BACKEND", "headless", 1);  // inherited by the stand-ins
    bin = BuildDir() + "/bin/";
  }
  // The log line a stand-in writes once it runs, waited for.
  bool WaitForLine(const std::string& log, const std::string& line) {
    if (plat::testing::WaitUntil(
            [&] { return plat::testing::ReadFile(path("outside/" + log)).find(line + "\n") != std::string::npos; }))
      return true;
    ADD_FAILURE() << log << ": " << plat::testing::ReadFile(path("outside/" + log));
    return false;
  }
  bool WaitForNoWindow(const char* cls) {
    return plat::testing::WaitUntil([cls] { return FindWindow(cls, nullptr) == nullptr; });
  }
  std::string bin;
};

TEST(DesktopSession, DisplaySetAndWindowLayerNotHeldHeadless) {
  struct Case {
    const char* backend;
    const char* display;
    const char* wayland;
    bool session;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false}, {nullptr, ":0", nullptr, true},     {nullptr, nullptr, "wayland-0", true},
      {nullptr, "", "", false},           {"headless", ":0", nullptr, false}, {"sdl", ":0", nullptr, true},
      {"sdl", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wakeup::DesktopSessionPresent(c.backend, c.display, c.wayland), c.session)
        << (c.backend ? c.backend : "-") << ' ' << (c.display ? c.display : "-") << ' '
        << (c.wayland ? c.wayland : "-");
  }
}

// Without a session the steps themselves start "MTWakeup2 -getmail" two minutes before
// the start; with one the state machine starts nothing, so the program is asked directly.
TEST_F(StandInTest, WakeupProgramByNameOwnsItsWindowUntilClosed) {
  struct Case {
    bool session;
    const char* line;
  };
  for (const Case& c : {Case{false, "MTWakeup2 -getmail"}, Case{true, "MTWakeup -report"}}) {
    ::mkdir(path("TVscd").c_str(), 0755);
    wakeup::SidePrograms programs(bin, [&] { return c.session; });
    std::vector<std::uint8_t> settings(20000);
    wakeup::Schedule schedule(wakeup::EntryFolder(path("TVscd/")), programs, settings.data());
    const SYSTEMTIME start = plat::MakeSystemTime(2031, 5, 6, 20, 0);
    wakeup::Record r = MakeRecord(start, 30);
    ASSERT_EQ(schedule.AddEntry(r, plat::AddMinutes(start, -60)), 1);
    int mode = 0;
    for (int seconds : {-600, -290, -280, -110}) schedule.Step(plat::AddSeconds(start, seconds), &mode);
    if (c.session) {
      ASSERT_EQ(programs.StartWakeupHelper(2), 1);
    }
    ASSERT_TRUE(WaitForLine("mtwakeup.log", c.line));
    HWND w = FindWindow("MTWAKEUP", nullptr);
    ASSERT_NE(w, nullptr) << c.line;
    SendMessage(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForNoWindow("MTWAKEUP")) << c.line;
    ASSERT_EQ(schedule.CancelEntry(r), 1);
  }
  EXPECT_EQ(plat::testing::ReadFile(path("outside/mtwakeup.log")), "MTWakeup2 -getmail\nMTWakeup -report\n");
}

// The message programs read "timemsgbox.tmp" from the host's current folder (they inherit
// it), show it and are ended through the handle the schedule kept.
TEST_F(StandInTest, MessageProgramsShowTheMessageFileUntilClosed) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(root().c_str()), 0);
  wakeup::SidePrograms programs(bin, [] { return false; });
  wakeup::Record r = MakeRecord(plat::MakeSystemTime(2031, 5, 6, 20, 0), 45);
  std::int32_t powerOff = 1;

  programs.ShowStartMessage(r);
  EXPECT_TRUE(WaitForLine("timemsgbox.log", "Brevist 20:00 から録画を開始します。"));
  EXPECT_NE(FindWindow("Brevist", nullptr), nullptr);
  programs.CloseStartMessage();
  EXPECT_TRUE(WaitForNoWindow("Brevist"));

  programs.ShowEndMessage(r, &powerOff);
  EXPECT_TRUE(WaitForLine("timemsgbox.log",
                          "Caldrin 20:45 に録画が終了しました。&Wendlemarchを終了させ、装置の電源をOFFします。"));
  EXPECT_NE(FindWindow("Caldrin", nullptr), nullptr);
  programs.CloseEndMessage();
  EXPECT_TRUE(WaitForNoWindow("Caldrin"));
  ASSERT_EQ(::chdir(cwd), 0);
}

}  // namespace
}  // namespace wakeup_test
