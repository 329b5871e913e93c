// The script driver and the quit signals, on a program with a window and the message loop.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/png.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class ScriptTest : public plat::testing::MachineRootTest {
 protected:
  // Starts the probe on the headless screen with `env`; its output goes to out.txt and
  // err.txt in the machine root.
  pid_t Start(std::map<std::string, std::string> env, std::vector<std::string> args = {}) {
    env.emplace("TARVO_UI_BACKEND", "headless");
    args.insert(args.begin(), BuildDir() + "/tests/loop_probe");
    return plat::testing::StartWithEnv(args, env, path("out.txt"), path("err.txt"));
  }
  static int Wait(pid_t pid) { return plat::testing::WaitForExit(pid); }
  int RunScript(const std::string& script) {
    plat::testing::WriteFile(path("steps.txt"), script);
    return Wait(Start({{"TARVO_UI_SCRIPT", path("steps.txt")}}));
  }
  std::string Out() { return plat::testing::ReadFile(path("out.txt")); }
  std::string Err() { return plat::testing::ReadFile(path("err.txt")); }
};

TEST_F(ScriptTest, StepsDriveInputAndMessagesThenWriteTreeAndShotAndQuit) {
  const std::string script =
      "# the probe's window, then every kind of step\n"
      "wait class=loopprobe title=Probe\n"
      "wait 20\n"
      "key shift+A\n"
      "text \"\xC3\xA9\"\n"
      "click id=7\n"
      "doubleclick 250,150\n"
      "rightclick 250,150\n"
      "wheel class=LoopProbe id=7 -120\n"
      "post title=Probe WM_APP+1 5 6\n"
      "send title=Probe WM_APP+2 7 8\n"
      "command title=Probe 1001\n"
      "drag 250,150 to 260,170\n"
      "tree " +
      path("tree.json") +
      "\n"
      "shot " +
      path("shot.png") +
      "\n"
      "quit 3\n";
  ASSERT_EQ(RunScript(script), 3) << Err();
  EXPECT_EQ(Out(),
            "key 16 shift\nkey 65 shift\nchar 233\n"
            "mouse 0201 50,20 id 7\nmouse 0202 50,20 id 7\n"
            "mouse 0201 250,150 id 0\nmouse 0202 250,150 id 0\nmouse 0203 250,150 id 0\nmouse 0202 250,150 id 0\n"
            "mouse 0204 250,150 id 0\n"
            // The child leaves the wheel to the default, which hands it to the parent.
            "wheel -120 id 7\nwheel -120 id 0\napp1 5 6\napp2 7 8\ncommand 1001\n"
            "mouse 0201 250,150 id 0\nmouse 0202 260,170 id 0\n"
            "end 3\n");
  const std::string tree = plat::testing::ReadFile(path("tree.json"));
  EXPECT_NE(tree.find("\"parent\": null, \"class\": \"LoopProbe\", \"text\": \"Probe\", \"id\": 0, "
                      "\"rect\": [0, 0, 300, 200], \"visible\": true, \"enabled\": true}"),
            std::string::npos)
      << tree;
  // The clicked child holds the focus, and the tree says so.
  EXPECT_NE(tree.find("\"class\": \"LoopProbe\", \"text\": \"Child\", \"id\": 7, \"rect\": [20, 20, 120, 60], "
                      "\"visible\": true, \"enabled\": true, \"focus\": true}"),
            std::string::npos)
      << tree;
  gfx::Canvas shot;
  ASSERT_TRUE(gfx::ReadPng(path("shot.png"), shot));
  EXPECT_EQ(gfx::ColorFromPixel(shot.at(5, 5)), RGB(0, 128, 0));
  EXPECT_EQ(gfx::ColorFromPixel(shot.at(30, 30)), RGB(0, 0, 255));
}

TEST_F(ScriptTest, AWaitForAStateHoldsTheNextStepUntilTheStateHolds) {
  // The probe's staged change runs one idle phase at a time (each longer than the driver's
  // tick) and hides its child in the last one.
  const std::string change = "post title=Probe WM_APP+4 3 0\n";
  const std::string after = "post title=Probe WM_APP+1 1 2\nquit\n";
  const struct {
    std::string wait, out;
  } cases[] = {
      {"wait idle\n", "idle 3\nidle 2\nidle 1\napp1 1 2\nend 0\n"},
      {"wait idle 60000\n", "idle 3\nidle 2\nidle 1\napp1 1 2\nend 0\n"},
      {"wait gone id=7\n", "idle 3\nidle 2\nidle 1\napp1 1 2\nend 0\n"},
      {"wait gone class=LoopProbe title=Child 60000\n", "idle 3\nidle 2\nidle 1\napp1 1 2\nend 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    ASSERT_EQ(RunScript(change + c.wait + after), 0) << Err();
    EXPECT_EQ(Out(), c.out);
  }
  // Without a wait the next step comes between the phases.
  ASSERT_EQ(RunScript(change + after), 0) << Err();
  EXPECT_LT(Out().find("app1"), Out().find("idle 1")) << Out();
  // A window that is not there, or a loop with nothing to do, holds nothing up.
  ASSERT_EQ(RunScript("wait gone title=Nobody\nwait idle\n" + after), 0) << Err();
  EXPECT_EQ(Out(), "app1 1 2\nend 0\n");
}

TEST_F(ScriptTest, AStepThatCannotBeDoneEndsTheProgramSayingWhy) {
  const struct {
    std::string script, said;
  } cases[] = {
      {"wait 1\njump 3,4\n", "steps.txt, line 2: not a step: jump"},
      {"key ctrl+meta+A\n", "line 1: not a modifier (shift, ctrl, alt): meta"},
      {"key ctrl+NOKEY\n", "line 1: not a key: NOKEY"},
      {"text \"open\n", "line 1: a quote is not closed"},
      {"post title=Probe WM_NOPE\n", "line 1: not a message: WM_NOPE"},
      {"click colour=red\n", "line 1: not a window term (class=, title=, id=): colour=red"},
      {"wait class=LoopProbe\nclick class=Button\n", "line 2: no visible window class=Button"},
      {"wait title=Nobody 50\n", "line 1: no window title=Nobody after 50 ms"},
      // (A wait that gave up at once would come to the quit.)
      {"wait gone id=7 50\nquit 5\n", "line 1: window id=7 still shown after 50 ms"},
      {"post title=Probe WM_APP+4 1000 0\nwait idle 50\nquit 5\n", "line 2: still busy after 50 ms"},
      {"wait gone\n", "line 1: a window (class=, title=, id=) or a point x,y is missing"},
      {"wait idle soon\n", "line 1: unexpected words after \"wait\""},
      {"shot " + path("no/such/folder/x.png") + "\n", "line 1: cannot write " + path("no/such/folder/x.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunScript(c.script), 2);
    EXPECT_NE(Err().find("loop_probe: TARVO_UI_SCRIPT " + path("steps.txt")), std::string::npos) << Err();
    EXPECT_NE(Err().find(c.said), std::string::npos) << Err();
    EXPECT_EQ(Out().find("end"), std::string::npos);
  }
  // A script that cannot be read, and one for a screen it cannot drive.
  EXPECT_EQ(Wait(Start({{"TARVO_UI_SCRIPT", path("missing.txt")}})), 2);
  EXPECT_NE(Err().find("missing.txt: cannot read the file"), std::string::npos) << Err();
  plat::testing::WriteFile(path("steps.txt"), "quit\n");
  EXPECT_EQ(
      Wait(Start({{"TARVO_UI_SCRIPT", path("steps.txt")}, {"TARVO_UI_BACKEND", "sdl"}, {"SDL_VIDEODRIVER", "dummy"}})),
      2);
  EXPECT_NE(Err().find("the script drives the headless screen only"), std::string::npos) << Err();
}

TEST_F(ScriptTest, QuitSignalsEndTheMessageLoopOnEveryBackend) {
  for (const char* backend : {"headless", "sdl"})
    for (int sig : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(backend) + " " + std::to_string(sig));
      std::filesystem::remove(path("up"));
      const pid_t pid = Start({{"TARVO_UI_BACKEND", backend}, {"SDL_VIDEODRIVER", "dummy"}}, {path("up")});
      for (int i = 0; i < 3000 && !std::filesystem::exists(path("up")); ++i) ::usleep(10000);
      ASSERT_TRUE(std::filesystem::exists(path("up"))) << Err();
      ::kill(pid, sig);
      // The loop ends with its code and the program after it runs.
      EXPECT_EQ(Wait(pid), 0) << Err();
      EXPECT_NE(Out().find("end 0\n"), std::string::npos) << Out();
    }
}

}  // namespace
