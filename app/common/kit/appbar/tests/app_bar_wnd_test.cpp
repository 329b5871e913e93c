#include "app/common/kit/appbar/app_bar_wnd.h"

#include <gtest/gtest.h>

#include "app/common/settings/settings_readers.h"
#include "platform/framework/window_class.h"
#include "platform/testing/window_fixture.h"

namespace {

constexpr const char* kClass = "TarvoTestAppBar";

class AppBarTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterWindowClass(kClass, CS_DBLCLKS);
  }
  static RECT Work() {
    RECT r{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
  }
};

class TestBar : public CAppBarWnd {
 public:
  BOOL Make(const RECT& r) { return CreateBar(kClass, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, r, nullptr); }
};

// The user's setting decides: undocked the bar is an ordinary window that reserves nothing.
TEST_F(AppBarTest, UndockedReservesNothing) {
  TestBar bar;
  EXPECT_FALSE(bar.m_bAppBar);
  ASSERT_TRUE(bar.Make({10, 10, 300, 200}));
  EXPECT_EQ(bar.GetStyle() & WS_THICKFRAME, 0u);
  EXPECT_TRUE(plat::ui::DesktopBars().empty());
  EXPECT_EQ(Work(), (RECT{0, 0, 1024, 768}));
}

// Docked at the right edge: the whole height, never wider than half the screen; the strip
// leaves the work area, another bar at the edge pushes it inwards (it re-docks on the
// notice), and its strip comes back when its window goes.
TEST_F(AppBarTest, DocksAtTheRightEdgeAndGivesWay) {
  ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_bAppBar", 1));
  auto bar = std::make_unique<TestBar>();
  ASSERT_TRUE(bar->m_bAppBar);
  ASSERT_TRUE(bar->Make({0, 0, 700, 300}));
  EXPECT_EQ(bar->GetStyle() & CAppBarWnd::kDockedStyle, CAppBarWnd::kDockedStyle);
  EXPECT_TRUE(GetWindowLong(bar->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  bar->Redock();
  RECT r;
  bar->GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{512, 0, 1024, 768})) << "700 wide is more than half the screen";
  EXPECT_EQ(Work(), (RECT{0, 0, 512, 768}));

  bar->DockAt(ABE_RIGHT, {256, 768});
  APPBARDATA other;
  HWND otherWnd = CreateWindowEx(0, kClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  other.hWnd = otherWnd;
  ASSERT_TRUE(SHAppBarMessage(ABM_NEW, &other));
  other.uEdge = ABE_RIGHT;
  other.rc = {1024 - 24, 0, 1024, 768};
  ASSERT_TRUE(SHAppBarMessage(ABM_SETPOS, &other));
  Pump();  // the notice
  bar->GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{1000 - 256, 0, 1000, 768}));
  EXPECT_EQ(Work(), (RECT{0, 0, 744, 768}));
  DestroyWindow(otherWnd);
  Pump();
  bar->GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{768, 0, 1024, 768})) << "back at the edge";
  bar.reset();
  EXPECT_TRUE(plat::ui::DesktopBars().empty());
  EXPECT_EQ(Work(), (RECT{0, 0, 1024, 768}));
}

}  // namespace
