// The format and finalize progress dialogs over a scripted operation: how they end (start
// failure, done, stalled), that they end on the UI thread and never before their worker has
// left the engine's start, and the finalize text switch. The poll timer is driven by hand.
#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "platform/gfx/png.h"
#include "platform/testing/window_fixture.h"

namespace {

using namespace kit::testing;

// A disc operation whose percentages and end results follow lists (the last entry repeats).
struct ScriptedDisc {
  int startResult = 0;
  std::vector<int> percentages{0};
  std::vector<int> ends{0};
  std::size_t nextPercentage = 0, nextEnd = 0;
  int endCalls = 0;
  std::atomic<bool> startReturned{false};
  std::function<void()> insideStart;  // runs on the worker before the start answers
  std::function<void()> atEnd;        // runs in each end call

  discs::DiscOperation Operation() {
    return {[this] {
              if (insideStart) insideStart();
              startReturned = true;
              return startResult;
            },
            [this] {
              const int p = percentages[std::min(nextPercentage, percentages.size() - 1)];
              ++nextPercentage;
              return p;
            },
            [this] {
              ++endCalls;
              if (atEnd) atEnd();
              return ends[std::min(nextEnd++, ends.size() - 1)];
            }};
  }
};

// Records the thread that ends the dialog.
template <class Dialog>
class Watched : public Dialog {
 public:
  explicit Watched(discs::DiscOperation op) : Dialog(std::move(op)) {
    this->m_nPollMs = 3600 * 1000;  // the steps poll
  }
  void EndDialog(int result) override {
    endThread = std::this_thread::get_id();
    Dialog::EndDialog(result);
  }
  std::thread::id endThread;
};

class DiscProgress : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    plat::ui::SetScreenDriven(true);
  }
  void TearDown() override {
    plat::ui::SetScreenDriven(false);
    WindowTest::TearDown();
  }
  static void Poll(CWnd& dlg) { ::SendMessage(dlg.m_hWnd, WM_TIMER, CDiscProgressDlg::kPollTimer, 0); }
  // A step that waits until the start's answer has reached the dialog.
  static std::function<bool()> AfterStart(const CDiscProgressDlg& dlg) {
    return [&dlg] { return dlg.IsStarted(); };
  }
};

TEST_F(DiscProgress, AStartThatFailsEndsWithNoOnTheUiThread) {
  struct Case {
    const char* what;
    bool finalize;
    bool withStart;
  };
  for (const Case& c : {Case{"finalize refused", true, true}, Case{"finalize without a pane", true, false},
                        Case{"format refused", false, true}}) {
    ScriptedDisc disc;
    disc.startResult = -1;
    discs::DiscOperation op = disc.Operation();
    if (!c.withStart) op = {};
    INT_PTR result;
    std::thread::id endThread;
    StartSteps({});
    if (c.finalize) {
      Watched<CDvdFinalizeDlg> dlg(op);
      result = dlg.DoModal();
      endThread = dlg.endThread;
    } else {
      Watched<CDvdFormatDlg> dlg(op);
      result = dlg.DoModal();
      endThread = dlg.endThread;
    }
    EXPECT_EQ(result, IDNO) << c.what;
    EXPECT_EQ(endThread, std::this_thread::get_id()) << c.what;
    EXPECT_EQ(disc.endCalls, 0) << c.what;
  }
}

TEST_F(DiscProgress, AJumpFrom0To100SwitchesTheTextAndEndsWithOkInThatPoll) {
  ScriptedDisc disc;
  disc.percentages = {0, 100};
  Watched<CDvdFinalizeDlg> dlg(disc.Operation());
  std::string before, atEnd;
  disc.atEnd = [&] { atEnd = dlg.GetDlgItem(CDvdFinalizeDlg::IDC_TEXT)->GetWindowText(); };
  StartSteps({AfterStart(dlg), [&] {
                Poll(dlg);
                before = dlg.GetDlgItem(CDvdFinalizeDlg::IDC_TEXT)->GetWindowText();
                if (const char* shots = std::getenv("TARVO_SHOTS")) gfx::WritePng(Capture(dlg.m_hWnd), shots + std::string("/finalize_690.png"));
                Poll(dlg);
                return true;
              }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(before, "ファイナライズ準備中です.");
  EXPECT_EQ(atEnd, "ファイナライズ中です.");
  EXPECT_EQ(disc.endCalls, 1);
  EXPECT_EQ(dlg.LastPercentage(), 100);
}

TEST_F(DiscProgress, TheFinalizeTextSwitchesOnlyAtTheFirstNonzeroPercentage) {
  ScriptedDisc disc;
  disc.percentages = {0, 40, 100, 100};
  disc.ends = {-1, 0};
  Watched<CDvdFinalizeDlg> dlg(disc.Operation());
  std::string atEnd;
  disc.atEnd = [&] { atEnd = dlg.GetDlgItem(CDvdFinalizeDlg::IDC_TEXT)->GetWindowText(); };
  StartSteps({AfterStart(dlg), [&] {
                Poll(dlg);
                Poll(dlg);  // 40: switched
                dlg.SetDlgItemText(CDvdFinalizeDlg::IDC_TEXT, "x");
                Poll(dlg);  // 100, the end fails
                Poll(dlg);  // 100, done
                return true;
              }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(atEnd, "x");
  EXPECT_EQ(disc.endCalls, 2);
}

TEST_F(DiscProgress, AnEndThatKeepsFailingKeepsTheDialogOpenUntilTheTimeOut) {
  ScriptedDisc disc;
  disc.percentages = {100};
  disc.ends = {-1};
  Watched<CDvdFormatDlg> dlg(disc.Operation());
  dlg.m_nStallPolls = 3;
  bool openAfterThree = false;
  std::string box;
  StartSteps({AfterStart(dlg),
              [&] {
                for (int i = 0; i < 3; ++i) Poll(dlg);
                openAfterThree = ::IsWindow(dlg.m_hWnd) && BoxText(dlg.m_hWnd).empty();
                if (const char* shots = std::getenv("TARVO_SHOTS")) gfx::WritePng(Capture(dlg.m_hWnd), shots + std::string("/format_688.png"));
                ::PostMessage(dlg.m_hWnd, WM_TIMER, CDiscProgressDlg::kPollTimer, 0);  // the fourth: the box
                return true;
              },
              [&] {
                box = BoxText(dlg.m_hWnd);
                if (box.empty()) return false;
                Press(VK_RETURN);
                return true;
              }});
  EXPECT_EQ(dlg.DoModal(), IDABORT);
  EXPECT_TRUE(openAfterThree);
  EXPECT_EQ(box, "フォーマットが終わりませんでした. 処理を中止します.\nメディアはフォーマットされていません.");
  EXPECT_EQ(disc.endCalls, 5);  // four polls and the stop at the time-out
}

TEST_F(DiscProgress, EnterEscapeAndCancelDoNotEndIt) {
  ScriptedDisc disc;
  disc.percentages = {100};
  Watched<CDvdFormatDlg> dlg(disc.Operation());
  bool open = false;
  StartSteps({AfterStart(dlg), [&] {
                Press(VK_RETURN);
                Press(VK_ESCAPE);
                ::PostMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
                ::PostMessage(dlg.m_hWnd, WM_CLOSE, 0, 0);
                return true;
              },
              [&] {
                open = ::IsWindow(dlg.m_hWnd);
                Poll(dlg);
                return true;
              }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(open);
}

// The engine may report 100 % while its start has not answered yet: the dialog is not ended
// before, and when it gives up it waits for the worker to leave the start.
TEST_F(DiscProgress, TheDialogNeverGoesBeforeItsWorkerHasLeftTheStart) {
  ScriptedDisc disc;
  disc.percentages = {100};
  std::mutex mu;
  std::condition_variable cv;
  bool released = false;
  std::atomic<bool> inside{false};
  disc.insideStart = [&] {
    inside = true;
    std::unique_lock lock(mu);
    cv.wait(lock, [&] { return released; });
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a start that takes a little longer to return
  };
  // Ending the job is what lets the engine's start return.
  disc.atEnd = [&] {
    std::lock_guard lock(mu);
    released = true;
    cv.notify_all();
  };
  Watched<CDvdFinalizeDlg> dlg(disc.Operation());
  dlg.m_nStallPolls = 2;  // the third poll gives up
  bool openAtHundred = false;
  StartSteps({[&] { return inside.load(); },
              [&] {
                Poll(dlg);  // 100 %, but the start is still running
                openAtHundred = !disc.startReturned && ::IsWindow(dlg.m_hWnd);
                Poll(dlg);
                ::PostMessage(dlg.m_hWnd, WM_TIMER, CDiscProgressDlg::kPollTimer, 0);  // the third: the box
                return true;
              },
              [&] {
                if (BoxText(dlg.m_hWnd).empty()) return false;
                Press(VK_RETURN);
                return true;
              }});
  const INT_PTR result = dlg.DoModal();
  EXPECT_TRUE(disc.startReturned);  // joined before DoModal came back
  EXPECT_TRUE(openAtHundred);
  EXPECT_EQ(result, IDABORT);
}

}  // namespace
