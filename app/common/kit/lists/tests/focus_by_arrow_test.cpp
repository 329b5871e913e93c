/*
 * Checks MoveFocusByArrow on real windows: it moves the focus to a neighbour in the arrow's
 * direction and answers 1, or leaves the focus alone and answers 0. The tests read both the answer
 * and GetFocus, so a wrong answer and a wrong target each show.
 */
#include <gtest/gtest.h>

#include "app/common/kit/lists/focus_by_arrow.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

// A row of three tab-stop windows and a plain one below the first, on a popup at 0,0.
class FocusByArrowTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASS wc;
    wc.lpszClassName = "FocusProbeWnd";
    RegisterClass(&wc);
    top = CreateWindowEx(0, "FocusProbeWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, 0, nullptr);
    // The three windows start at x 10, 110 and 210 and are 80 wide, so 20 pixels lie between
    // neighbours.
    for (int i = 0; i < 3; ++i)
      row[i] = CreateWindowEx(0, "FocusProbeWnd", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10 + 100 * i, 10, 80, 30, top,
                              UINT_PTR(100 + i), nullptr);
    plain = CreateWindowEx(0, "FocusProbeWnd", "", WS_CHILD | WS_VISIBLE, 10, 100, 80, 30, top, 200, nullptr);
  }
  void TearDown() override {
    // Destroying the popup takes its four child windows with it.
    DestroyWindow(top);
    WindowTest::TearDown();
  }
  HWND top = nullptr;
  HWND row[3] = {};
  HWND plain = nullptr;
};

TEST_F(FocusByArrowTest, MovesToTheNearestWindowThatTakesTheFocus) {
  SetFocus(row[0]);
  EXPECT_EQ(MoveFocusByArrow(VK_RIGHT), 1);
  EXPECT_EQ(GetFocus(), row[1]);
  EXPECT_EQ(MoveFocusByArrow(VK_LEFT), 1);
  EXPECT_EQ(GetFocus(), row[0]);
}

TEST_F(FocusByArrowTest, SkipsDisabledAndPlainWindowsAndStopsAtTheEdge) {
  // With the middle window disabled, the move from x 10 must pass over it to the one at 210.
  EnableWindow(row[1], FALSE);
  SetFocus(row[0]);
  EXPECT_EQ(MoveFocusByArrow(VK_RIGHT), 1);
  EXPECT_EQ(GetFocus(), row[2]);
  EXPECT_EQ(MoveFocusByArrow(VK_RIGHT), 0);  // nothing to the right before the screen's edge
  EXPECT_EQ(GetFocus(), row[2]);
  SetFocus(row[0]);
  EXPECT_EQ(MoveFocusByArrow(VK_DOWN), 0);  // only a window without a tab stop below
  EXPECT_EQ(GetFocus(), row[0]);
}

TEST_F(FocusByArrowTest, OtherKeysAndNoFocusDoNothing) {
  SetFocus(row[0]);
  EXPECT_EQ(MoveFocusByArrow(VK_RETURN), 0);
  // Now no window has the focus, so even an arrow key has no starting point.
  SetFocus(nullptr);
  EXPECT_EQ(MoveFocusByArrow(VK_RIGHT), 0);
}

}  // namespace
