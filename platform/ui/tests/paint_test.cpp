/*
 * Checks what windows leave on the composed screen and which paint messages reach them: clipping,
 * update regions, alpha, shapes, colour keys, stacking order and the update lock. A test makes its
 * windows, gives them a fill with Paints or a procedure with On, and lets Pump or UpdateWindow
 * deliver the paints. It then reads pixels from the screen or asks WindowFromPoint which window
 * holds a point. Rectangles are left, top, right, bottom, and the points read are screen
 * coordinates, so a window at 10,10 has its own point 1,1 at 11,11.
 */
#include <gtest/gtest.h>

#include "platform/gfx/png.h"
#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

class Painting : public UiTest {};

// Each probe point lies where a different window must win. The child ends at 30, so 27,27 shows
// the grandchild, while 31,31 is inside the grandchild's rectangle but outside its parent and must
// show the top window's blue.
TEST_F(Painting, ChildPaintingIsClippedToTheChildAndParentsClipChildren) {
  HWND top = Make(WS_POPUP | WS_CLIPCHILDREN, {0, 0, 100, 100});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, top, 1);
  HWND grandchild = Make(WS_CHILD | WS_VISIBLE, {15, 15, 40, 40}, child, 2);  // sticks out
  int topPaints = 0;
  Paints(top, RGB(0, 0, 255), &topPaints);
  Paints(child, RGB(255, 0, 0));
  Paints(grandchild, RGB(0, 255, 0));
  // The top window is made hidden so that its first paint already finds the fill procedures in
  // place.
  ShowWindow(top, SW_SHOW);
  Pump();
  EXPECT_EQ(ScreenAt(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(ScreenAt(12, 12), RGB(255, 0, 0));
  EXPECT_EQ(ScreenAt(27, 27), RGB(0, 255, 0));
  EXPECT_EQ(ScreenAt(31, 31), RGB(0, 0, 255));  // the grandchild's overhang is clipped away

  // Painting only the child leaves the parent alone.
  topPaints = 0;
  // The whole child is invalid here, including the part under the grandchild, whose green must
  // still be there afterwards.
  InvalidateRect(child, nullptr, TRUE);
  Pump();
  EXPECT_EQ(topPaints, 0);
  EXPECT_EQ(ScreenAt(27, 27), RGB(0, 255, 0));
}

TEST_F(Painting, UpdateRegionAndEraseReachThePaintingWindow) {
  // The Pump after creation uses up the first paint, so what is seen later comes from the test's
  // own invalidations.
  HWND w = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  RECT seen{};
  BOOL erase = FALSE;
  // BeginPaint sends WM_ERASEBKGND itself when an erase is due. The nonzero answer to it is what
  // clears fErase by the time it is copied.
  On(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_ERASEBKGND) return 1;  // answered without painting
    if (m != WM_PAINT) return DefWindowProc(h, m, wp, lp);
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    seen = ps.rcPaint;
    erase = ps.fErase;
    EndPaint(h, &ps);
    return 0;
  });
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(w, &a, FALSE);
  // One request with TRUE is enough to ask for an erase, though the first rectangle came with
  // FALSE.
  InvalidateRect(w, &b, TRUE);
  UpdateWindow(w);
  // rcPaint is the box around both rectangles: left min(10, 30), top min(10, 5), right max(20,
  // 40), bottom max(20, 15).
  EXPECT_EQ(seen, (RECT{10, 5, 40, 20}));
  EXPECT_FALSE(erase);  // WM_ERASEBKGND answered that it erased
  RECT u;
  // BeginPaint validated the region, so nothing is left to update.
  EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
  // Redraw off: nothing is painted until it is back on.
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  seen = {};
  // This area must be remembered while redraw is off, since no further InvalidateRect follows:
  // turning redraw on has to deliver just this rectangle.
  InvalidateRect(w, &a, FALSE);
  Pump();
  EXPECT_EQ(seen, (RECT{}));
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  Pump();
  EXPECT_EQ(seen, a);
}

TEST_F(Painting, TopLevelWindowsCompositeWithAlphaAndShape) {
  HWND back = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Paints(back, RGB(200, 0, 0));
  HWND veil = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, WS_EX_LAYERED | WS_EX_TOPMOST);
  Paints(veil, RGB(0, 0, 100));
  // At alpha 128 of 255 the veil gives 100 * 128 / 255, about 50 of blue, and the window behind
  // keeps 200 * 127 / 255, about 100 of red.
  SetLayeredWindowAttributes(veil, 0, 128, LWA_ALPHA);
  HWND ring = Make(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
  Paints(ring, RGB(0, 255, 0));
  // The region is in window coordinates, so its centre 50,50 is 150,150 on the screen. The window
  // owns the region after this call, so the test does not delete it.
  SetWindowRgn(ring, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  Pump();
  EXPECT_EQ(ScreenAt(50, 50), RGB(100, 0, 50));   // half of each
  EXPECT_EQ(ScreenAt(150, 150), RGB(0, 255, 0));  // inside the ring's shape
  EXPECT_EQ(ScreenAt(101, 101), RGB(200, 0, 0));  // its corner is cut away
  // Hit testing has to follow the shape as the pixels do: a point in the cut corner belongs to the
  // window behind.
  EXPECT_EQ(WindowFromPoint({101, 101}), back);
  EXPECT_EQ(ScreenAt(300, 300), RGB(0, 0, 0));  // the desktop
  ShowWindow(veil, SW_MINIMIZE);
  EXPECT_EQ(ScreenAt(50, 50), RGB(200, 0, 0));
  // A screenshot of the screen is a PNG of the same pixels.
  ASSERT_TRUE(plat::ui::SaveScreenshot(path("shot.png")));
  gfx::Canvas png;
  ASSERT_TRUE(gfx::ReadPng(path("shot.png"), png));
  // The picture spans the whole screen, not just the windows, which end at 200.
  EXPECT_EQ(png.width(), 1024);
  EXPECT_EQ(gfx::ColorFromPixel(png.at(150, 150)), RGB(0, 255, 0));
}

TEST_F(Painting, BottomOfZOrderAndTopmostBand) {
  // Each new window goes on top of the earlier ones in its band, so b starts above a. Point 20,20
  // is outside the topmost window's 10 pixels, and 5,5 is inside all three.
  HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  HWND b = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  HWND t = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, nullptr, 0, WS_EX_TOPMOST);
  EXPECT_EQ(WindowFromPoint({20, 20}), b);
  // The flags make the call ignore its four zeros, so only the stacking order changes.
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint({20, 20}), a);
  SetActiveWindow(b);  // activation raises, but not above the topmost band
  EXPECT_EQ(WindowFromPoint({20, 20}), b);
  EXPECT_EQ(WindowFromPoint({5, 5}), t);
}

}  // namespace

namespace {

class Shapes : public plat::ui::testing::UiTest {};

// The key must cut away pixels that were painted before it was set, both from the picture and from
// hit testing. Screen point 20,20 is 10,10 in the window, inside the white dot; 11,11 is 1,1,
// still in the key colour.
TEST_F(Shapes, AColourKeyCutsTheWindowsShape) {
  // A restore button drawn on magenta, made shaped by its key colour.
  HWND b = Make(WS_POPUP | WS_VISIBLE, {10, 10, 30, 30}, nullptr, 0, WS_EX_LAYERED);
  On(b, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m != WM_PAINT) return DefWindowProc(h, m, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 20, 20}, dot{5, 5, 15, 15};
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255)), white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, key);
    FillRect(dc, &dot, white);
    DeleteObject(key);
    DeleteObject(white);
    EndPaint(h, &ps);
    return 0;
  });
  UpdateWindow(b);
  // LWA_COLORKEY alone is given, so the alpha argument has no effect.
  SetLayeredWindowAttributes(b, RGB(255, 0, 255), 255, LWA_COLORKEY);
  gfx::Canvas screen;
  plat::ui::CaptureScreen(screen);
  EXPECT_EQ(gfx::ColorFromPixel(screen.at(20, 20)), RGB(255, 255, 255));
  EXPECT_EQ(gfx::ColorFromPixel(screen.at(11, 11)), RGB(0, 0, 0));  // the desktop shows
  EXPECT_EQ(WindowFromPoint({11, 11}), nullptr);
  EXPECT_EQ(WindowFromPoint({20, 20}), b);
}

}  // namespace

namespace {

class Locking : public plat::ui::testing::UiTest {};

TEST_F(Locking, LockWindowUpdateHoldsPaintingUntilUnlocked) {
  HWND main = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  HWND other = Make(WS_POPUP | WS_VISIBLE, {60, 0, 90, 50});
  Pump();
  int paints = 0;
  // DefWindowProc validates the window on WM_PAINT. Without that the paint would come again and
  // the count would pass 1.
  On(main, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) ++paints;
    return DefWindowProc(h, m, wp, lp);
  });
  ASSERT_TRUE(LockWindowUpdate(main));
  EXPECT_FALSE(LockWindowUpdate(other));  // one window at a time
  InvalidateRect(main, nullptr, TRUE);
  Pump();
  EXPECT_EQ(paints, 0);
  // Null releases the lock. The invalidation made under it was held back, not lost, and comes out
  // as one paint.
  LockWindowUpdate(nullptr);
  Pump();
  EXPECT_EQ(paints, 1);
}

}  // namespace
