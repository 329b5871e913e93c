// The picture's window on the headless screen: a new picture repaints only where it differs
// from the one before, with the pixels a whole repaint gives; the same picture again
// repaints nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/media/video_window.h"
#include "platform/testing/window_fixture.h"

namespace {

class VideoWindowTest : public plat::testing::WindowTest {
 protected:
  // A top-level owner of the given client size at the screen's corner.
  static HWND MakeOwner(int w, int h) {
    WNDCLASS wc;
    wc.lpszClassName = "VideoWindowTestOwner";
    RegisterClass(&wc);
    return CreateWindowEx(0, "VideoWindowTestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, 0, nullptr);
  }
  // A picture of gradients, so that every window pixel depends on its neighbours; no
  // channel below 16, so no pixel drawn from it has the scribble's colour.
  static gfx::Canvas Picture(int w, int h) {
    gfx::Canvas c(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        c.row(y)[x] = 0xFF000000u | (16 + x * 5 % 200) << 16 | (16 + y * 7 % 200) << 8 | (16 + x * y % 200);
    return c;
  }
  static constexpr gfx::Pixel kScribble = 0xFF010203u;
  // Paints the picture window's whole area in a colour no picture here has.
  static void Scribble(HWND video) {
    HDC dc = GetDC(video);
    RECT r{};
    GetClientRect(video, &r);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(video, dc);
  }
};

TEST_F(VideoWindowTest, APictureRepaintsOnlyWhereItChanged) {
  struct Case {
    int ownerW, ownerH, picW, picH;
    RECT block;  // the picture's pixels that change, picture coordinates
  } const cases[] = {
      {640, 480, 320, 240, {100, 50, 110, 60}},    // enlarged twice
      {500, 420, 320, 240, {0, 0, 3, 240}},        // enlarged by 25/16 at the left edge, bars above and below
      {200, 150, 320, 240, {310, 200, 320, 240}},  // reduced, at the corner
      {333, 250, 320, 240, {157, 119, 158, 120}},  // one pixel, enlarged by an odd ratio
  };
  for (const Case& k : cases) {
    const gfx::Canvas before = Picture(k.picW, k.picH);
    gfx::Canvas after = before;
    after.Fill(k.block, 0xFF00FF00u);
    HWND owner = MakeOwner(k.ownerW, k.ownerH), oldOwner = MakeOwner(k.ownerW, k.ownerH),
         newOwner = MakeOwner(k.ownerW, k.ownerH);
    {
      media::VideoWindow window(owner), oldOnly(oldOwner), newOnly(newOwner);
      window.SetPicture(before);
      oldOnly.SetPicture(before);
      newOnly.SetPicture(after);
      Pump();
      Scribble(window.hwnd());
      window.SetPicture(after);
      Pump();
      const gfx::Canvas got = Capture(owner), wantOld = Capture(oldOwner), want = Capture(newOwner);
      ASSERT_EQ(got.width(), k.ownerW);
      int repainted = 0, wrong = 0, missed = 0;
      for (int y = 0; y < k.ownerH; ++y)
        for (int x = 0; x < k.ownerW; ++x) {
          const gfx::Pixel p = got.at(x, y);
          if (p == kScribble) {
            missed += wantOld.at(x, y) != want.at(x, y);  // the change reaches it, yet it was left
            continue;
          }
          ++repainted;
          wrong += p != want.at(x, y);
        }
      EXPECT_EQ(wrong, 0) << k.ownerW << "x" << k.ownerH;
      EXPECT_EQ(missed, 0) << k.ownerW << "x" << k.ownerH;
      // No more than the block's area in the window with a margin of a few pixels around it.
      const double scale = std::min(double(k.ownerW) / k.picW, double(k.ownerH) / k.picH);
      const double reach = ((k.block.right - k.block.left) * scale + 8) * ((k.block.bottom - k.block.top) * scale + 8);
      EXPECT_GT(repainted, 0);
      EXPECT_LE(repainted, reach) << k.ownerW << "x" << k.ownerH;

      // The same picture again: nothing is drawn.
      Scribble(window.hwnd());
      window.SetPicture(after);
      Pump();
      const gfx::Canvas again = Capture(owner);
      int drawn = 0;
      for (int y = 0; y < k.ownerH; ++y)
        for (int x = 0; x < k.ownerW; ++x) drawn += again.at(x, y) != kScribble;
      EXPECT_EQ(drawn, 0) << k.ownerW << "x" << k.ownerH;
    }
    for (HWND h : {owner, oldOwner, newOwner}) DestroyWindow(h);
  }
}

}  // namespace
