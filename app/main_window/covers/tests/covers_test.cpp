// The fade sequence, the splash swallowing the first key and the ring's shape, on the
// headless screen. Timer ticks are sent by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_window/covers/fade_wnd.h"
#include "app/main_window/covers/ring_wnd.h"
#include "app/main_window/covers/splash_wnd.h"
#include "platform/gfx/canvas.h"
#include "platform/resources/bmp_file.h"
#include "platform/testing/window_fixture.h"

namespace {

using CoversTest = plat::testing::WindowTest;

TEST_F(CoversTest, FadeStepsAndOneAtATime) {
  EXPECT_EQ(FadeAlpha(0), 255);
  EXPECT_EQ(FadeAlpha(1), 215);
  EXPECT_EQ(FadeAlpha(2), 95);
  EXPECT_LT(FadeAlpha(3), 0);
  CFadeHolder app;
  app.StartFade(RGB(0, 0, 0), nullptr, RECT{0, 0, 100, 100});
  CFadeWnd* first = app.Current();
  ASSERT_NE(first, nullptr);
  // Works only because ending the first cover lowers the flag before the second asks for it;
  // otherwise Create would refuse and Current would be null.
  app.StartFade(RGB(255, 0, 0), nullptr, RECT{10, 10, 50, 50});
  CFadeWnd* second = app.Current();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(CFadeWnd::Exists());
  // The second cover fades: 255, 215, 95, then it is gone and forgotten.
  HWND h = second->m_hWnd;
  int alphas[3];
  // SendMessage returns after the handler has run, so each reading belongs to the tick just sent.
  // The object lives through these three ticks.
  for (int& a : alphas) {
    SendMessage(h, WM_TIMER, 1, 0);
    a = second->Alpha();
  }
  EXPECT_EQ(alphas[0], 255);
  EXPECT_EQ(alphas[1], 215);
  EXPECT_EQ(alphas[2], 95);
  EXPECT_TRUE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  // The fourth tick reaches -105 and closes the cover. From here the checks use the window handle
  // and the holder, since the object behind second may be deleted.
  SendMessage(h, WM_TIMER, 1, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(app.Current(), nullptr);
  EXPECT_FALSE(CFadeWnd::Exists());
  app.EndFade();  // after the self-end: nothing
  // A cover refused (another exists) is not left behind.
  CFadeWnd other(RGB(0, 0, 0), false);
  // Made with deleteOnDestroy false because it lives on the stack; the framework must not release
  // it.
  ASSERT_TRUE(other.Create(nullptr, RECT{0, 0, 10, 10}));
  // The holder has nothing of its own to end, so the flag held by the other cover makes Create
  // refuse and Current stays null.
  app.StartFade(RGB(0, 0, 0), nullptr, RECT{0, 0, 10, 10});
  EXPECT_EQ(app.Current(), nullptr);
  other.Close();
  Pump();
}

BOOL LoadGreySplash(HBITMAP* bmp, const char* name) {
  // Refusing other names makes the test fail if the splash asks for a different picture.
  if (std::string(name) != "QVN-B-SP") return FALSE;
  *bmp = CreateBitmap(504, 310);
  return TRUE;
}

TEST_F(CoversTest, SplashSwallowsTheFirstKey) {
  CSplashBitmapWnd::EnableSplashScreen(true);
  ASSERT_TRUE(CSplashBitmapWnd::ShowSplashScreen(nullptr, LoadGreySplash));
  RECT r;
  GetWindowRect(CSplashBitmapWnd::Current()->m_hWnd, &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 504) / 2);
  EXPECT_EQ(r.right - r.left, 504);
  // The loader would succeed again; the existing splash alone causes the refusal.
  EXPECT_FALSE(CSplashBitmapWnd::ShowSplashScreen(nullptr, LoadGreySplash));  // one at a time
  MSG key{};
  key.message = WM_KEYDOWN;
  key.wParam = VK_RETURN;
  MSG move{};
  move.message = WM_MOUSEMOVE;
  // The order matters: the move passes and leaves the splash up, the key is swallowed and removes
  // it, and the same key then passes because no splash is left.
  EXPECT_FALSE(CSplashBitmapWnd::PreTranslateAppMessage(&move));
  EXPECT_TRUE(CSplashBitmapWnd::PreTranslateAppMessage(&key));
  EXPECT_EQ(CSplashBitmapWnd::Current(), nullptr);
  EXPECT_FALSE(CSplashBitmapWnd::PreTranslateAppMessage(&key));
  // The switch is shared by the whole process and would otherwise stay on for later tests.
  CSplashBitmapWnd::EnableSplashScreen(false);
}

// Draws a white 8 by 6 picture with a red block over columns 2 to 5 and rows 1 to 3. White is the
// corner colour, so the region should hold just those 12 pixels.
TEST_F(CoversTest, RingRegionLeavesTheCornerColourOut) {
  const std::string bmp = path("ring.bmp");
  const std::string cmd =
      "convert -size 8x6 xc:white -fill red -draw 'rectangle 2,1 5,3' -type TrueColor BMP3:'" + bmp + "'";
  // A non-zero exit skips the test, as the picture cannot be made without the tool.
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ImageMagick is missing";
  const auto dib = plat::res::PackedDibFromBmpFile(plat::testing::ReadFile(bmp));
  ASSERT_TRUE(dib.has_value());
  CBitmap bitmap;
  bitmap.Attach(plat::res::BitmapFromPackedDib(dib->data(), dib->size()));
  CRgn region;
  region.Attach(RegionWithoutCornerColour(bitmap));
  ASSERT_NE(region.GetSafeHandle(), nullptr);
  // Tests all 48 pixels, so both a missing red one and an extra white one show up: 5,3 is inside,
  // 6,3 is outside.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(PtInRegion(region, x, y) != FALSE, x >= 2 && x <= 5 && y >= 1 && y <= 3) << x << "," << y;
  EXPECT_EQ(RingAlpha(0), 150);
  // 50 sin(1.6) is about 49.98 and is cut to 49, giving 199; at 4.7 about -49.996 is cut to -49,
  // giving 101. Rounding would give 200 and 100.
  EXPECT_EQ(RingAlpha(1.6), 199);
  EXPECT_EQ(RingAlpha(4.7), 101);
}

}  // namespace
