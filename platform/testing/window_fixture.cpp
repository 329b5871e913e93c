#include "platform/testing/window_fixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/gfx/png.h"
#include "platform/ui/screen.h"

extern char** environ;

namespace plat::testing {

namespace {

// A loop of the test's thread still running `loopLimit_` after it started is ended (and the
// test fails); a thread that does nothing for this long outside loops, or stays in a loop
// that long beyond its limit (stuck in a handler), ends the process. Both far beyond what
// any test needs on a loaded machine: they only turn a hang into a failure before the test
// runner's own time-out.
constexpr auto kStuckLimit = std::chrono::seconds(90);

using Clock = std::chrono::steady_clock;
std::atomic<Clock::rep> gLastProgress{0};  // when the test last pumped or a loop ended
std::atomic<Clock::rep> gLoopStart{0};     // 0 outside loops

}  // namespace

void WindowTest::NoteProgress() { gLastProgress = Clock::now().time_since_epoch().count(); }

void WindowTest::SetUp() {
  ::setenv("TARVO_UI_BACKEND", "headless", 1);
  MachineRootTest::SetUp();
  plat::ui::SetScreenDriven(true);  // the test answers what it opens
  // No test may hang: a loop of the test's thread still running long after it started is
  // ended with WM_QUIT (every loop ends on it) and fails the test; a test stuck in a
  // handler or outside any loop ends the process.
  testThread_ = std::this_thread::get_id();
  gLoopStart = 0;
  NoteProgress();
  plat::ui::SetLoopObserver([this](bool started) { LoopStartsOrEnds(started); });
  testDone_ = false;
  watchdog_ = std::thread([this] {
    std::unique_lock lock(watchdogMu_);
    while (!watchdogCv_.wait_for(lock, std::chrono::seconds(1), [this] { return testDone_; })) {
      const Clock::rep now = Clock::now().time_since_epoch().count();
      const Clock::rep loop = gLoopStart, last = gLastProgress;
      const Clock::rep since = loop ? loop : last;
      const Clock::duration limit = kStuckLimit + (loop ? Clock::duration(loopLimit_) : Clock::duration(0));
      if (now - since > limit.count()) {
        std::fprintf(stderr, "test hung: ending the process\n");
        std::abort();
      }
    }
  });
}

void WindowTest::LoopStartsOrEnds(bool started) {
  if (std::this_thread::get_id() != testThread_) return;  // another thread's loop is its own
  if (started) {
    gLoopStart = Clock::now().time_since_epoch().count();
    watchdogTimer_ = SetTimer(nullptr, 0, UINT(loopLimit_.count()), &ModalWatchdog);
  } else {
    KillTimer(nullptr, watchdogTimer_);
    watchdogTimer_ = 0;
    gLoopStart = 0;
    NoteProgress();
  }
}

void WindowTest::TearDown() {
  // A key a test left held would reach the next test as a repeat.
  for (int vk = 1; vk < 256; ++vk)
    if (GetAsyncKeyState(vk) & 0x8000) plat::ui::InjectKey(UINT(vk), false);
  Pump();
  plat::ui::SetLoopObserver(nullptr);
  if (watchdogTimer_) KillTimer(nullptr, watchdogTimer_);
  {
    std::lock_guard lock(watchdogMu_);
    testDone_ = true;
  }
  watchdogCv_.notify_all();
  watchdog_.join();
  plat::ui::SetScreenDriven(false);
  MachineRootTest::TearDown();
}

void WindowTest::ModalWatchdog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  ADD_FAILURE() << "a modal loop did not end: ended by the watchdog";
  PostQuitMessage(1);
}

void WindowTest::Pump() {
  NoteProgress();
  // A timer whose handler takes longer than its period (a video pane's picture timer on a
  // busy machine) is due again as soon as it was handled: taking it again would hold the
  // test here until the timer stops (a title played to its end). Each timer is handled once;
  // when one comes up again, nothing but due timers is left.
  std::set<std::pair<HWND, UINT_PTR>> ticked;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
    if (m.message == WM_TIMER && ticked.count({m.hwnd, m.wParam})) break;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) break;
    if (m.message == WM_TIMER) ticked.insert({m.hwnd, m.wParam});
    if (m.message == WM_QUIT) continue;
    if (plat::ui::WalkPreTranslateTree(nullptr, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void WindowTest::Key(UINT vk, unsigned modifiers) {
  const UINT held[] = {modifiers & kShift ? VK_SHIFT : 0u, modifiers & kCtrl ? VK_CONTROL : 0u,
                       modifiers & kAlt ? VK_MENU : 0u};
  for (UINT m : held)
    if (m) plat::ui::InjectKey(m, true);
  plat::ui::InjectKey(vk, true);
  // The key state is the injection's: the stroke is handled before the modifiers go up.
  if (modifiers) Pump();
  plat::ui::InjectKey(vk, false);
  for (UINT m : held)
    if (m) plat::ui::InjectKey(m, false);
}

void WindowTest::Text(const std::string& utf8) { plat::ui::InjectText(utf8); }

POINT WindowTest::Centre(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void WindowTest::Click(POINT p, UINT downMessage) {
  plat::ui::InjectMouseMove(p);
  plat::ui::InjectMouseButton(downMessage, p, true);
  plat::ui::InjectMouseButton(downMessage, p, false);
}

void WindowTest::DoubleClick(POINT p) {
  Click(p);
  Click(p);
}

void WindowTest::Drag(POINT from, POINT to) {
  plat::ui::InjectMouseMove(from);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, from, true);
  Pump();  // the press may take the capture before the moves
  plat::ui::InjectMouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
  plat::ui::InjectMouseMove(to);
  Pump();
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, to, false);
}

void WindowTest::Wheel(POINT p, int delta) {
  plat::ui::InjectMouseMove(p);
  plat::ui::InjectWheel(p, delta);
}

gfx::Canvas WindowTest::Capture(HWND top) {
  std::vector<HWND> tops;
  EnumThreadWindows(GetCurrentThreadId(), [&tops](HWND h) {
    tops.push_back(h);
    return TRUE;
  });
  for (HWND h : tops) UpdateWindow(h);
  gfx::Canvas c;
  if (top) EXPECT_TRUE(plat::ui::CaptureWindow(top, c));
  else EXPECT_TRUE(plat::ui::CaptureScreen(c));
  return c;
}

COLORREF WindowTest::ScreenAt(int x, int y) {
  gfx::Canvas c;
  plat::ui::CaptureScreen(c);
  return gfx::ColorFromPixel(c.at(x, y));
}

::testing::AssertionResult WindowTest::MatchesGolden(const gfx::Canvas& actual, const std::string& golden,
                                                     int tolerance) {
  const char* update = std::getenv("TARVO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    if (!gfx::WritePng(actual, golden)) return ::testing::AssertionFailure() << "cannot write " << golden;
    std::printf("rewrote %s\n", golden.c_str());
    return ::testing::AssertionSuccess();
  }
  gfx::Canvas want;
  if (!gfx::ReadPng(golden, want))
    return ::testing::AssertionFailure() << "no golden file " << golden << " (TARVO_UPDATE_GOLDEN=1 writes it)";
  auto failure = [&] {
    // The capture beside the build's other output, to look at against the golden file.
    const std::string seen = BuildDir() + "/golden-actual/" + std::filesystem::path(golden).filename().string();
    std::filesystem::create_directories(std::filesystem::path(seen).parent_path());
    gfx::WritePng(actual, seen);
    return ::testing::AssertionFailure() << "capture differs from " << golden << " (capture: " << seen << "): ";
  };
  if (want.width() != actual.width() || want.height() != actual.height())
    return failure() << "size " << actual.width() << "x" << actual.height() << ", golden " << want.width() << "x"
                     << want.height();
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      const gfx::Pixel a = actual.at(x, y), b = want.at(x, y);
      int worst = 0;
      for (int ch = 0; ch < 3; ++ch)
        worst = std::max(worst, std::abs(int((a >> (8 * ch)) & 0xFF) - int((b >> (8 * ch)) & 0xFF)));
      if (worst <= tolerance) continue;
      if (!differing++) firstX = x, firstY = y;
    }
  if (differing)
    return failure() << differing << " pixels beyond " << tolerance << ", the first at " << firstX << "," << firstY;
  return ::testing::AssertionSuccess();
}

int WindowTest::RunWhilePumping(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);  // wakes the loop to look for the end
  plat::ui::RunModalLoop([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  KillTimer(nullptr, tick);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plat::testing
