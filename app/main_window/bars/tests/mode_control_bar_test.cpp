// The mode control bar: SwitchMode's decisions over the Fen screen, the current mode, a
// pending change and refusals; the mode buttons placed by model; close and focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window/bars/tests/fake_mode_bar_host.h"
#include "app/main_window/bars/mode_control_bar.h"
#include "app/common/kit/popups/tests/dialog_steps.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace {

using FakeControlBarHost = shell::testing::FakeModeBarHost;

class ModeControlBarTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    ASSERT_TRUE(view.CreateEx(0, fw::kDialogClass, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 100), nullptr, 0));
  }
  void TearDown() override {
    if (view.m_hWnd) view.DestroyWindow();
    WindowTest::TearDown();
  }
  // Which button looks current: the index whose second set is on, -1 for none.
  static int Marked(CModeControlBar& bar) {
    // At most one button is expected to be marked; if several were, the highest index would be
    // returned.
    int marked = -1;
    for (int i = 0; i < 4; ++i)
      if (bar.ModeButton(i).m_Mode) marked = i;
    return marked;
  }
  CWnd view;
  FakeControlBarHost host;
};

// Each row gives the host's state, the SwitchMode arguments, and the result, marked button and
// exact call order expected. An open Fen panel is closed before the video view is asked, and the
// step in the request tells the cases apart: 0 towards the Fen screen, 1 between other modes, 2
// while the panel was open. A refusal ends the sequence at once: result 0, no button marked, no
// focus call after it.
TEST_F(ModeControlBarTest, SwitchModeDecisions) {
  struct Case {
    const char* name;
    bool fenPanel, pending, videoRefuses, fenRefusesClose;
    int current, mode, leaveFen;
    int result, marked;
    std::vector<std::string> calls;
  } cases[] = {
      {"TV to DVD", false, false, false, false, 1, 2, 1, 1, 2, {"request 2/1", "focus"}},
      {"TV again: only re-marked", false, false, false, false, 1, 1, 1, 1, 1, {"focus"}},
      {"refused by the video view", false, false, true, false, 1, 4, 1, 0, -1, {"request 4/1"}},
      {"to the Fen screen",
       false,
       false,
       false,
       false,
       1,
       5,
       1,
       1,
       0,
       {"request 5/0", "open fen", "music", "leave 1", "focus"}},
      {"Fen while a change is pending", false, true, false, false, 1, 5, 1, 0, -1, {}},
      {"Fen shown: nothing to change", true, false, false, false, 5, 5, 1, 1, 0, {"focus"}},
      {"from the Fen screen to TV", true, false, false, false, 5, 1, 1, 1, 1, {"close fen", "request 1/2", "focus"}},
      {"Fen over TV, to TV: out of full screen",
       true,
       false,
       false,
       false,
       1,
       1,
       1,
       1,
       1,
       {"close fen", "window", "focus"}},
      {"Fen over TV, to DVD",
       true,
       false,
       false,
       false,
       1,
       2,
       1,
       1,
       2,
       {"close fen", "leave 1", "request 2/2", "focus"}},
      {"the Fen panel refuses to close", true, false, false, true, 5, 1, 1, 0, -1, {"close fen"}},
      {"keeping the Fen screen: buttons left alone",
       true,
       false,
       false,
       false,
       5,
       4,
       0,
       1,
       -1,
       {"request 4/2", "focus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host for each row, so no flag or log entry is carried over from the row before.
    host = FakeControlBarHost{};
    host.fenPanel = c.fenPanel;
    host.pending = c.pending;
    host.videoRefuses = c.videoRefuses;
    host.fenRefusesClose = c.fenRefusesClose;
    host.current = c.current;
    // A new bar starts with no button marked, which is why -1 in the table means SwitchMode left
    // the buttons alone.
    CModeControlBar bar(host);
    ASSERT_TRUE(bar.Create(CRect(0, 0, 1024, 40), &view));
    // Drops whatever Create logged, so the comparison covers SwitchMode alone.
    host.log.clear();
    EXPECT_EQ(bar.SwitchMode(c.mode, c.leaveFen, 1), c.result);
    EXPECT_EQ(host.log, c.calls);
    EXPECT_EQ(Marked(bar), c.marked);
    bar.DestroyWindow();
  }
}

// Absent buttons leave no gap. With TV but no Fen screen, TV stands at 24, DVD/CD at 160 and
// library at 296; the parts on the right keep their places for every model.
TEST_F(ModeControlBarTest, ButtonsArePlacedByModel) {
  struct Case {
    bool fen, tv;
    std::vector<int> present;  // button indexes
  } cases[] = {{true, true, {0, 1, 2, 3}}, {true, false, {0, 2, 3}}, {false, false, {2, 3}}, {false, true, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fen " << c.fen << " tv " << c.tv);
    host = FakeControlBarHost{};
    host.fen = c.fen;
    host.tv = c.tv;
    CModeControlBar bar(host);
    ASSERT_TRUE(bar.Create(CRect(0, 0, 1024, 40), &view));
    int x = 24;
    for (int i = 0; i < 4; ++i) {
      const bool present = std::find(c.present.begin(), c.present.end(), i) != c.present.end();
      EXPECT_EQ(bar.ModeButton(i).m_hWnd != nullptr, present) << i;
      if (!present) continue;
      CRect r;
      bar.ModeButton(i).GetWindowRect(&r);
      bar.ScreenToClient(&r);
      EXPECT_EQ(r.left, x) << i;
      EXPECT_EQ(r.top, 0) << i;
      // Advances for present buttons only, as the `continue` above skips the rest.
      x += 136;
    }
    CRect help, close, clock, sleep;
    bar.HelpButton().GetWindowRect(&help);
    bar.CloseButton().GetWindowRect(&close);
    bar.Clock().GetWindowRect(&clock);
    bar.SleepTimer().GetWindowRect(&sleep);
    EXPECT_EQ(help.TopLeft(), CPoint(1024 - 83, 9));
    EXPECT_EQ(close.TopLeft(), CPoint(1024 - 51, 9));
    // The right-hand parts are measured from the bar's right edge. Both windows begin at 9 and end
    // at 40, the bar's lower edge, which gives them a height of 31.
    EXPECT_EQ(clock, CRect(1024 - 232, 9, 1024 - 232 + 70, 40));
    EXPECT_EQ(sleep, CRect(1024 - 152, 9, 1024 - 152 + 69, 40));
    bar.DestroyWindow();
  }
}

TEST_F(ModeControlBarTest, CloseAsksTheOwnerAndFocusGoesBackToTheVideo) {
  // Static because the window procedure below is a lambda turned into a plain function pointer,
  // which can't capture a local variable. It is set to 0 separately, as a static's initial value
  // would not be restored if the test ran again.
  static int closes;
  closes = 0;
  WNDCLASS wc;
  wc.lpszClassName = "ModeBarTestOwner";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so they are masked
    // off before the comparison.
    if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) ++closes;
    // System commands are swallowed, so the close is counted but the owner lives on until the end
    // of the test.
    return m == WM_SYSCOMMAND ? 0 : DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  host.owner = CreateWindowEx(0, "ModeBarTestOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  CModeControlBar bar(host);
  ASSERT_TRUE(bar.Create(CRect(0, 0, 1024, 40), &view));
  bar.SendMessage(WM_COMMAND, CModeControlBar::kCloseId, 0);
  Pump();
  EXPECT_EQ(closes, 1);
  host.log.clear();
  bar.SetFocus();
  EXPECT_EQ(host.log, std::vector<std::string>{"focus"});
  // No help file is installed: the press says so on the screen, then the focus goes back.
  std::string said;
  host.log.clear();
  // Set up before the command is sent, because the message box holds up SendMessage until it is
  // closed. The step answers false while there is no box text yet and true once it has read the
  // text and pressed Enter.
  kit::testing::StartSteps({[&] {
    said = kit::testing::BoxText(nullptr);
    if (said.empty()) return false;
    kit::testing::Press(VK_RETURN);
    return true;
  }});
  bar.SendMessage(WM_COMMAND, CModeControlBar::kHelpId, 0);
  Pump();
  EXPECT_EQ(said, CModeControlBar::kHelpMissingText);
  ASSERT_FALSE(host.log.empty());
  // Just the last entry counts: the focus must end at the video view, whatever was logged while
  // the box was up.
  EXPECT_EQ(host.log.back(), "focus");
  // A name without an extension gets ".hlp" added; otherwise the extension is replaced. The dot in
  // the directory "tarvo.d" must not be taken for the start of one.
  EXPECT_EQ(CModeControlBar::HelpFilePath("/opt/tarvo/bin/TarvoFenView"), "/opt/tarvo/bin/TarvoFenView.hlp");
  EXPECT_EQ(CModeControlBar::HelpFilePath("/opt/tarvo.d/bin/Tarvo.exe"), "/opt/tarvo.d/bin/Tarvo.hlp");
  bar.DestroyWindow();
  DestroyWindow(host.owner);
}

}  // namespace
