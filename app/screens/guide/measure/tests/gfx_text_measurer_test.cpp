#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/guide/measure/gfx_text_measurer.h"
#include "app/screens/guide/model/epg_slots.h"
#include "platform/framework/wnd.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using namespace guide;

const char* const kTitles[] = {
    "ニュース",
    "連続テレビ小説　おひさま（１２３）「母の秘密」[字]",
    "[新]ドラマ特別企画・東京タワー～オカンとボクと、時々、オトン～",
    "NHK Special: The Deep Ocean and the Mysteries of its Dark Abyss",
    "ＷＢＳワールドビジネスサテライト[字][天]",
    "放送休止\r\nこの時間は試験電波を発射しています",
    "プロ野球「巨人×阪神」～東京ドームから生中継～▽先発は…",
    // "&" is a character of the title (the cell draws with DT_NOPREFIX), never a prefix.
    "A&B C&D E&F G&H I&J K&L M&N O&P Q&R S&T U&V W&X",
    "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&",
};

// A white bitmap the cell's text is drawn on in black, as the grid draws it.
class Page {
 public:
  Page(int w, int h) : w_(w), h_(h) {
    dc_.CreateCompatibleDC(nullptr);
    bmp_.CreateCompatibleBitmap(dc_, w, h);
    use_.emplace(dc_, bmp_);
    RECT all{0, 0, w, h};
    dc_.FillRect(all, CBrush(RGB(255, 255, 255)));
  }
  HDC dc() const { return dc_; }
  // Does any pixel of rows [top, bottom) differ from white?
  bool InkInRows(int top, int bottom) const { return Ink({0, top, w_, bottom}); }
  bool InkInColumns(int left, int right) const { return Ink({left, 0, right, h_}); }

 private:
  bool Ink(RECT r) const {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) return true;
    return false;
  }
  int w_, h_;
  CBitmap bmp_;  // before the DC and the guard: freed after they let go of it
  CDC dc_;
  std::optional<CSelectGuard> use_;
};

class GfxMeasurer : public plat::testing::MachineRootTest {
 protected:
  // The line height of the cell font at a text height.
  static int LineHeight(int textHeight) {
    CFont f;
    f.Attach(CreateProgramCellFont(textHeight));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard use(dc, f);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight;
  }
  GfxTextMeasurer measurer;
};

// The cells' font: the Japanese proportional face (IPA P Gothic here), Shift-JIS, normal
// weight, the text height as the cell height.
TEST_F(GfxMeasurer, CellFontIsTheJapaneseProportionalFace) {
  for (int size = 0; size < 3; ++size) {
    const int textHeight = GuideMetricsForFontSize(size).textHeight;
    CFont font;
    font.Attach(CreateProgramCellFont(textHeight));
    const HFONT f = font;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(f->logfont.lfFaceName), "ＭＳ Ｐゴシック");
    EXPECT_EQ(f->logfont.lfHeight, textHeight);
    EXPECT_EQ(f->logfont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(f->logfont.lfWeight, FW_NORMAL);
    EXPECT_EQ(f->logfont.lfItalic, 0);
    ASSERT_NE(f->face, nullptr);
    EXPECT_EQ(std::filesystem::canonical(f->face->file()).filename().string(), "ipagp.ttf");
  }
}

// For every font size of the guide: the measured height is whole lines of the cell font,
// the same as DrawText answers when it draws as the cell does (DT_NOPREFIX), and every measured line carries ink while
// nothing is drawn below the measured height (but for a descender's overhang) or right of
// the cell's text width.
TEST_F(GfxMeasurer, HeightsAgreeWithWhatDrawTextDraws) {
  for (int size = 0; size < 3; ++size) {
    const GuideCellMetrics m = GuideMetricsForFontSize(size);
    const int width = m.columnWidth - 27;
    const int line = LineHeight(m.textHeight);
    ASSERT_GE(line, m.textHeight - 1) << "size " << size;
    ASSERT_LE(line, m.textHeight + 4) << "size " << size;
    for (const char* title : kTitles) {
      SCOPED_TRACE(std::string(title) + " size " + std::to_string(size));
      const int h = measurer.WrappedTextHeight(title, width, m.textHeight);
      ASSERT_GT(h, 0);
      EXPECT_EQ(h % line, 0);

      Page page(width + 64, 400);
      CFont font;
      font.Attach(CreateProgramCellFont(m.textHeight));
      int drawn;
      {
        CSelectGuard use(page.dc(), font);
        SetTextColor(page.dc(), RGB(0, 0, 0));
        SetBkMode(page.dc(), TRANSPARENT);
        RECT r{0, 0, width, 1024};
        drawn = DrawText(page.dc(), title, -1, &r, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
      }

      EXPECT_EQ(drawn, h);
      for (int top = 0; top < h; top += line) EXPECT_TRUE(page.InkInRows(top, top + line)) << "line at " << top;
      // A Latin descender of the last line may overhang its cell by a pixel; nothing more.
      EXPECT_FALSE(page.InkInRows(h + 2, 400));
      EXPECT_FALSE(page.InkInColumns(width, width + 64));
    }
  }
}

// Word breaking at the cell width: a short title is one line, the long ones wrap, more so
// in a narrower cell, and a line break in the text always starts a new line.
TEST_F(GfxMeasurer, WrapsAtTheCellWidth) {
  const GuideCellMetrics m = GuideMetricsForFontSize(0);
  const int width = m.columnWidth - 27, line = LineHeight(m.textHeight);
  EXPECT_EQ(measurer.WrappedTextHeight("ニュース", width, m.textHeight), line);
  EXPECT_EQ(measurer.WrappedTextHeight("", width, m.textHeight), line);
  EXPECT_EQ(measurer.WrappedTextHeight("放送休止\r\nお知らせ", width, m.textHeight), 2 * line);
  const char* longTitle = kTitles[2];
  const int wide = measurer.WrappedTextHeight(longTitle, width, m.textHeight);
  EXPECT_GE(wide, 2 * line);
  EXPECT_GT(measurer.WrappedTextHeight(longTitle, width / 2, m.textHeight), wide);
  // Measuring again (fonts and heights are kept) answers what a fresh measurer answers, at
  // every width and text height.
  for (int size = 0; size < 3; ++size)
    for (const char* title : kTitles)
      for (int w : {width, width / 2, 60}) {
        const int th = GuideMetricsForFontSize(size).textHeight;
        const int first = measurer.WrappedTextHeight(title, w, th);
        EXPECT_EQ(measurer.WrappedTextHeight(title, w, th), first);
        EXPECT_EQ(GfxTextMeasurer().WrappedTextHeight(title, w, th), first) << title << " " << w << " " << th;
      }
}

// The hour-slot layout with the real measurer: cell heights are the measured lines + 8
// (at least 19, at least 39 with a detail), and after retiming every channel of an hour
// sums to the tallest one.
TEST_F(GfxMeasurer, SlotLayoutWithTheRealMeasurer) {
  for (int size = 0; size < 3; ++size) {
    SCOPED_TRACE("size " + std::to_string(size));
    const GuideCellMetrics m = GuideMetricsForFontSize(size);
    const int line = LineHeight(m.textHeight);
    std::vector<std::unique_ptr<CEpgProgram>> owned;
    const auto make = [&](const char* title, const char* start, const char* end, const char* detail) {
      auto p = std::make_unique<CEpgProgram>();
      p->text = title;
      p->detail = detail;
      p->start = start;
      p->end = end;
      p->startHour = std::uint8_t((start[0] - '0') * 10 + start[1] - '0');
      p->startMinute = std::uint8_t((start[2] - '0') * 10 + start[3] - '0');
      p->height = MeasureProgramHeight(*p, measurer, m);
      owned.push_back(std::move(p));
      return owned.back().get();
    };
    CEpgProgram* longOne = make(kTitles[6], "1000", "1100", "");
    CEpgProgram* shortOne = make("ニュース", "1000", "1030", "");
    CEpgProgram* withDetail = make("天気", "1030", "1100", "全国の天気");

    const int longLines = measurer.WrappedTextHeight(kTitles[6], m.columnWidth - 27, m.textHeight) / line;
    EXPECT_GE(longLines, 2);
    EXPECT_EQ(longOne->height, std::uint32_t(std::max(longLines * line + 8, 19)));
    EXPECT_EQ(shortOne->height, std::uint32_t(std::max(line + 8, 19)));
    EXPECT_EQ(withDetail->height, std::uint32_t(std::max(line + 8, 39)));

    CEpgDaySlots day("20240501");
    day.Place("A", longOne);
    day.Place("B", shortOne);
    day.Place("B", withDetail);
    day.Retime();
    const CEpgHourSlot* slot = day.GetFirstHourSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetStart(), 600u);
    EXPECT_EQ(slot->GetNext(), nullptr);
    const std::uint32_t tallest = std::max<std::uint32_t>({longOne->height, shortOne->height + withDetail->height, 24});
    EXPECT_EQ(slot->GetHeight(), tallest);
    ASSERT_EQ(slot->Cells().size(), 2u);
    for (const auto& cell : slot->Cells()) EXPECT_EQ(cell.Total(), tallest) << cell.stationName;
    EXPECT_EQ(shortOne->height + withDetail->height, tallest);
    EXPECT_EQ(day.GetFirstHourSlot()->GetChannelOffset("B"), 0u);
  }
}

}  // namespace
