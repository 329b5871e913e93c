// The main program as a process on the headless screen of a fresh machine root, driven by a
// script: its frame comes up, and it ends through its normal exit on a script's quit and on
// SIGTERM (the settings it keeps at its end are written).
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/gfx/png.h"
#include "platform/registry/profile.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class ProgramTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    // This user administers the test machine (the first run writes machine settings).
    if (struct group* g = ::getgrgid(::getegid())) plat::testing::WriteFile(path("admin-group"), g->gr_name);
  }
  pid_t Start(const std::string& script) {
    plat::testing::WriteFile(path("steps.txt"), script);
    return plat::testing::StartWithEnv({BuildDir() + "/bin/TarvoFenView"},
                                       {{"TARVO_UI_BACKEND", "headless"},
                                        {"TARVO_UI_SCRIPT", path("steps.txt")},
                                        {"TARVO_XDG_AUTOSTART_DIR", path("autostart")}},
                                       path("out.txt"), path("err.txt"));
  }
  std::string Err() { return plat::testing::ReadFile(path("err.txt")); }
  static int SavedTime() {
    return int(plat::Profile("MORVANE", "TarvoFenView").GetProfileInt("Settings", "m_Time", -1));
  }
};

TEST_F(ProgramTest, ScriptWaitsForTheFrameWritesTreeAndShotAndQuits) {
  const pid_t pid = Start(
      "wait class=TarvoFenView 60000\n"
      "tree " +
      path("tree.json") +
      "\n"
      "shot " +
      path("shot.png") +
      "\n"
      "quit\n");
  ASSERT_EQ(plat::testing::WaitForExit(pid), 0) << Err();
  const std::string tree = plat::testing::ReadFile(path("tree.json"));
  EXPECT_NE(tree.find("\"parent\": null, \"class\": \"TarvoFenView\", \"text\": \"TarvoFenView\", \"id\": 0, "
                      "\"rect\": [0, 0, 1024, 768], \"visible\": true, \"enabled\": true"),
            std::string::npos)
      << tree;
  gfx::Canvas shot;
  ASSERT_TRUE(gfx::ReadPng(path("shot.png"), shot));
  EXPECT_EQ(shot.width(), 1024);
  EXPECT_EQ(shot.height(), 768);
  EXPECT_EQ(SavedTime(), 720) << "the end's settings";
}

TEST_F(ProgramTest, SigtermEndsThroughTheNormalExitAndSavesTheSettings) {
  const pid_t pid = Start("wait class=TarvoFenView 60000\ntree " + path("up.json") + "\n");
  for (int i = 0; i < 6000 && !std::filesystem::exists(path("up.json")); ++i) ::usleep(10000);
  ASSERT_TRUE(std::filesystem::exists(path("up.json"))) << Err();
  EXPECT_EQ(SavedTime(), -1);
  ::kill(pid, SIGTERM);
  EXPECT_EQ(plat::testing::WaitForExit(pid), 0) << Err();
  EXPECT_EQ(SavedTime(), 720);
}

}  // namespace
