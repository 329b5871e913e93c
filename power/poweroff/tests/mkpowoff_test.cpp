/*
 * Tests the power-off program through its switch parser and as a real child process. The fixture
 * gives the process a headless window backend and a record file, so the power requests it makes
 * can be read back as lines of text. Peer processes own windows with the class and title a test
 * names and log the messages they get into one shared file, whose order the tests compare. Peers
 * have to be up before the program runs, since it looks for their windows.
 */
#include "power/poweroff/hand_over.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "platform/power/power.h"
#include "platform/registry/registry.h"
#include "platform/sync/mutex.h"
#include "platform/ui/window.h"
#include "power/shutdownquery/tests/peer.h"
#include "platform/testing/wait_until.h"

namespace {

TEST(PowerOffSwitch, FirstOfUSHWithCase) {
  struct Case {
    std::vector<std::string> args;
    char which;
  };
  // The order of the arguments does not matter: "-S", "-U" gives 'U' and "-H", "-S" gives 'S', so
  // U outranks S and S outranks H. A match may sit inside an argument, lower case does not count,
  // and a dash and a letter in two arguments do not join.
  const Case cases[] = {
      {{"-S", "-U"}, 'U'},     {{"-H", "-S"}, 'S'}, {{"-H"}, 'H'}, {{"x-Hy"}, 'H'},
      {{"-u", "-s", "-h"}, 0}, {{"-", "U"}, 0},     {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(mkpowoff::FindSwitch(c.args), c.which);
}

class PowerOffProgramTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    ::unsetenv("TARVO_POWER");
    plat::testing::WriteFile(path("power/record"), "");
  }
  void TearDown() override {
    // Peers go first, while the machine root that holds their log and ready files is still set up.
    for (HANDLE p : peers_) power_test::StopPeer(p);
    MachineRootTest::TearDown();
  }
  // Gives the exit code, or -1 when the program could not be started. The start waits for the end,
  // so the log and the record can be read right after.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), BuildDir() + "/bin/MKPOWOFF");
    HANDLE p = plat::StartProcess(args, {.wait = true});
    if (p == nullptr) return -1;
    DWORD code = 0;
    plat::GetExitCodeProcess(p, &code);
    plat::CloseHandle(p);
    return int(code);
  }
  void Peer(const char* cls, const char* title, int answer) {
    // The ready file is named after the class, so two peers of one class in the same test would
    // share it.
    HANDLE p = power_test::StartPeer({"window", cls, title, std::to_string(answer), path("log")},
                                     path(std::string("ready-") + cls));
    // A failed assertion leaves this helper only; the calling test goes on without the peer,
    // already marked as failed.
    ASSERT_NE(p, nullptr);
    peers_.push_back(p);
  }
  std::string Recorded() { return plat::testing::ReadFile(plat::power::RecorderFile()); }
  std::vector<HANDLE> peers_;
};

TEST_F(PowerOffProgramTest, SwitchesReachTheRecorder) {
  EXPECT_EQ(Run({"-S", "-U"}), 0);
  EXPECT_EQ(Run({"-S"}), 0);
  EXPECT_EQ(Run({"/x-H"}), 0);
  // The record grows by one line per run, so it shows all three requests in order; the first run
  // gave both switches and U won.
  EXPECT_EQ(Recorded(), "poweroff\nsuspend\nhibernate\n");
  // Without the shutdown privilege nothing happens, and the exit code says so.
  ::setenv("TARVO_AS_USER", "1", 1);
  EXPECT_EQ(Run({"-U"}), 1);
  EXPECT_EQ(Recorded(), "poweroff\nsuspend\nhibernate\n");
  // An ordinary user whom logind lets power off holds it.
  plat::testing::WriteFile(path("power/logind"), "yes\n");
  EXPECT_EQ(Run({"-U"}), 0);
  EXPECT_EQ(Recorded(), "poweroff\nsuspend\nhibernate\npoweroff\n");
  ::unsetenv("TARVO_AS_USER");
}

TEST_F(PowerOffProgramTest, HandOverAsksThePlayerThenTheDesktop) {
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, mkpowoff::kExplorerKey, "Other", 0), ERROR_SUCCESS);
  Peer("infocity_bitcast", "bitcast", 0);
  Peer("DivaClass", "MGI PURE DIVA", 0);
  Peer("Progman", "Program Manager", 0);
  EXPECT_EQ(Run({}), 0);
  std::string log = plat::testing::ReadFile(path("log"));
  // Only the presence of this line is checked, not its place among the others.
  EXPECT_NE(log.find("bitcast WM_COMMAND 99\n"), std::string::npos) << log;
  std::size_t ask = log.find("MGI PURE DIVA WM_APP+100 0\n");
  std::size_t close = log.find("MGI PURE DIVA WM_CLOSE 0\n");
  std::size_t desktop = log.find("Program Manager WM_CLOSE 0\n");
  ASSERT_NE(ask, std::string::npos) << log;
  ASSERT_NE(close, std::string::npos) << log;
  ASSERT_NE(desktop, std::string::npos) << log;
  // Offsets in the one log stand for time: the player is asked, then closed, and the desktop is
  // closed last.
  EXPECT_LT(ask, close);
  EXPECT_LT(close, desktop);
  DWORD setting = 0;
  EXPECT_TRUE(plat::RegReadDword(HKEY_CURRENT_USER, mkpowoff::kExplorerKey, "Shutdown Setting", &setting));
  EXPECT_EQ(setting, 1u);
  EXPECT_EQ(Recorded(), "");
}

TEST_F(PowerOffProgramTest, PlayerThatAnswersStaysOpenAndTheDialogIsStillAsked) {
  Peer("DivaClass", "MGI PURE DIVA", 1);
  Peer("Progman", "Program Manager", 0);
  EXPECT_EQ(Run({}), 0);
  // The whole log is compared, so a WM_CLOSE to the player would fail the test. Answer 1 keeps it
  // open, where answer 0 led to its closing above.
  EXPECT_EQ(plat::testing::ReadFile(path("log")), "MGI PURE DIVA WM_APP+100 0\nProgram Manager WM_CLOSE 0\n");
}

TEST_F(PowerOffProgramTest, SecondHandOverEndsAtOnceAndMissingDesktopFails) {
  Peer("Progman", "Program Manager", 0);
  // Owning the mutex here plays a first hand-over that is still running, which makes the run end
  // with 2.
  HANDLE held = plat::CreateMutex(TRUE, mkpowoff::kMutexName);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(plat::testing::ReadFile(path("log")), "");
  plat::ReleaseMutex(held);
  plat::CloseHandle(held);
  power_test::StopPeer(peers_.back());
  // Taken off the list too, or TearDown would stop the same peer again.
  peers_.pop_back();
  EXPECT_EQ(Run({}), 1);
}

// The hand-over reaches the desktop's stand-in: its shutdown question comes up with the
// choice preselected (the setting this program writes names none it offers: shutting down),
// and the answer goes to the power layer; a cancelled question asks for nothing.
TEST_F(PowerOffProgramTest, HandOverShowsTheDesktopsShutdownQuestion) {
  constexpr WPARAM kOk = 1, kCancel = 2;  // the dialog's buttons
  HANDLE desktop = plat::StartProcess({BuildDir() + "/bin/ProgramManager"});
  ASSERT_NE(desktop, nullptr);
  peers_.push_back(desktop);
  auto waitFor = [](const char* title) {
    // Still null when the wait runs out, which the callers assert on.
    HWND found = nullptr;
    plat::testing::WaitUntil([&] { return (found = FindWindow(nullptr, title)) != nullptr; });
    return found;
  };
  auto waitRecorded = [&](const std::string& want) {
    plat::testing::WaitUntil([&] { return Recorded() == want; });
    // Reads the record once more, so a failed expectation shows the text that is really there.
    return Recorded();
  };
  // The window has to exist before the run, because a hand-over without a desktop returns 1.
  HWND manager = waitFor("Program Manager");
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, mkpowoff::kExplorerKey, "Other", 0), ERROR_SUCCESS);

  EXPECT_EQ(Run({}), 0);
  HWND question = waitFor("シャットダウン");
  ASSERT_NE(question, nullptr);
  PostMessage(question, WM_COMMAND, kOk, 0);
  EXPECT_EQ(waitRecorded("poweroff\n"), "poweroff\n");

  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, mkpowoff::kExplorerKey, "Shutdown Setting", 0x40), ERROR_SUCCESS);
  // The question is raised directly this time: a run of the program would write its own value over
  // the 0x40 that preselects hibernating.
  PostMessage(manager, WM_CLOSE, 0, 0);
  question = waitFor("シャットダウン");
  ASSERT_NE(question, nullptr);
  PostMessage(question, WM_COMMAND, kOk, 0);
  EXPECT_EQ(waitRecorded("poweroff\nhibernate\n"), "poweroff\nhibernate\n");

  PostMessage(manager, WM_CLOSE, 0, 0);
  question = waitFor("シャットダウン");
  ASSERT_NE(question, nullptr);
  PostMessage(question, WM_COMMAND, kCancel, 0);
  // The record is read only after the question has gone, when the cancel has been handled.
  plat::testing::WaitUntil([] { return FindWindow(nullptr, "シャットダウン") == nullptr; });
  EXPECT_EQ(FindWindow(nullptr, "シャットダウン"), nullptr);
  EXPECT_EQ(Recorded(), "poweroff\nhibernate\n");
}

}  // namespace
