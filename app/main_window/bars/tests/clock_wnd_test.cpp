// The clock on the headless screen: the design's pieces side by side for the local time,
// repainted when the minute turns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/main_window/bars/clock_wnd.h"
#include "app/main_window/bars/tests/solid_piece.h"
#include "platform/base/time.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace {

// Each piece a 10 x 16 block in a colour of its own.
COLORREF ClockPieceColour(const std::string& name) {
  if (name == "CLOCK_AM") return RGB(200, 0, 0);
  if (name == "CLOCK_PM") return RGB(0, 200, 0);
  if (name == "CLOCK_CORON") return RGB(0, 0, 200);
  return RGB(20 * (name.back() - '0') + 10, 20 * (name.back() - '0') + 10, 255);  // CLOCK_0 ... CLOCK_9
}

BOOL ClockPieceLoader(HBITMAP* bitmap, const char* name) {
  *bitmap = barstest::SolidPiece(10, 16, ClockPieceColour(name));
  return TRUE;
}

class ClockTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    plat::SetTestClock(std::nullopt);
    WindowTest::TearDown();
  }
};

TEST_F(ClockTest, DrawsTheTimeWithTheDesignsPieces) {
  plat::SetTestClock(1797509100);  // 2026-12-17 12:05:00 UTC
  CWnd bar;
  ASSERT_TRUE(bar.CreateEx(0, fw::kDialogClass, "bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 40), nullptr, 0));
  CClockWnd clock(&ClockPieceLoader);
  ASSERT_TRUE(clock.Create(WS_VISIBLE, CRect(10, 10, 90, 26), &bar));
  EXPECT_EQ(clock.Text(), "PM 00:05");
  Pump();
  // PM, 0, 0, colon, 0, 5: one 10-pixel piece each from the clock's left edge.
  const char* expected[] = {"CLOCK_PM", "CLOCK_0", "CLOCK_0", "CLOCK_CORON", "CLOCK_0", "CLOCK_5"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ScreenAt(10 + 10 * i + 5, 18), ClockPieceColour(expected[i])) << expected[i];

  // The minute turns: the next tick draws the new digits.
  plat::AdvanceTestClock(60);
  clock.SendMessage(WM_TIMER, CClockWnd::kTimerId, 0);
  Pump();
  EXPECT_EQ(clock.Text(), "PM 00:06");
  EXPECT_EQ(ScreenAt(10 + 50 + 5, 18), ClockPieceColour("CLOCK_6"));
  bar.DestroyWindow();
}

}  // namespace
