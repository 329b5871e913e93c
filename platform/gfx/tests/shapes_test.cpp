/*
 * Draws on small white surfaces and compares the result with pictures that mark the pixels of one
 * colour; region arithmetic is checked by box, kind and area instead. Each test makes its own
 * surface or regions, so no state passes from one test to the next. Boxes leave out their right
 * and bottom edges. Pens and brushes made by a test are swapped out of the DC before they are
 * deleted, because an object the DC still holds is not freed.
 */
#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/gfx/region.h"
#include "platform/gfx/tests/gfx_fixture.h"

namespace {

using gfx::testing::kBlack;
using gfx::testing::kRed;
using gfx::testing::kWhite;
using gfx::testing::Surface;

TEST(Shapes, FillRectStaysInsideClipAndCanvas) {
  Surface s(8, 4);
  IntersectClipRect(s.dc, 2, 0, 6, 4);
  // This box is the single pixel (3, 1), the hole in the second row of the picture.
  ExcludeClipRect(s.dc, 3, 1, 4, 2);
  s.Fill({-5, -5, 50, 50}, kRed);
  EXPECT_EQ(s.Picture(kRed, {0, 0, 8, 4}),
            "..####..\n"
            "..#.##..\n"
            "..####..\n"
            "..####..\n");
  // Reading obeys the clip too, and Picture turns CLR_INVALID into a dot just as it does white.
  EXPECT_EQ(GetPixel(s.dc, 0, 0), CLR_INVALID);  // outside the clip
}

TEST(Shapes, SaveAndRestoreBringBackClipAndObjects) {
  Surface s(4, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  int level = SaveDC(s.dc);
  IntersectClipRect(s.dc, 0, 0, 1, 1);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  ASSERT_TRUE(RestoreDC(s.dc, level));
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), pen);
  // A full red row shows that the one-pixel clip set after SaveDC is gone.
  s.Fill({0, 0, 4, 1}, kRed);
  EXPECT_EQ(s.Picture(kRed, {0, 0, 4, 1}), "####\n");
  SelectObject(s.dc, oldPen);
  DeleteObject(pen);
}

TEST(Shapes, LinesLeaveOutTheEndPointAndWidePensHaveSquareCaps) {
  Surface s(10, 7);
  HPEN thin = CreatePen(PS_SOLID, 1, kBlack);
  HGDIOBJ old = SelectObject(s.dc, thin);
  MoveToEx(s.dc, 1, 0, nullptr);
  LineTo(s.dc, 5, 0);
  MoveToEx(s.dc, 0, 1, nullptr);
  LineTo(s.dc, 3, 4);  // diagonal
  HPEN wide = CreatePen(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_SQUARE, 2, kRed);
  SelectObject(s.dc, wide);
  MoveToEx(s.dc, 6, 5, nullptr);
  // The two-pixel pen straddles y = 5 and covers rows 4 and 5. With the caps, x runs from 6 - 1 up
  // to 8 + 1, which is columns 5 to 8.
  LineTo(s.dc, 8, 5);
  EXPECT_EQ(s.Picture(kBlack, {0, 0, 10, 5}),
            ".####.....\n"
            "#.........\n"
            ".#........\n"
            "..#.......\n"
            "..........\n");
  // Square caps reach one pixel (width / 2) past both ends.
  EXPECT_EQ(s.Picture(kRed, {0, 3, 10, 7}),
            "..........\n"
            ".....####.\n"
            ".....####.\n"
            "..........\n");
  SelectObject(s.dc, old);
  DeleteObject(thin);
  DeleteObject(wide);
}

TEST(Shapes, RectangleFramesInsideAndFillsWithTheBrush) {
  Surface s(6, 5);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(s.dc, pen);
  SelectObject(s.dc, brush);
  // The frame takes columns and rows 1 to 4, which leaves the 2x2 block from (2, 2) to (3, 3) for
  // the brush.
  Rectangle(s.dc, 1, 1, 5, 5);
  EXPECT_EQ(s.Picture(kBlack, {0, 0, 6, 5}), "......\n.####.\n.#..#.\n.#..#.\n.####.\n");
  EXPECT_EQ(s.Picture(kRed, {0, 0, 6, 5}), "......\n......\n..##..\n..##..\n......\n");
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(Shapes, EllipseIsSymmetricAndInsideItsBox) {
  Surface s(12, 9);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(s.dc, brush);
  Ellipse(s.dc, 1, 1, 11, 8);
  std::string pic = s.Picture(kRed, {0, 0, 12, 9});
  EXPECT_EQ(pic,
            "............\n"
            "...######...\n"
            "..########..\n"
            ".##########.\n"
            ".##########.\n"
            ".##########.\n"
            "..########..\n"
            "...######...\n"
            "............\n");
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(Shapes, FocusRectTwiceLeavesNoTrace) {
  Surface s(6, 4);
  RECT r{0, 0, 6, 4};
  // Inverts the border pixels where x + y is even, such as (0, 2) and (5, 1), so the second call
  // turns the same ones back to white.
  DrawFocusRect(s.dc, &r);
  EXPECT_EQ(s.Picture(kBlack, r), "#.#.#.\n.....#\n#.....\n.#.#.#\n");
  DrawFocusRect(s.dc, &r);
  EXPECT_EQ(s.Picture(kWhite, r), "######\n######\n######\n######\n");
}

TEST(Regions, CombineAsTheOperationsSay) {
  // Two 4x4 squares share a 2x2 corner: 4 pixels for AND, 16 + 16 - 4 = 28 for OR, 16 - 4 = 12 for
  // DIFF and 28 - 4 = 24 for XOR.
  struct Case {
    int mode;
    RECT box;
    int kind;
    int area;
  } cases[] = {
      {RGN_AND, {2, 2, 4, 4}, SIMPLEREGION, 4},
      {RGN_OR, {0, 0, 6, 6}, COMPLEXREGION, 28},
      {RGN_DIFF, {0, 0, 4, 4}, COMPLEXREGION, 12},
      {RGN_XOR, {0, 0, 6, 6}, COMPLEXREGION, 24},
  };
  for (const Case& c : cases) {
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
    RECT box;
    GetRgnBox(d, &box);
    EXPECT_EQ(box, c.box) << c.mode;
    int area = 0;
    // The grid spans both squares, so adding up the 0 or 1 from PtInRegion gives the whole area.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) area += PtInRegion(d, x, y);
    EXPECT_EQ(area, c.area) << c.mode;
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
  }
}

TEST(Regions, ShapeFromMaskMergesRows) {
  // A 4x4 ring: rows 0 and 3 full, rows 1 and 2 only the edges.
  auto r = gfx::Region::FromMask(4, 4, [](int x, int y) { return y == 0 || y == 3 || x == 0 || x == 3; });
  // Unmerged, the four rows would give 1 + 2 + 2 + 1 = 6 rectangles.
  EXPECT_EQ(r.rects().size(), 4u);  // top, two merged side columns, bottom
  EXPECT_FALSE(r.Contains({1, 1}));
  EXPECT_TRUE(r.Contains({3, 2}));
  EXPECT_EQ(r, gfx::Region::FromMask(4, 4, [](int x, int y) { return !(x > 0 && x < 3 && y > 0 && y < 3); }));
}

TEST(Regions, ClipRegionSelectsWhereFillsLand) {
  Surface s(5, 1);
  HRGN r = CreateRectRgn(1, 0, 2, 1), r2 = CreateRectRgn(3, 0, 4, 1);
  CombineRgn(r, r, r2, RGN_OR);
  SelectClipRgn(s.dc, r);
  s.Fill({0, 0, 5, 1}, kRed);
  EXPECT_EQ(s.Picture(kRed, {0, 0, 5, 1}), ".#.#.\n");
  // A null region lifts the clip, so the black fill reaches all five pixels, the red ones too.
  SelectClipRgn(s.dc, nullptr);
  s.Fill({0, 0, 5, 1}, kBlack);
  EXPECT_EQ(s.Picture(kBlack, {0, 0, 5, 1}), "#####\n");
  DeleteObject(r);
  DeleteObject(r2);
}

}  // namespace
