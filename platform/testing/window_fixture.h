// Window tests on the headless screen: a machine root, the headless backend, a pump, input
// at a point or at a window's centre, captures and pixel probes, comparison with a golden
// PNG, and a watchdog so that no test hangs. Every window test's fixture derives from it.
// The watchdog times each loop of the test's thread from that loop's start (never the test
// from its own), and the time the test spends outside loops since it last did something
// (pumped, or a loop ended): a busy machine slows a test down but never fails it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/window.h"

namespace plat::testing {

// Modifier keys held around a key stroke.
enum KeyModifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

class WindowTest : public MachineRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Handles every pending message (sent, posted, painting, due timers: each timer once) with
  // the pre-translation walk, as a program's loop does; a WM_QUIT is dropped.
  static void Pump();

  // Input as the user gives it; queued, handled by the next Pump or loop. A stroke with
  // modifiers is handled while they are held.
  static void Key(UINT vk, unsigned modifiers = 0);
  static void Text(const std::string& utf8);
  static POINT Centre(HWND h);  // of the window rectangle, on the screen
  static void Click(POINT screen, UINT downMessage = WM_LBUTTONDOWN);
  static void Click(HWND h) { Click(Centre(h)); }
  static void DoubleClick(POINT screen);
  static void Drag(POINT from, POINT to);
  static void Wheel(POINT screen, int delta);

  // The composited screen (null) or one top-level window, after pending painting.
  static gfx::Canvas Capture(HWND top = nullptr);
  static COLORREF ScreenAt(int x, int y);
  // Whether `actual` matches the PNG at `golden` (each channel within `tolerance`). With
  // TARVO_UPDATE_GOLDEN=1 in the environment the file is rewritten from `actual` instead.
  static ::testing::AssertionResult MatchesGolden(const gfx::Canvas& actual, const std::string& golden,
                                                  int tolerance = 0);

  // Runs a program (argv[0] its path) while this thread keeps handling messages, so that
  // it can send to this thread's windows; answers its exit code, -1 when it did not exit.
  static int RunWhilePumping(std::vector<std::string> argv);

  // How long one loop may run from its start before the watchdog ends it; set before SetUp.
  std::chrono::milliseconds loopLimit_ = std::chrono::seconds(60);

 private:
  static void ModalWatchdog(HWND, UINT, UINT_PTR id, DWORD);
  void LoopStartsOrEnds(bool started);
  static void NoteProgress();
  UINT_PTR watchdogTimer_ = 0;
  std::thread watchdog_;
  std::mutex watchdogMu_;
  std::condition_variable watchdogCv_;
  bool testDone_ = false;
  std::thread::id testThread_;
};

}  // namespace plat::testing
