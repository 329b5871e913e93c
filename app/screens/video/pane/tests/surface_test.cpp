// The video surface and back pane: the restore button's shape (a bitmap made by ImageMagick),
// which system commands close the program, keys in and out of full screen, the notice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/video_back.h"
#include "app/screens/video/pane/video_base.h"
#include "platform/gfx/dib.h"

namespace {

class SurfaceTest : public video::testing::PaneTest {
 protected:
  // A 48x32 face: a blue rounded button on magenta, the colour of its top-left pixel.
  std::string MakeRestoreFace() {
    const std::string file = path("FULL2_BTN_U.bmp");
    const std::string cmd = "convert -size 48x32 xc:'#FF00FF' -fill '#2040C0' -draw 'roundrectangle 4,4 43,27 8,8' "
                            "-type TrueColor BMP3:'" + file + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return file;
  }
  // Whether a WM_SYSCOMMAND SC_CLOSE was posted to the frame (taken off its queue).
  bool FrameAskedToClose() {
    MSG m;
    bool asked = false;
    while (PeekMessage(&m, frame_, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) asked |= m.wParam == SC_CLOSE;
    return asked;
  }
};

TEST_F(SurfaceTest, RestoreButtonIsHitOnlyOnItsDrawnShape) {
  const std::string face = MakeRestoreFace();
  gfx::Canvas pixels;
  ASSERT_TRUE(gfx::DecodeBmpFile(plat::testing::ReadFile(face), pixels));
  const gfx::Pixel corner = pixels.at(0, 0) & 0xFFFFFF;
  ASSERT_EQ(pixels.at(5, 5) & 0xFFFFFF, corner);  // cut off by the rounded corner
  ASSERT_NE(pixels.at(24, 16) & 0xFFFFFF, corner);
  container_.bitmapFiles["FULL2_BTN_U"] = face;
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  KillTimer(pane->m_hWnd, CVideoViewBase::kCursorTimer);
  pane->ToggleFullScreen();
  pane->GetSurface()->ShowRestoreButton(TRUE);
  Pump();
  HWND button = pane->GetSurface()->RestoreButton();
  RECT r;
  GetWindowRect(button, &r);
  EXPECT_EQ(r, (RECT{1024 - 48, 768 - 32, 1024, 768}));  // the surface's bottom-right corner
  EXPECT_EQ(WindowFromPoint({r.left + 5, r.top + 5}), pane->GetSurface()->m_hWnd);
  EXPECT_EQ(WindowFromPoint({r.left + 24, r.top + 16}), button);
  Click({r.left + 5, r.top + 5});
  Pump();
  EXPECT_TRUE(pane->IsFullScreen());
  Click({r.left + 24, r.top + 16});
  Pump();
  EXPECT_FALSE(pane->IsFullScreen());
  EXPECT_FALSE(IsWindowVisible(button));
}

TEST_F(SurfaceTest, OnlyACloseRequestEndsTheProgramAndLeavesFullScreenFirst) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  HWND surface = pane->GetSurface()->m_hWnd;
  pane->ToggleFullScreen();
  for (WPARAM command : {SC_SCREENSAVE, SC_MONITORPOWER, SC_MINIMIZE}) {
    SendMessage(surface, WM_SYSCOMMAND, command, 0);
    EXPECT_FALSE(FrameAskedToClose()) << std::hex << command;
    if (IsIconic(surface)) ShowWindow(surface, SW_RESTORE);
  }
  EXPECT_TRUE(pane->IsFullScreen());
  SendMessage(surface, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(pane->IsFullScreen());
  EXPECT_TRUE(FrameAskedToClose());
}

TEST_F(SurfaceTest, EscapeLeavesFullScreenAndIsSwallowedOutsideIt) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  HWND surface = pane->GetSurface()->m_hWnd;
  SetFocus(surface);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(pane->IsFullScreen());
  EXPECT_TRUE(container_.keys.empty());
  pane->ToggleFullScreen();
  SetFocus(surface);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(pane->IsFullScreen());
  // The remote's keys reach the container through the pane either way.
  SetFocus(surface);
  Key(0x84);
  Pump();
  EXPECT_EQ(container_.keys, std::vector<UINT>{0x84});
}

TEST_F(SurfaceTest, BackPaneShowsTheReservedRecordingNoticeInGrey) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  container_.reserved = 1;
  pane->ToggleFullScreen();
  ShowWindow(pane->GetSurface()->m_hWnd, SW_HIDE);
  Pump();
  const gfx::Canvas screen = Capture();
  int grey = 0, other = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      const gfx::Pixel p = screen.at(x, y) & 0xFFFFFF;
      if (p == 0x505050) ++grey;
      else if (p != 0) ++other;
    }
  EXPECT_GT(grey, 200);  // two lines of text
  EXPECT_EQ(other, 0);   // black and the text's grey only (non-antialiased)
}

}  // namespace
