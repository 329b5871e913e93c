#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/ui/message_loop.h"
#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

class Messages : public UiTest {};

TEST_F(Messages, PostedMessagesComeInOrderThenPaintThenTimers) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  Pump();
  InvalidateRect(w, nullptr, FALSE);
  SetTimer(w, 7, 0, nullptr);
  PostMessage(w, WM_APP + 1, 1, 0);
  PostMessage(w, WM_USER + 200, 2, 0);
  PostThreadMessage(GetCurrentThreadId(), WM_APP + 2, 3, 0);
  std::vector<UINT> order;
  MSG m;
  for (int i = 0; i < 5 && GetMessage(&m, nullptr, 0, 0); ++i) {
    order.push_back(m.message);
    DispatchMessage(&m);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_APP + 1, WM_USER + 200, WM_APP + 2, WM_PAINT, WM_TIMER}));
  KillTimer(w, 7);
}

TEST_F(Messages, SendMessageFromAnotherThreadRunsOnTheOwnerAndAnswers) {
  HWND w = Make(WS_POPUP, {0, 0, 10, 10});
  DWORD owner = GetCurrentThreadId();
  std::atomic<DWORD> ranOn{0};
  std::vector<UINT> seen;
  On(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m >= WM_APP) seen.push_back(m);
    if (m == WM_APP + 600) {
      ranOn = GetCurrentThreadId();
      return LRESULT(wp + 1);
    }
    return DefWindowProc(h, m, wp, lp);
  });
  std::atomic<LRESULT> answer{-1};
  std::thread t([&] {
    PostMessage(w, WM_APP + 1, 0, 0);
    answer = SendMessage(w, WM_APP + 600, 1, 0);
    PostMessage(w, WM_APP + 9, 0, 0);
  });
  // The owner's loop answers the sent message while it waits for posted ones.
  plat::ui::RunModalLoop([&] { return !seen.empty() && seen.back() == WM_APP + 9; });
  t.join();
  EXPECT_EQ(answer.load(), 2);
  EXPECT_EQ(ranOn.load(), owner);
  // The answer came before the sender went on.
  auto at = [&](UINT m) { return std::find(seen.begin(), seen.end(), m) - seen.begin(); };
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_LT(at(WM_APP + 600), at(WM_APP + 9));
}

TEST_F(Messages, SendToAWindowOfAThreadThatEndedAnswersZero) {
  HWND w = nullptr;
  std::thread t([&] { w = Make(WS_POPUP, {0, 0, 1, 1}); });
  t.join();
  // Its queue went with the thread: the send does not hang.
  EXPECT_EQ(SendMessage(w, WM_APP, 0, 0), 0);
  EXPECT_FALSE(PostMessage(w, WM_APP, 0, 0));
}

// A worker posts, sends and asks a window that its owner destroys at any moment: the calls
// made from other threads look at a window record only while they hold the layer's lock (the
// sanitizer build sees a read of a freed record).
TEST_F(Messages, CallsFromAWorkerWhileTheOwnerDestroysTheWindowReadNoFreedRecord) {
  std::atomic<HWND> target{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<int> running{3};
  std::vector<std::thread> workers;
  for (int k = 0; k < 3; ++k)
    workers.emplace_back([&, k] {
      while (!stop) {
        HWND h = target.load();
        if (k == 0) PostMessage(h, WM_APP, 0, 0);
        if (k == 1) SendMessage(h, WM_APP + 1, 0, 0);
        DWORD pid = 0;
        if (k == 2) GetWindowThreadProcessId(h, &pid), GetWindowTextString(h);
        std::this_thread::yield();  // the owner gets the lock too
      }
      --running;
    });
  for (int i = 0; i < 5000; ++i) {
    HWND h = CreateWindowEx(0, "TarvoTestWnd", "a title longer than the short-string buffer", WS_POPUP, 0, 0, 10, 10,
                            nullptr, 0, nullptr);
    target = h;
    Pump();
    DestroyWindow(h);
  }
  stop = true;
  while (running) Pump();  // a worker may wait on a send
  for (std::thread& t : workers) t.join();
}

TEST_F(Messages, TimersReplaceByIdAndKeepFiringInsideModalLoops) {
  HWND w = Make(WS_POPUP, {0, 0, 10, 10});
  std::vector<UINT_PTR> fired;
  On(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_TIMER) fired.push_back(wp);
    if (m == WM_TIMER && wp == 2) KillTimer(h, 2);
    return DefWindowProc(h, m, wp, lp);
  });
  SetTimer(w, 1, 60000, nullptr);
  SetTimer(w, 1, 0, nullptr);  // same id: replaced, now as soon as possible
  SetTimer(w, 2, 5, nullptr);
  // A modal loop (a dialog's) still gets them.
  plat::ui::RunModalLoop([&] { return fired.size() >= 4 && std::count(fired.begin(), fired.end(), 2u) == 1; });
  KillTimer(w, 1);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), 2u), 1);
  EXPECT_GE(std::count(fired.begin(), fired.end(), 1u), 3);
  EXPECT_FALSE(KillTimer(w, 2));  // already killed
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(Messages, QuitEndsTheLoopAndAModalLoopPassesItOn) {
  PostQuitMessage(3);
  bool ran = false;
  plat::ui::RunModalLoop([&] { return ran; });  // gets WM_QUIT, posts it again
  MSG m;
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 3u);
}

// The idle count restarts after every message and runs up while OnIdle wants more.
class CountingLoop : public plat::ui::MessageLoop {
 public:
  BOOL OnIdle(LONG count) override {
    counts.push_back(count);
    if (count == 2) {
      if (++periods == 1) PostMessage(nullptr, WM_APP + 5, 0, 0);
      else PostQuitMessage(0);
    }
    return count < 2;
  }
  std::vector<LONG> counts;
  int periods = 0;
};

TEST_F(Messages, IdleCountRestartsAfterEachMessage) {
  CountingLoop loop;
  loop.Run();
  EXPECT_EQ(loop.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
}

TEST_F(Messages, PreTranslationWalksUpToTheFirstThatHandles) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND mid = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, top, 1);
  HWND leaf = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, mid, 2);
  std::vector<HWND> asked;
  for (HWND h : {top, mid, leaf})
    plat::ui::SetPreTranslateHook(h, [&asked, h, mid](MSG*) {
      asked.push_back(h);
      return h == mid;
    });
  MSG m{leaf, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(plat::ui::WalkPreTranslateTree(top, &m));
  EXPECT_EQ(asked, (std::vector<HWND>{leaf, mid}));
  asked.clear();
  plat::ui::SetPreTranslateHook(mid, nullptr);
  EXPECT_FALSE(plat::ui::WalkPreTranslateTree(mid, &m));  // stops at mid: top is not asked
  EXPECT_EQ(asked, (std::vector<HWND>{leaf}));
}

TEST_F(Messages, RegisteredMessagesAreSharedAndSkipTheFixedNumbers) {
  UINT a = RegisterWindowMessage("TarvoWakeUp");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("tarvowakeup"), a);  // names compare without case
  // Fill the table up to the fixed numbers and past them.
  plat::testing::WriteFile(path("run/windows/messages"), "50001 Filler\n");
  UINT next = RegisterWindowMessage("AfterFiller");
  EXPECT_EQ(next, 50007u);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// The table lies in a folder every user writes: a link put in its place is not written through.
TEST_F(Messages, TheTableIsNeverWrittenThroughALink) {
  plat::testing::WriteFile(path("other.txt"), "untouched");
  RegisterWindowMessage("MakesTheFolder");
  std::filesystem::remove(path("run/windows/messages"));
  std::filesystem::create_symlink(path("other.txt"), path("run/windows/messages"));
  EXPECT_EQ(RegisterWindowMessage("Planted"), 0u);
  EXPECT_EQ(plat::testing::ReadFile(path("other.txt")), "untouched");
}

}  // namespace
