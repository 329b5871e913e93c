// The skin-library buttons: the three slices by pixels for even and odd bitmap widths, the
// scaled face, loading through the bound skin loader (once, and again after a design change)
// and the channel button's texts.
#include <gtest/gtest.h>

#include "app/common/kit/buttons/channel_button.h"
#include "app/common/kit/buttons/scaled_button.h"
#include "app/common/kit/buttons/stretch_button.h"
#include "app/common/kit/buttons/tests/kit_button_fixture.h"

namespace {

using kit::testing::At;
using kit::testing::CRecordingParent;
using kit::testing::kUnpainted;
using kit::testing::SkinTable;
using StretchButtonTest = kit::testing::KitButtonTest;

constexpr COLORREF kRed = RGB(220, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 230);

// The skin loader: the bitmap from the resource chain, as the design libraries answer; counts
// the loads.
int gLoads = 0;
BOOL LoadFromChain(HBITMAP* bitmap, const char* name) {
  ++gLoads;
  const auto block = plat::res::FindBitmap(name);
  if (!block) return FALSE;
  *bitmap = plat::res::BitmapFromPackedDib(block->data, block->size);
  return *bitmap != nullptr;
}

BOOL EpgColours(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4, COLORREF* c5) {
  for (COLORREF* c : {c1, c2, c5})
    if (c) *c = RGB(9, 9, 9);
  if (c3) *c3 = RGB(250, 240, 60);
  if (c4) *c4 = RGB(60, 70, 80);
  return TRUE;
}

class SkinLoaderTest : public StretchButtonTest {
 protected:
  void SetUp() override {
    StretchButtonTest::SetUp();
    skin_.pfnLoadTarvoResource = &LoadFromChain;
    skin_.pfnGetTarvoColorForEPG = &EpgColours;
    shell::SetBoundSkin(&skin_);
    gLoads = 0;
  }
  shell::SkinFunctions skin_;
};

// One letter per column of row `y`: r, g, b for the three colours, '?' for anything else.
std::string Columns(const gfx::Canvas& c, int y) {
  std::string s;
  for (int x = 0; x < c.width(); ++x) {
    const COLORREF at = At(c, x, y);
    s += at == kRed ? 'r' : at == kGreen ? 'g' : at == kBlue ? 'b' : '?';
  }
  return s;
}

TEST_F(SkinLoaderTest, ThreeSlicesByPixelsForEvenAndOddWidths) {
  struct Case {
    int bitmapWidth;
    int buttonWidth;
    const char* columns;  // '.' is not checked (a blend of two source columns)
  } cases[] = {
      // w = 10, half 5: columns 0-4 left, column 5 stretched, columns 5-9 right.
      {10, 24, "rrrrrgggggggggggggggbbbb"},
      // w = 11, half 5: the right slice squeezes columns 5-10 into 5 pixels.
      {11, 24, "rrrrrgggggggggggggg.bbbb"},
      // The bitmap's own width: nothing stretched sideways.
      {10, 10, "rrrrrgbbbb"},
  };
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitmapWidth);
    SkinTable table("slices");
    const int half = c.bitmapWidth / 2;
    table.Add("S_U", c.bitmapWidth, 8, [&](int x) { return x < half ? kRed : x == half ? kGreen : kBlue; });
    table.Join();
    CStretchButton b;
    MakeButton(b, parent, 7, RECT{0, 0, c.buttonWidth, 16});
    ASSERT_TRUE(b.LoadImages("S_U"));
    const gfx::Canvas face = DrawFace(b, 0, c.buttonWidth, 16);
    const std::string want = c.columns;
    for (int y : {0, 7, 15}) {
      std::string got = Columns(face, y);
      for (std::size_t x = 0; x < want.size() && x < got.size(); ++x)
        if (want[x] == '.') got[x] = '.';
      EXPECT_EQ(got, want) << "row " << y;
    }
    b.DestroyWindow();
  }
}

TEST_F(SkinLoaderTest, LoadsOnceAndAgainOnlyAfterADesignChange) {
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  constexpr COLORREF kTeal = RGB(0, 120, 120);
  SkinTable day("day"), night("night");
  for (const char* s : {"S_U", "S_D", "S_F", "S_X"}) day.Add(s, kRed, 6, 4);
  day.Add("S_2U", kGreen, 6, 4);
  for (const char* s : {"S_U", "S_D", "S_F", "S_X"}) night.Add(s, kBlue, 6, 4);
  night.Add("S_2U", kTeal, 6, 4);
  day.Join();
  CStretchButton b;
  MakeButton(b, parent, 7, RECT{0, 0, 12, 4});
  EXPECT_TRUE(b.LoadImages("S_U", "S_D", "S_F", "S_X"));
  EXPECT_TRUE(b.LoadImages2("S_2U"));
  EXPECT_EQ(gLoads, 5);
  for (int i = 0; i < 20; ++i) DrawFace(b, i % 2 ? ODS_FOCUS : 0, 12, 4);
  EXPECT_EQ(gLoads, 5);  // painting loads nothing
  // The design changes; the owner loads its first set again, as a skin reload does.
  day.Leave();
  night.Join();
  EXPECT_TRUE(b.LoadImages("S_U", "S_D", "S_F", "S_X"));
  EXPECT_EQ(gLoads, 9);
  EXPECT_EQ(At(DrawFace(b, ODS_SELECTED, 12, 4), 6, 2), kBlue);
  b.m_Mode = 1;
  EXPECT_EQ(At(DrawFace(b, 0, 12, 4), 6, 2), kTeal);  // the second set follows by itself
  EXPECT_EQ(gLoads, 10);
  for (int i = 0; i < 20; ++i) DrawFace(b, 0, 12, 4);
  EXPECT_EQ(gLoads, 10);
  // Another change with nobody asking: the next paint loads both sets once.
  night.Leave();
  day.Join();
  EXPECT_EQ(At(DrawFace(b, 0, 12, 4), 6, 2), kGreen);
  EXPECT_EQ(gLoads, 15);
  b.m_Mode = 0;
  EXPECT_EQ(At(DrawFace(b, 0, 12, 4), 6, 2), kRed);
  EXPECT_EQ(gLoads, 15);
  // A missing name: FALSE; the up image then serves that state.
  EXPECT_FALSE(b.LoadImages("S_U", "S_NONE"));
  EXPECT_EQ(At(DrawFace(b, ODS_SELECTED, 12, 4), 6, 2), kRed);
  EXPECT_FALSE(b.LoadImages("S_NONE", "S_D"));
  EXPECT_EQ(At(DrawFace(b, ODS_SELECTED, 12, 4), 6, 2), kUnpainted);  // no up image: blank
  b.DestroyWindow();
}

TEST_F(SkinLoaderTest, ScaledFaceFillsTheButton) {
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  SkinTable table("scaled");
  table.Add("C_U", kRed, 4, 4);
  table.Add("C_2U", kGreen, 4, 4);
  table.Join();
  CScaledButton b;
  MakeButton(b, parent, 7, RECT{0, 0, 30, 12});
  b.SetImages("C_U", nullptr, nullptr, nullptr);
  b.SetImages2("C_2U", nullptr, nullptr, nullptr);
  gfx::Canvas face = DrawFace(b, 0, 30, 12);
  EXPECT_EQ(At(face, 0, 0), kRed);
  EXPECT_EQ(At(face, 29, 11), kRed);
  b.m_Mode = 1;
  face = DrawFace(b, ODS_FOCUS, 30, 12);
  EXPECT_EQ(At(face, 15, 6), kGreen);
  EXPECT_EQ(At(face, 29, 11), kGreen);
  b.DestroyWindow();
}

TEST_F(SkinLoaderTest, ChannelButtonWritesNumberAndNameInTheSkinColour) {
  CRecordingParent parent;
  ASSERT_TRUE(parent.Create());
  SkinTable table("channel");
  table.Add("CH_U", RGB(20, 20, 40), 20, 28);
  table.Join();
  CChannelButton b;
  ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 160, 28}, &parent, 9));
  EXPECT_EQ(b.GetWindowText(), "");
  ASSERT_TRUE(b.LoadImages("CH_U"));
  b.m_NumberText = "12";
  b.m_NameText = "テレビ東西";
  // Where the text is drawn in `colour`: the leftmost column in each part, -1 for none.
  auto firstColumn = [](const gfx::Canvas& c, COLORREF colour, int from, int to) {
    for (int x = from; x < to; ++x)
      for (int y = 0; y < c.height(); ++y)
        if (At(c, x, y) == colour) return x;
    return -1;
  };
  const COLORREF text = RGB(250, 240, 60);
  gfx::Canvas face = DrawFace(b, 0, 160, 28);
  EXPECT_EQ(firstColumn(face, text, 0, 16), -1);
  const int number = firstColumn(face, text, 16, 48);
  EXPECT_GE(number, 16);
  EXPECT_LE(number, 19);
  const int name = firstColumn(face, text, 40, 160);
  EXPECT_GE(name, 48);
  EXPECT_LE(name, 51);
  face = DrawFace(b, ODS_DISABLED, 160, 28);
  EXPECT_EQ(firstColumn(face, text, 0, 160), -1);
  EXPECT_GE(firstColumn(face, CChannelButton::kDisabledText, 48, 160), 48);
  b.DestroyWindow();
}

}  // namespace
