// Drawing objects that own their handle and the selection guard: a handle is freed exactly
// once, by its last owner; the guard puts back what was selected before.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/framework/wnd.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// A 4 x 1 memory DC over a white bitmap.
class MemorySurface {
 public:
  MemorySurface() {
    dc.CreateCompatibleDC(nullptr);
    bmp.CreateCompatibleBitmap(dc, 4, 1);
    select_.emplace(dc, bmp);
    dc.FillSolidRect(CRect(0, 0, 4, 1), RGB(255, 255, 255));
  }
  CBitmap bmp;  // declared before the DC and the guard: freed after they let go of it
  CDC dc;

 private:
  std::optional<CSelectGuard> select_;
};

// Each kind: made by its class, freed when the object goes, and only once when moved.
TEST(DrawingObjects, EachKindIsFreedByItsLastOwnerOnly) {
  struct Case {
    const char* kind;
    std::function<HGDIOBJ(std::function<void(CGdiObject&&)>)> make;  // hands a fresh object over
  };
  auto font = [](auto take) {
    CFont f;
    f.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    HGDIOBJ h = f.GetSafeHandle();
    take(std::move(f));
    return h;
  };
  const Case cases[] = {
      {"brush",
       [](auto take) {
         CBrush b(kRed);
         HGDIOBJ h = b.GetSafeHandle();
         take(std::move(b));
         return h;
       }},
      {"pen",
       [](auto take) {
         CPen p(PS_SOLID, 2, kRed);
         HGDIOBJ h = p.GetSafeHandle();
         take(std::move(p));
         return h;
       }},
      {"font", font},
      {"bitmap",
       [](auto take) {
         CBitmap b;
         b.CreateCompatibleBitmap(nullptr, 3, 2);
         HGDIOBJ h = b.GetSafeHandle();
         take(std::move(b));
         return h;
       }},
      {"region",
       [](auto take) {
         CRgn r;
         r.CreateRectRgn(0, 0, 5, 5);
         HGDIOBJ h = r.GetSafeHandle();
         take(std::move(r));
         return h;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CGdiObject kept;
    HGDIOBJ h = c.make([&](CGdiObject&& o) { kept = std::move(o); });
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(kept.GetSafeHandle(), h);  // the moved-from object gave it up without freeing it
    {
      CGdiObject other(std::move(kept));
      EXPECT_EQ(kept.GetSafeHandle(), nullptr);
    }
    // Freed when `other` went: the drawing layer no longer knows the handle.
    EXPECT_FALSE(::DeleteObject(h));
  }
}

TEST(DrawingObjects, MoveAssignmentFreesTheHandleItReplaces) {
  CBrush a(kRed), b(RGB(0, 0, 255));
  HGDIOBJ first = a.GetSafeHandle(), second = b.GetSafeHandle();
  a = std::move(b);
  EXPECT_FALSE(::DeleteObject(first));
  EXPECT_EQ(a.GetSafeHandle(), second);
  HBRUSH raw = ::CreateSolidBrush(kRed);
  EXPECT_TRUE(a.Attach(raw));  // frees `second`
  EXPECT_FALSE(::DeleteObject(second));
  EXPECT_EQ(a.Detach(), raw);
  EXPECT_TRUE(::DeleteObject(raw));
}

TEST(DrawingObjects, GuardSelectsAndRestoresTheOldObjectEvenNested) {
  MemorySurface s;
  HGDIOBJ stockPen = ::GetCurrentObject(s.dc, OBJ_PEN);
  CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, RGB(0, 0, 255));
  {
    CSelectGuard outer(s.dc, red);
    EXPECT_TRUE(bool(outer));
    EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_PEN), red.GetSafeHandle());
    {
      CSelectGuard inner(s.dc, blue);
      EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_PEN), blue.GetSafeHandle());
    }
    EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_PEN), red.GetSafeHandle());
    EXPECT_FALSE(red.DeleteObject());  // selected: the object keeps its handle
    EXPECT_NE(red.GetSafeHandle(), nullptr);
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(4, 0);
  }
  EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_PEN), stockPen);
  EXPECT_EQ(s.dc.GetPixel(1, 0), kRed);
  EXPECT_TRUE(red.DeleteObject());  // let go of: freed now
}

TEST(DrawingObjects, GuardOverAStaleHandleChangesNothing) {
  MemorySurface s;
  HGDIOBJ stale;
  {
    CBrush gone(kRed);
    stale = gone.GetSafeHandle();
  }
  HGDIOBJ brush = ::GetCurrentObject(s.dc, OBJ_BRUSH);
  {
    CSelectGuard g(s.dc, stale);
    EXPECT_FALSE(bool(g));
    EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_BRUSH), brush);
  }
  EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_BRUSH), brush);
}

TEST(DrawingObjects, MemoryDcStretchesABitmapAndGoesWithItsObject) {
  // A 2 x 1 picture (red, blue) stretched to the 4 x 1 surface.
  CBitmap picture;
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  picture.CreateCompatibleBitmap(mem, 2, 1);
  CSelectGuard use(mem, picture);
  ::SetPixel(mem, 0, 0, kRed);
  ::SetPixel(mem, 1, 0, RGB(0, 0, 255));
  MemorySurface s;
  s.dc.SetStretchBltMode(COLORONCOLOR);
  ASSERT_TRUE(s.dc.StretchBlt(0, 0, 4, 1, &mem, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(s.dc.GetPixel(1, 0), kRed);
  EXPECT_EQ(s.dc.GetPixel(2, 0), RGB(0, 0, 255));
  BITMAP bm{};
  ASSERT_NE(picture.GetBitmap(&bm), 0);
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 1);
}

TEST(DrawingObjects, ImageListIsDestroyedWithItsObject) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32, 1, 1));
  CBitmap strip;
  strip.CreateCompatibleBitmap(nullptr, 32, 16);
  EXPECT_EQ(list.Add(strip, nullptr), 0);
  EXPECT_EQ(list.GetImageCount(), 2);
  CImageList moved(std::move(list));
  EXPECT_EQ(list.GetSafeHandle(), nullptr);
  EXPECT_EQ(moved.GetImageCount(), 2);
  // Freed when `moved` goes; leak checking of the sanitizer build sees one left behind.
}

}  // namespace
