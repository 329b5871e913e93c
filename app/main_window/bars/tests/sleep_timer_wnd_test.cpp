// The sleep timer on the headless screen: the button's cycle and pressed look, the minutes
// drawn in the design's digits, and the end: waiting for recordings, the current recording
// stopped only after the power-off question was answered yes (or by its own time-out).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_window/bars/sleep_confirm_dlg.h"
#include "app/main_window/bars/sleep_timer_wnd.h"
#include "app/main_window/bars/tests/solid_piece.h"
#include "platform/framework/dialog.h"
#include "platform/power/power.h"
#include "platform/testing/window_fixture.h"

namespace {

// Digits and end pieces 10 x 31 in colours of their own; no button faces (blank button).
COLORREF TimerPieceColour(const std::string& name) {
  if (name == "TIMER_LEFT") return RGB(200, 0, 0);
  if (name == "TIMER_RIGHT") return RGB(0, 200, 0);
  return RGB(20 * (name.back() - '0') + 10, 0, 255);
}

BOOL TimerPieceLoader(HBITMAP* bitmap, const char* name) {
  if (std::string(name).rfind("TIMER_", 0) != 0) return FALSE;
  *bitmap = barstest::SolidPiece(10, 31, TimerPieceColour(name));
  return TRUE;
}

// The test is the sleep timer's clock: the window's own 1 s ticks stop at the bar, so that a
// busy machine never counts a second between a step and its check; the test sends each tick.
struct TickHoldingBar : CWnd {
  HWND timer = nullptr;
  BOOL PreTranslateMessage(MSG* m) override {
    return m->message == WM_TIMER && m->hwnd == timer && m->wParam == CSleepTimerWnd::kTimerId;
  }
};

struct FakeSleepTimerHost : CSleepTimerHost {
  bool busy = false;
  int stops = 0;
  bool IsTunerBusyWithin(int minutes) override { return minutes == 15 && busy; }
  void StopCurrentRecording() override { ++stops; }
};

class SleepTimerTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_POWER", "record", 1);
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    WNDCLASS wc;
    wc.lpszClassName = "SleepTestBar";
    RegisterClass(&wc);
    ASSERT_TRUE(bar.CreateEx(0, "SleepTestBar", "bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0));
    ASSERT_TRUE(timer.Create(CRect(100, 10, 100 + CSleepTimerWnd::kWidth, 10 + CSleepTimerWnd::kHeight), &bar));
    bar.timer = timer.m_hWnd;
  }
  void TearDown() override {
    bar.DestroyWindow();
    ::unsetenv("TARVO_AS_USER");
    WindowTest::TearDown();
  }
  std::pair<int, int> State() const {
    int m = 0, s = 0;
    timer.GetSleepTimer(&m, &s);
    return {m, s};
  }
  // The digits drawn at the timer's left: TIMER_RIGHT, three digits, TIMER_LEFT.
  std::string DrawnDigits() {
    std::string digits;
    for (int i = 1; i <= 3; ++i) {
      const COLORREF c = ScreenAt(100 + 10 * i + 5, 25);
      for (char d = '0'; d <= '9'; ++d)
        if (c == TimerPieceColour(std::string("TIMER_") + d)) digits += d;
    }
    return digits;
  }
  TickHoldingBar bar;
  FakeSleepTimerHost host;
  CSleepTimerWnd timer{&TimerPieceLoader, &host};
};

TEST_F(SleepTimerTest, TheButtonCyclesAndTheMinutesAreDrawn) {
  const std::pair<int, int> expected[] = {{120, 7200}, {60, 3600}, {30, 1800}, {0, 0}};
  for (const auto& e : expected) {
    Click(timer.Button().m_hWnd);
    Pump();
    EXPECT_EQ(State(), e);
    EXPECT_EQ(timer.Button().m_Mode, e.first ? 1 : 0) << "pressed look while it runs";
  }
  Click(timer.Button().m_hWnd);
  Pump();
  EXPECT_EQ(DrawnDigits(), "120");
  EXPECT_EQ(ScreenAt(105, 25), TimerPieceColour("TIMER_RIGHT"));
  EXPECT_EQ(ScreenAt(145, 25), TimerPieceColour("TIMER_LEFT"));
  // A handed-over count: 61 s shows 2 minutes, one tick later 1.
  timer.SetSleepTimer(30, 61);
  Pump();
  EXPECT_EQ(DrawnDigits(), "002");
  timer.SendMessage(WM_TIMER, CSleepTimerWnd::kTimerId, 0);
  Pump();
  EXPECT_EQ(State(), (std::pair<int, int>{30, 60}));
  EXPECT_EQ(DrawnDigits(), "001");
}

TEST_F(SleepTimerTest, AtItsEndItWaitsForRecordingsThenAsksBeforePoweringOff) {
  enum Answer { None, Yes, No, TimeOut };
  struct Case {
    const char* name;
    bool busy;
    bool mayPowerOff;
    Answer answer;
    int stops;  // of the current recording
    bool dialog, poweredOff, stillOn;
  } cases[] = {
      {"a recording is due", true, true, None, 0, false, false, true},
      {"yes", false, true, Yes, 1, true, true, false},
      {"no keeps the recording", false, true, No, 0, true, false, false},
      {"no answer for 10 s", false, true, TimeOut, 1, true, true, false},
      {"no right to power off", false, false, None, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::testing::WriteFile(plat::power::RecorderFile(), "");
    plat::testing::WriteFile(path("power/logind"), c.mayPowerOff ? "yes\n" : "no\n");
    if (c.mayPowerOff) ::unsetenv("TARVO_AS_USER");
    else ::setenv("TARVO_AS_USER", "1", 1);
    host.busy = c.busy;
    host.stops = 0;
    static Answer answer;
    static bool asked;
    answer = c.answer;
    asked = false;
    UINT_PTR t = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
      HWND dialog = FindWindow(fw::kDialogClass, nullptr);
      if (!dialog) return;
      KillTimer(nullptr, id);
      asked = true;
      if (answer == TimeOut) SendMessage(dialog, WM_TIMER, CSleepConfirmDlg::kAnswerTimer, 0);
      else SendMessage(dialog, WM_COMMAND, answer == Yes ? IDOK : IDCANCEL, 0);
    });
    timer.SetSleepTimer(30, 1);
    timer.SendMessage(WM_TIMER, CSleepTimerWnd::kTimerId, 0);  // 1 s left -> 0
    timer.SendMessage(WM_TIMER, CSleepTimerWnd::kTimerId, 0);  // time is up
    KillTimer(nullptr, t);
    Pump();
    EXPECT_EQ(asked, c.dialog);
    EXPECT_EQ(host.stops, c.stops);
    EXPECT_EQ(plat::testing::ReadFile(plat::power::RecorderFile()).find("poweroff") != std::string::npos, c.poweredOff);
    EXPECT_EQ(State().first != 0, c.stillOn);
    EXPECT_EQ(timer.Button().m_Mode, 0) << "the normal look at the end";
    timer.SetSleepTimer(0, 0);
  }
}

}  // namespace
