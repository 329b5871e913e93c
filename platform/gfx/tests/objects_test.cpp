// Handles of drawing objects: only live objects of the right kind are followed, and an
// object a DC still holds (current or saved state) is not freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/gfx/tests/gfx_fixture.h"

namespace {

using gfx::testing::kRed;
using gfx::testing::kWhite;
using gfx::testing::Surface;

// The brush is freed before its handle is returned, so callers get a handle that was once valid
// and no longer names a live object.
HBRUSH DeletedBrush() {
  HBRUSH b = CreateSolidBrush(kRed);
  EXPECT_TRUE(DeleteObject(b));
  return b;
}

HGDIOBJ MadeUp() { return reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x7ff012345670)); }

TEST(Objects, HandlesThatAreNotLiveObjectsAreRefused) {
  Surface s(4, 1);
  HRGN live = CreateRectRgn(0, 0, 2, 1);
  struct Case {
    const char* what;
    // Called anew for each check below, so the deleted-brush case makes and frees another brush
    // every time.
    std::function<HGDIOBJ()> handle;
  };
  const Case cases[] = {
      {"deleted brush", [] { return DeletedBrush(); }},
      {"made-up number", [] { return MadeUp(); }},
      {"a DC", [&] { return reinterpret_cast<HGDIOBJ>(s.dc); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SelectObject(s.dc, c.handle()), nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObject(c.handle(), sizeof bm, &bm), 0);
    EXPECT_FALSE(DeleteObject(c.handle()));
    RECT all{0, 0, 4, 1};
    EXPECT_EQ(FillRect(s.dc, &all, reinterpret_cast<HBRUSH>(c.handle())), 0);
    // Here live is both target and first source, which leaves the second source as the only cause
    // for ERROR_REGION.
    EXPECT_EQ(CombineRgn(live, live, reinterpret_cast<HRGN>(c.handle()), RGN_OR), ERROR_REGION);
    // A null region would lift the clip, but a handle that is no region must give an error and
    // leave the clip alone.
    EXPECT_EQ(SelectClipRgn(s.dc, reinterpret_cast<HRGN>(c.handle())), ERROR_REGION);
    EXPECT_EQ(gfx::CanvasOf(reinterpret_cast<HBITMAP>(c.handle())), nullptr);
  }
  // The DC came through every refusal as it was.
  EXPECT_EQ(s.Picture(kWhite, {0, 0, 4, 1}), "####\n");
  EXPECT_TRUE(DeleteObject(live));
}

TEST(Objects, AHandleOfAnotherKindIsRefusedWhereOneKindIsWanted) {
  Surface s(4, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  HRGN rgn = CreateRectRgn(0, 0, 4, 1);
  RECT all{0, 0, 4, 1};
  EXPECT_EQ(FillRect(s.dc, &all, reinterpret_cast<HBRUSH>(pen)), 0);
  EXPECT_FALSE(FillRgn(s.dc, reinterpret_cast<HRGN>(brush), brush));
  EXPECT_EQ(GetObject(brush, sizeof(BITMAP), nullptr), 0);
  BITMAP bm{};
  EXPECT_EQ(GetObject(pen, sizeof bm, &bm), 0);
  EXPECT_EQ(SelectObject(s.dc, rgn), nullptr);  // regions are no DC object here
  EXPECT_EQ(s.Picture(kWhite, all), "####\n");
  // A refusal must not free the handle it was given: each of the three can still be deleted.
  for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(rgn)}) EXPECT_TRUE(DeleteObject(o));
}

TEST(Objects, AnObjectADcHoldsIsNotFreedUntilItLetsGo) {
  struct Case {
    const char* what;
    std::function<HGDIOBJ()> make;
  };
  const Case cases[] = {
      {"pen", [] { return HGDIOBJ(CreatePen(PS_SOLID, 2, kRed)); }},
      {"brush", [] { return HGDIOBJ(CreateSolidBrush(kRed)); }},
      {"font",
       [] {
         LOGFONT lf;
         lf.lfHeight = -12;
         return HGDIOBJ(CreateFontIndirect(&lf));
       }},
      {"bitmap", [] { return HGDIOBJ(CreateBitmap(2, 2)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HGDIOBJ obj = c.make();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, obj);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(DeleteObject(obj));  // selected
    // From here the current state and the saved one both hold obj; the next SelectObject takes
    // away just the first hold.
    int level = SaveDC(dc);
    SelectObject(dc, old);
    EXPECT_FALSE(DeleteObject(obj));  // still held by the saved state
    RestoreDC(dc, level);             // selected again
    // RestoreDC used up the saved state, so this swap removes the last hold and the delete can
    // succeed.
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(obj));
    DeleteDC(dc);
  }
}

TEST(Objects, ADeletedDcLetsGoOfTheObjectsOfItsSavedStates) {
  HBITMAP bmp = CreateBitmap(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bmp);
  SelectObject(dc, pen);
  SaveDC(dc);
  // Two saved states and the current one now hold bmp and pen. DeleteDC has to drop all three
  // holds, with nothing selected back first, or the deletes below would fail.
  SaveDC(dc);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, StockObjectsStayAfterDeleteObject) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  // Deleting a stock object reports success yet leaves it usable: the same handle still fills the
  // row black below.
  EXPECT_TRUE(DeleteObject(black));
  Surface s(2, 1);
  RECT all{0, 0, 2, 1};
  EXPECT_EQ(FillRect(s.dc, &all, reinterpret_cast<HBRUSH>(black)), 1);
  EXPECT_EQ(s.at(0, 0), RGB(0, 0, 0));
}

}  // namespace
