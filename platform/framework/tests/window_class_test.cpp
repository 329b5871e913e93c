// The one way the program registers its window classes: the background is a stock brush or
// none, and a name registered again is replaced for the windows made afterwards only.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/framework/window_class.h"
#include "platform/framework/wnd.h"
#include "platform/testing/window_fixture.h"

namespace {

class WindowClassTest : public plat::testing::WindowTest {
 protected:
  void TearDown() override {
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    UnregisterClass(kName);
    WindowTest::TearDown();
  }
  HWND Make() {
    HWND h = CreateWindowEx(0, kName, "", WS_POPUP, 0, 0, 4, 1, nullptr, 0, nullptr);
    made_.push_back(h);
    return h;
  }
  // What the window's default erase does on a white 4 x 1 surface: its answer and the colour left.
  static std::pair<LRESULT, COLORREF> Erase(HWND h) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(dc, 4, 1);
    CSelectGuard keep(dc, bmp);
    dc.FillSolidRect(CRect(0, 0, 4, 1), RGB(255, 255, 255));
    const LRESULT answer = DefWindowProc(h, WM_ERASEBKGND, WPARAM(HDC(dc)), 0);
    return {answer, dc.GetPixel(1, 0)};
  }
  static constexpr const char* kName = "TarvoWindowClassTest";
  std::vector<HWND> made_;
};

TEST_F(WindowClassTest, BackgroundIsAStockBrushOrNothing) {
  ASSERT_TRUE(fw::RegisterWindowClass(kName, CS_DBLCLKS, 0, fw::ClassBackground::Black));
  HWND black = Make();
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(Erase(black), std::make_pair(LRESULT(1), RGB(0, 0, 0)));

  ASSERT_TRUE(fw::RegisterWindowClass(kName));
  HWND plain = Make();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Erase(plain), std::make_pair(LRESULT(0), RGB(255, 255, 255)));
}

TEST_F(WindowClassTest, RegisteringANameAgainReplacesItForLaterWindowsOnly) {
  ASSERT_TRUE(fw::RegisterWindowClass(kName, CS_DBLCLKS, 0, fw::ClassBackground::Black));
  HWND before = Make();
  ASSERT_TRUE(fw::RegisterWindowClass(kName, 0));
  HWND after = Make();
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Erase(before).second, RGB(0, 0, 0));
  EXPECT_EQ(Erase(after).second, RGB(255, 255, 255));
}

TEST_F(WindowClassTest, AnEmptyNameIsRefused) {
  EXPECT_FALSE(fw::RegisterWindowClass(""));
  EXPECT_FALSE(fw::RegisterWindowClass(nullptr));
}

}  // namespace
