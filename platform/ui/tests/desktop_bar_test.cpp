/*
 * Checks how desktop bars reserve screen edges, on a screen of 1024 by 768. A test registers a
 * window with ABM_NEW, places it with ABM_SETPOS and reads the work area back through
 * SPI_GETWORKAREA to see which strip was taken off. ABM_QUERYPOS answers by changing the rectangle
 * in the caller's APPBARDATA, which then goes on to ABM_SETPOS. ABM_REMOVE or the window's
 * destruction gives the strip back.
 */
#include <gtest/gtest.h>

#include "platform/ui/desktop_bar.h"
#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

class DesktopBars : public UiTest {};

constexpr UINT kCallback = WM_APP + 1;

APPBARDATA Bar(HWND h, UINT edge, RECT rc) {
  APPBARDATA d;
  d.hWnd = h;
  d.uCallbackMessage = kCallback;
  d.uEdge = edge;
  d.rc = rc;
  return d;
}

// Two bars at the right edge stand side by side, the work area leaves both out, and the room
// a removed or destroyed bar gave back returns to the work area, with the other bar told.
TEST_F(DesktopBars, StripsStandSideBySideAndComeBack) {
  HWND first = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND second = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  std::vector<MSG> firstLog;
  Record(first, firstLog);
  APPBARDATA a = Bar(first, ABE_RIGHT, {1024 - 256, 0, 1024, 768});
  EXPECT_TRUE(SHAppBarMessage(ABM_NEW, &a));
  EXPECT_FALSE(SHAppBarMessage(ABM_NEW, &a)) << "once only";
  ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &a));
  EXPECT_EQ(a.rc, (RECT{768, 0, 1024, 768}));

  APPBARDATA b = Bar(second, ABE_RIGHT, {1024 - 100, 0, 1024, 768});
  ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &b));
  ASSERT_TRUE(SHAppBarMessage(ABM_QUERYPOS, &b));
  EXPECT_EQ(b.rc.right, 768) << "left of the first bar's strip";
  // The query pulled the right side in to 768, so the left is set anew to keep the bar 100 wide:
  // 768 - 100 = 668, the right end of the work area below.
  b.rc.left = b.rc.right - 100;
  ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &b));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 668, 768}));
  ASSERT_EQ(plat::ui::DesktopBars().size(), 2u);
  EXPECT_TRUE(plat::ui::DesktopBars()[1].reserved);

  Pump();
  // The log runs since before the first bar's own ABM_NEW and ABM_SETPOS, so a count of one also
  // shows that these sent it no callback.
  EXPECT_EQ(Filter(firstLog, {kCallback}).size(), 1u) << "the first bar hears of the second";
  firstLog.clear();
  // No ABM_REMOVE comes first: destroying the window alone has to end its registration.
  DestroyWindow(second);
  Pump();
  ASSERT_EQ(Filter(firstLog, {kCallback}).size(), 1u);
  for (const MSG& m : firstLog)
    if (m.message == kCallback) {
      EXPECT_EQ(m.wParam, ABN_POSCHANGED);
    }
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, (RECT{0, 0, 768, 768}));
  EXPECT_TRUE(SHAppBarMessage(ABM_REMOVE, &a));
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, (RECT{0, 0, 1024, 768}));
  EXPECT_TRUE(plat::ui::DesktopBars().empty());
}

// A bar not registered is refused its position; every edge takes its side off the work area.
TEST_F(DesktopBars, EveryEdgeAndAnUnregisteredWindow) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  APPBARDATA d = Bar(h, ABE_LEFT, {0, 0, 50, 768});
  EXPECT_FALSE(SHAppBarMessage(ABM_SETPOS, &d));
  ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &d));
  struct Case {
    UINT edge;
    RECT strip, work;
  } cases[] = {{ABE_LEFT, {0, 0, 50, 768}, {50, 0, 1024, 768}},
               {ABE_TOP, {0, 0, 1024, 40}, {0, 40, 1024, 768}},
               {ABE_RIGHT, {1000, 0, 1024, 768}, {0, 0, 1000, 768}},
               {ABE_BOTTOM, {0, 700, 1024, 768}, {0, 0, 1024, 700}}};
  // One bar goes round the edges without ABM_REMOVE, so each ABM_SETPOS has to give back the strip
  // before it: after the left edge, the top case expects the work area to start at x 0 again.
  for (const Case& c : cases) {
    d.uEdge = c.edge;
    d.rc = c.strip;
    ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &d));
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, c.work) << "edge " << c.edge;
  }
  // None of the four edges, so the call is refused although the window is registered.
  d.uEdge = 7;
  EXPECT_FALSE(SHAppBarMessage(ABM_SETPOS, &d));
  SHAppBarMessage(ABM_REMOVE, &d);
}

}  // namespace
