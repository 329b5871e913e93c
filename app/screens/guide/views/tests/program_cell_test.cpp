// The programme cell: its colour, its click, its insets and its title at the measured height.
#include "app/screens/guide/views/program_cell.h"

#include <gtest/gtest.h>

#include "app/screens/guide/measure/gfx_text_measurer.h"
#include "app/screens/guide/model/epg_slots.h"
#include "app/screens/guide/views/tests/guide_fixture.h"

namespace {

using namespace guideview;
using guidetest::GuideViewTest;

constexpr COLORREF kSkin = RGB(10, 20, 30);

guide::CEpgProgram Programme(char genre, std::uint32_t marks = 0, int hit = 0) {
  guide::CEpgProgram p;
  p.genre = std::uint16_t(std::uint8_t(genre) << 8 | 0x01);
  p.marks = marks;
  p.hit = hit;
  return p;
}

TEST(CellColour, ByModeGenreTeletextKeywordAndSelection) {
  struct Case {
    int attrib;
    char genre;
    std::uint32_t marks;
    int hit;
    bool selected;
    COLORREF colour;
  };
  const Case cases[] = {
      // Mode 0 with every genre colour on (the default 248).
      {0xF8, 'B', 0, 0, false, RGB(242, 222, 242)},
      {0xF8, 'C', 0, 0, false, RGB(192, 242, 192)},
      {0xF8, 'D', 0, 0, false, RGB(192, 192, 242)},
      {0xF8, 'F', 0, 0, false, RGB(242, 222, 192)},
      {0xF8, 'J', 0, 0, false, RGB(192, 242, 242)},
      {0xF8, 'A', 0, 0, false, kSkin},  // no colour of its own: the skin's, not the neutral grey
      {0xF8, 'B', 0, 0, true, RGB(255, 255, 0)},
      // 0xF0: "J" switched off.
      {0xF0, 'J', 0, 0, false, RGB(242, 242, 242)},
      {0xF0, 'F', 0, 0, false, RGB(242, 222, 192)},
      {0x08, 'B', 0, 0, false, RGB(242, 242, 242)},
      // Mode 1: only the teletext mark counts.
      {0xF9, 'C', 0x0008, 0, false, RGB(242, 222, 242)},
      {0xF9, 'C', 0x0010, 0, false, RGB(242, 242, 242)},
      {0xF9, 'A', 0, 1, false, RGB(242, 242, 242)},
      // Mode 2: only the keyword hit.
      {0xFA, 'C', 0x0008, 1, false, RGB(242, 222, 242)},
      {0xFA, 'C', 0x0008, 0, false, RGB(242, 242, 242)},
      {0xFA, 'C', 0, 1, true, RGB(255, 255, 0)},
      // Mode 3: neutral whatever the programme.
      {0xFB, 'B', 0x0008, 1, false, RGB(242, 242, 242)},
      {0xFB, 'A', 0, 0, false, RGB(242, 242, 242)},
  };
  for (const Case& c : cases) {
    const guide::CEpgProgram p = Programme(c.genre, c.marks, c.hit);
    EXPECT_EQ(CellBackground(c.attrib, p, c.selected, kSkin), c.colour)
        << std::hex << c.attrib << " " << c.genre << " marks " << c.marks << " hit " << c.hit << " sel " << c.selected;
  }
}

TEST(CellClick, OnlyTheHorizontalDistanceDecides) {
  EXPECT_TRUE(IsClick(10, 8));
  EXPECT_TRUE(IsClick(10, 12));
  EXPECT_TRUE(IsClick(10, 10));
  EXPECT_FALSE(IsClick(10, 7));
  EXPECT_FALSE(IsClick(10, 13));
}

struct Host : CProgramCellHost {
  void ScrollTableBy(int dx, int dy) override { scrolls.push_back({dx, dy}); }
  void ReserveSelected() override { ++reserves; }
  std::vector<POINT> scrolls;
  int reserves = 0;
};

class CellWindowTest : public GuideViewTest {
 protected:
  // A cell over (x, y, w, h) of the frame, selection messages counted.
  CProgramCell* MakeCell(guide::CEpgProgram* p, const CellStyle* style, const RECT& r) {
    cells_.push_back(std::make_unique<CProgramCell>(p, style, &host_));
    CProgramCell* c = cells_.back().get();
    c->Create(p->text.str(), r, frame_);
    return c;
  }
  void SetUp() override {
    GuideViewTest::SetUp();
    MakeFrame(400, 300);
  }
  void TearDown() override {
    for (auto& c : cells_)
      if (c->m_hWnd) c->DestroyWindow();
    cells_.clear();
    GuideViewTest::TearDown();
  }
  // The leftmost column of row band [top, bottom) holding a dark (text) pixel, within [from, to).
  static int FirstDarkColumn(int from, int to, int top, int bottom) {
    const gfx::Canvas shot = Capture();
    for (int x = from; x < to; ++x)
      for (int y = top; y < bottom; ++y)
        if ((shot.row(y)[x] & 0xFF) < 0x60 && ((shot.row(y)[x] >> 8) & 0xFF) < 0x60) return x;
    return -1;
  }
  static int LastDarkRow(int left, int right, int top, int bottom) {
    const gfx::Canvas shot = Capture();
    for (int y = bottom - 1; y >= top; --y)
      for (int x = left; x < right; ++x)
        if ((shot.row(y)[x] & 0xFF) < 0x60 && ((shot.row(y)[x] >> 8) & 0xFF) < 0x60) return y;
    return -1;
  }
  // The first inked column of "MMM" drawn at x = 0 in a font.
  static int Bearing(HFONT font) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bits;
    bits.CreateCompatibleBitmap(ScreenDc(), 40, 30);
    CSelectGuard useBits(mem, bits);
    CSelectGuard useFont(mem, font);
    mem.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 255, 255));
    mem.SetTextColor(RGB(0, 0, 0));
    mem.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 40, 30);
    mem.DrawText("MMM", &r, DT_NOPREFIX);
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 30; ++y)
        if (GetRValue(mem.GetPixel(x, y)) < 0x60) return x;
    return -1;
  }
  static HDC ScreenDc() {
    static HDC dc = GetDC(nullptr);
    return dc;
  }
  Host host_;
  std::vector<std::unique_ptr<CProgramCell>> cells_;
};

TEST_F(CellWindowTest, MinuteAndTitleInsetsAndTheFrames) {
  CellStyle style;
  style.Load(18, 248);
  style.cellColour = RGB(200, 200, 200);
  style.frameColour = RGB(0, 0, 255);
  guide::CEpgProgram timed = Programme('C');
  timed.text = "MMM";
  guide::CEpgProgram filler = Programme('C');
  filler.allDay = 1;
  filler.text = "MMM";
  CProgramCell* a = MakeCell(&timed, &style, {0, 0, 176, 60});
  a->SetMinuteText("M");
  MakeCell(&filler, &style, {0, 100, 176, 160});
  Pump();
  // The minute 5 pixels in, the title 23 pixels in; a filler's title 4 pixels in (each
  // where its text's ink starts when drawn at 0).
  EXPECT_EQ(FirstDarkColumn(0, 60, 4, 20), 5 + Bearing(style.minuteFont));
  EXPECT_EQ(FirstDarkColumn(20, 60, 4, 24), 23 + Bearing(style.titleFont));
  EXPECT_EQ(FirstDarkColumn(0, 60, 104, 124), 4 + Bearing(style.titleFont));
  EXPECT_EQ(ScreenAt(0, 30), RGB(0, 0, 255)) << "the frame at the left";
  EXPECT_EQ(ScreenAt(175, 30), RGB(0, 0, 255)) << "and at the right";
  EXPECT_EQ(ScreenAt(174, 30), RGB(192, 242, 192));
  EXPECT_EQ(ScreenAt(100, 50), RGB(192, 242, 192));

  a->SetSelected(1, -1);
  Pump();
  EXPECT_EQ(ScreenAt(100, 50), RGB(255, 255, 0));
  EXPECT_EQ(ScreenAt(2, 30), RGB(69, 69, 69)) << "the selection frame inside the frame";
  EXPECT_EQ(GetFocus(), a->m_hWnd) << "a selected cell takes the focus";
}

TEST_F(CellWindowTest, AnAllDayCellTakesTheSelectedMinute) {
  guide::CEpgProgram filler = Programme('C');
  filler.allDay = 1;
  CProgramCell* c = MakeCell(&filler, nullptr, {0, 0, 100, 40});
  c->SetStartMinute(300);
  c->SetSelected(1, 1230);
  EXPECT_EQ(c->m_StartMinute, 1230u);
  c->SetSelected(0, -1);
  EXPECT_EQ(c->m_StartMinute, 1230u);
  guide::CEpgProgram timed = Programme('C');
  CProgramCell* t = MakeCell(&timed, nullptr, {0, 50, 100, 90});
  t->SetStartMinute(300);
  t->SetSelected(1, 1230);
  EXPECT_EQ(t->m_StartMinute, 300u);
}

// The title wraps in the cell exactly as the layout measured it, at every text size: the
// last line is drawn, and nothing below the measured height.
TEST_F(CellWindowTest, TheTitleFillsTheMeasuredHeightAtEveryTextSize) {
  guide::GfxTextMeasurer measurer;
  guide::CEpgProgram p = Programme('A');
  p.text = "ニュース・気象情報と各地の天気、交通情報　全国の話題をお伝えします";
  for (int size = 0; size < 3; ++size) {
    SCOPED_TRACE(size);
    const guide::GuideCellMetrics m = guide::GuideMetricsForFontSize(size);
    const int h = int(guide::MeasureProgramHeight(p, measurer, m));
    ASSERT_GT(h - 8, 2 * m.textHeight) << "several lines";
    CellStyle style;
    style.Load(m.textHeight, 248);
    CProgramCell* c = MakeCell(&p, &style, {0, 0, m.columnWidth, h});
    Pump();
    const int last = LastDarkRow(23, m.columnWidth - 4, 4, h - 1);
    EXPECT_LT(last, h - 4) << "nothing below the measured lines";
    EXPECT_GE(last, h - 4 - m.textHeight) << "the last measured line is drawn";
    c->DestroyWindow();
  }
}

TEST_F(CellWindowTest, ClickSelectsDragScrollsDoubleClickReserves) {
  guide::CEpgProgram p = Programme('C');
  CProgramCell* c = MakeCell(&p, nullptr, {0, 0, 150, 120});
  c->m_NotifyValue = 77;
  Pump();
  frame_->selects.clear();

  Click(POINT{40, 40});
  Pump();
  ASSERT_EQ(frame_->selects.size(), 1u);
  EXPECT_EQ(frame_->selects[0].first, WPARAM(77));
  EXPECT_EQ(frame_->selects[0].second, reinterpret_cast<LPARAM>(c));

  // 3 pixels across: a drag that scrolls, no selection. (Each press away from the one before,
  // so that none makes a double click.)
  frame_->selects.clear();
  host_.scrolls.clear();
  Drag(POINT{70, 70}, POINT{73, 70});
  Pump();
  EXPECT_TRUE(frame_->selects.empty());
  ASSERT_FALSE(host_.scrolls.empty());
  EXPECT_EQ(host_.scrolls.back().x, -3);
  EXPECT_EQ(c->m_DragOrigin.x, -1) << "the drag ends with the release";

  // 2 pixels across and 50 down: a click.
  Drag(POINT{100, 30}, POINT{102, 80});
  Pump();
  EXPECT_EQ(frame_->selects.size(), 1u);
  EXPECT_EQ(host_.scrolls.back().y, -50);

  frame_->selects.clear();
  DoubleClick(POINT{20, 100});
  Pump();
  EXPECT_GE(frame_->selects.size(), 1u);
  EXPECT_EQ(host_.reserves, 1);
}

}  // namespace
