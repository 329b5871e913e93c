#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/line_break.h"
#include "platform/gfx/tests/gfx_fixture.h"

namespace {

using gfx::testing::kBlack;
using gfx::testing::kWhite;
using gfx::testing::Surface;

TEST(Fonts, JapaneseFacesMapToTheIpaFonts) {
  // Debian may reach the IPA files through alternatives links.
  auto file = [](const char* face) {
    return std::filesystem::canonical(gfx::ResolveFontFile(face)).filename().string();
  };
  EXPECT_EQ(file("ＭＳ Ｐゴシック"), "ipagp.ttf");
  EXPECT_EQ(file("ＭＳ ゴシック"), "ipag.ttf");
  EXPECT_FALSE(gfx::ResolveFontFile("No Such Face").empty());
}

// A width measured before its glyph is drawn is the drawn glyph's advance: proportional,
// bold (emboldened) and monochrome faces; characters of the BMP and one beyond it.
TEST(Fonts, MeasuredAdvanceIsTheDrawnAdvance) {
  const std::u32string chars = U"AiW .,mＷあ漢ｱ「」\U00020BB7";
  for (const int weight : {FW_NORMAL, FW_BOLD})
    for (const BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
      LOGFONT lf;
      lf.lfHeight = 23;
      lf.lfWeight = weight;
      lf.lfQuality = quality;
      std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
      const auto face = gfx::FontFace::ForLogFont(lf);
      ASSERT_NE(face, nullptr);
      for (const char32_t c : chars) {
        const int measured = face->Advance(c);
        EXPECT_GT(measured, 0) << int(c);
        EXPECT_EQ(face->GlyphFor(c).advance, measured) << int(c) << " weight " << weight;
        EXPECT_EQ(face->Advance(c), measured) << int(c);
      }
    }
}

// Text tests draw with IPA Gothic (fixed pitch: full-width = em, half-width = em / 2).
class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    ASSERT_NE(font, nullptr);
    old = SelectObject(s.dc, font);
    SetTextColor(s.dc, kBlack);
    SetBkMode(s.dc, TRANSPARENT);
  }
  void TearDown() override {
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
  int Width(const char* t) {
    SIZE sz;
    GetTextExtentPoint32(s.dc, t, -1, &sz);
    return sz.cx;
  }
  // Rightmost and lowest inked columns/rows + 1 inside r.
  RECT Ink(RECT r) {
    RECT ink{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (s.at(x, y) != kWhite) {
          ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x + 1);
          ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    return ink;
  }
  Surface s{400, 200};
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(Text, WidthsFollowTheFixedPitchFont) {
  EXPECT_EQ(Width("番組表"), 48);
  EXPECT_EQ(Width("ABCD"), 32);
  EXPECT_EQ(Width(""), 0);
  TEXTMETRIC tm;
  GetTextMetrics(s.dc, &tm);
  EXPECT_GE(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
}

TEST_F(Text, WordBreakFollowsJapaneseLineBreakingRules) {
  struct Case {
    const char* text;
    int width;
    int lines;
  } cases[] = {
      {"録画予約を確認しました", 80, 3},  // 11 characters, 5 per line
      {"ABC DEF GHI", 64, 2},             // "ABC DEF" / "GHI" at 8 px each
      {"あいうえ。かきくけ", 64, 3},      // "。" never starts a line: "あいう" / "え。かき" ...
      {"一行目\n二行目", 400, 2},
  };
  for (const Case& c : cases) {
    RECT r{0, 0, c.width, 0};
    int h = DrawText(s.dc, c.text, -1, &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    TEXTMETRIC tm;
    GetTextMetrics(s.dc, &tm);
    EXPECT_EQ(h, c.lines * tm.tmHeight) << c.text;
    EXPECT_LE(r.right, c.width) << c.text;
  }
  // The kinsoku case, drawn: the second line starts with "え" (16 px wide glyph column).
  RECT r{0, 0, 64, 200};
  DrawText(s.dc, "あいうえ。かきくけ", -1, &r, DT_WORDBREAK | DT_NOPREFIX);
  TEXTMETRIC tm;
  GetTextMetrics(s.dc, &tm);
  RECT first = Ink({0, 0, 64, tm.tmHeight});
  RECT second = Ink({0, tm.tmHeight, 64, 2 * tm.tmHeight});
  EXPECT_LE(first.right, 48);   // three characters
  EXPECT_GT(second.right, 48);  // four: "え。かき"
  // The rule itself, at the ends of both lists of forbidden characters.
  const struct {
    char32_t before, after;
    bool may;
  } pairs[] = {{U'あ', U'い', true},  {U' ', U'a', true},   {U'a', U'b', false}, {U'あ', U'、', false},
               {U'あ', U'ヶ', false}, {U'あ', U'%', false}, {U'あ', U'ー', false}, {U'（', U'あ', false},
               {U'{', U'あ', false},  {U'「', U'a', false}, {U'」', U'あ', true}};
  for (const auto& p : pairs)
    EXPECT_EQ(gfx::MayBreakBetween(p.before, p.after), p.may) << std::hex << unsigned(p.before) << " " << unsigned(p.after);
}

// A word-broken measure without prefixes has its own path: the same height and width as the
// layout the drawing uses (texts without "&", where the prefix pass changes nothing).
TEST_F(Text, WrappedMeasureAgreesWithTheDrawnLayout) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 64},
      {"ABC DEF GHI", 64},
      {"ABC     ", 24},                   // trailing spaces past the box
      {"AB    CD EF", 24},                // a wrapped line's leading spaces dropped
      {"ABCDEFGHIJKLMNOP", 40},           // no break opportunity: broken where it must
      {"一行目\r\n二行目\n\n\r", 400},  // carriage returns dropped, empty paragraphs kept
      {"あいうえ。かきくけ　 x", 64},
      {"ABC DEF", 0},                     // no width: one line per paragraph
      {"WWWWWWWWWWWW", 8},                // wider than the box: the box widens
      {"\xff\xfe bad UTF-8", 32},
  };
  for (const auto& c : cases) {
    RECT lean{0, 0, c.width, 0}, laid{0, 0, c.width, 0};
    const int h = DrawText(s.dc, c.text, -1, &lean, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(h, DrawText(s.dc, c.text, -1, &laid, DT_WORDBREAK | DT_CALCRECT)) << c.text;
    EXPECT_EQ(lean.right, laid.right) << c.text;
    EXPECT_EQ(lean.bottom, laid.bottom) << c.text;
    EXPECT_GT(h, 0) << c.text;
  }
}

TEST_F(Text, EndEllipsisFitsTheBoxAndMeasuringAgreesWithDrawing) {
  const char* title = "ニュースウオッチ９・特集";
  RECT calc{0, 0, 100, 20};
  DrawText(s.dc, title, -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT | DT_NOPREFIX);
  // Five full-width characters (80) and "..." (24) would be 104: four fit, 64 + 24.
  EXPECT_EQ(calc.right, 88);
  RECT box{10, 10, 110, 40};
  DrawText(s.dc, title, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER | DT_NOPREFIX);
  RECT ink = Ink({0, 0, 400, 60});
  EXPECT_LE(ink.right, 10 + 88);
  EXPECT_GT(ink.right, 10 + 80);  // the dots are drawn
  EXPECT_GE(ink.left, 10);
}

TEST_F(Text, AlignmentAndPrefixes) {
  RECT r{0, 0, 100, 20};
  DrawText(s.dc, "AB", -1, &r, DT_SINGLELINE | DT_RIGHT);
  RECT ink = Ink({0, 0, 100, 20});
  EXPECT_LE(ink.right, 100);
  EXPECT_GT(ink.left, 80);
  RECT c1{0, 0, 100, 20}, c2 = c1;
  DrawText(s.dc, "A&&B", -1, &c1, DT_SINGLELINE | DT_CALCRECT);
  DrawText(s.dc, "A&&B", -1, &c2, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(c1.right, 24);  // "A&B"
  EXPECT_EQ(c2.right, 32);
}

TEST_F(Text, AMarkedCharacterIsUnderlinedWhereItIsDrawnAndMeasuredWithoutItsMarker) {
  TEXTMETRIC tm;
  GetTextMetrics(s.dc, &tm);
  const int h = tm.tmHeight, under = std::min(tm.tmAscent + 1, h - 1);  // the underline's row in a line
  auto inked = [&](int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x)
      if (s.at(x, y) != kWhite) return true;
    return false;
  };
  // A dialog label: four full-width characters, then "(T)" at half width.
  RECT calc{0, 0, 300, 0}, literal = calc;
  DrawText(s.dc, "タイトル(&T)", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  DrawText(s.dc, "タイトル(&T)", -1, &literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(calc.right, 88);
  EXPECT_EQ(literal.right, 96);
  RECT box{0, 0, 300, h};
  DrawText(s.dc, "タイトル(&T)", -1, &box, DT_SINGLELINE);
  EXPECT_LE(Ink({0, 0, 300, h}).right, calc.right) << "drawn within what was measured";
  EXPECT_TRUE(inked(73, 79, under)) << "the T is underlined";
  EXPECT_FALSE(inked(0, 64, under)) << "nothing else is";
  // Wrapped: the marked G is on the second line, and its underline with it.
  RECT wrap{0, 40, 64, 40 + 2 * h};
  DrawText(s.dc, "ABCD EF&GH", -1, &wrap, DT_WORDBREAK);
  EXPECT_FALSE(inked(0, 64, 40 + under));
  EXPECT_TRUE(inked(17, 23, 40 + h + under));
  EXPECT_FALSE(inked(0, 15, 40 + h + under));
  // A dialog's label in a box lower than its line (the proportional dialog font in a box
  // laid out for a smaller one): the underline stays inside the box.
  HFONT label = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  HGDIOBJ was = SelectObject(s.dc, label);
  GetTextMetrics(s.dc, &tm);
  RECT one{0, 100, 300, 100 + tm.tmAscent - 1};
  DrawText(s.dc, "TV(&V):", -1, &one, DT_LEFT | DT_WORDBREAK);
  RECT v0{0, 0, 300, 0}, v1 = v0;
  DrawText(s.dc, "TV(", -1, &v0, DT_CALCRECT | DT_SINGLELINE);
  DrawText(s.dc, "TV(V", -1, &v1, DT_CALCRECT | DT_SINGLELINE);
  auto solid = [&](int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x)
      if (s.at(x, y) == kWhite) return false;
    return true;
  };
  bool underlined = false;
  for (int y = 100; y < 100 + tm.tmAscent - 1; ++y) underlined = underlined || solid(v0.right + 1, v1.right - 1, y);
  EXPECT_TRUE(underlined) << "a row across the whole V is inked";
  // A label wrapped in such a box: the marked character is on the hidden second line, and
  // no underline shows on the first.
  RECT marked{0, 130, 40, 130 + tm.tmAscent - 1}, plain{50, 130, 90, 130 + tm.tmAscent - 1};
  DrawText(s.dc, "ABCD EF&GH", -1, &marked, DT_LEFT | DT_WORDBREAK);
  DrawText(s.dc, "ABCD EFGH", -1, &plain, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  for (int y = 130; y < 130 + tm.tmAscent - 1; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(s.at(x, y), s.at(x + 50, y)) << x << "," << y;
  SelectObject(s.dc, was);
  DeleteObject(label);
}

// The margins narrow the box: left text starts after the left one, right-aligned text ends
// before the right one, and the ellipsis cuts to what fits between them.
TEST_F(Text, DrawTextExKeepsItsMargins) {
  DRAWTEXTPARAMS margins;
  margins.iLeftMargin = 2;
  margins.iRightMargin = 6;
  RECT left{10, 0, 110, 20};
  DrawTextEx(s.dc, "AB", -1, &left, DT_SINGLELINE | DT_VCENTER, &margins);
  RECT ink = Ink({0, 0, 400, 20});
  EXPECT_GE(ink.left, 12);
  EXPECT_LT(ink.left, 14);
  s.Fill({0, 0, 400, 200}, kWhite);
  RECT right{10, 0, 110, 20};
  DrawTextEx(s.dc, "AB", -1, &right, DT_SINGLELINE | DT_RIGHT, &margins);
  ink = Ink({0, 0, 400, 20});
  EXPECT_LE(ink.right, 104);
  EXPECT_GT(ink.right, 100);
  // 100 - 8 = 92 pixels: "番組表の" would need 64 + 24 for four; three and the dots fit.
  RECT calc{0, 0, 100, 20};
  DrawTextEx(s.dc, "番組表のお知らせ", -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT, &margins);
  EXPECT_EQ(calc.left, 0);
  EXPECT_EQ(calc.right, 2 + 64 + 24 + 6);
  RECT none{0, 0, 100, 20};
  DrawTextEx(s.dc, "AB", -1, &none, DT_SINGLELINE | DT_CALCRECT, nullptr);
  EXPECT_EQ(none.right, 16);
}

TEST_F(Text, DrawingIsClippedToTheRectangle) {
  RECT r{0, 0, 20, 20};
  DrawText(s.dc, "長いテキスト", -1, &r, DT_SINGLELINE);
  EXPECT_LE(Ink({0, 0, 400, 200}).right, 20);
}

}  // namespace

namespace {

// With the proportional face, a box exactly as wide as the measured text holds the whole
// text: the end ellipsis does not start, and the pixels equal those drawn without it.
TEST(ProportionalText, MeasuredWidthHoldsTheDrawnTextAndMonochromeHasNoGreys) {
  for (BYTE quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY}) {
    gfx::testing::Surface a(300, 30), b(300, 30);
    HFONT f = CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, quality, 0, "ＭＳ Ｐゴシック");
    const char* text = "録画予約 Wide 一覧（月）";
    RECT calc{0, 0, 0, 0};
    for (auto* s : {&a, &b}) {
      SelectObject(s->dc, f);
      SetBkMode(s->dc, TRANSPARENT);
    }
    DrawText(a.dc, text, -1, &calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    SIZE size;
    GetTextExtentPoint32(a.dc, text, -1, &size);
    EXPECT_EQ(calc.right, size.cx);
    RECT box{0, 0, calc.right, 30};
    DrawText(a.dc, text, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    RECT wide{0, 0, 300, 30};
    DrawText(b.dc, text, -1, &wide, DT_SINGLELINE | DT_NOPREFIX);
    bool same = true, grey = false;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 300; ++x) {
        same = same && a.at(x, y) == b.at(x, y);
        COLORREF c = a.at(x, y);
        grey = grey || (c != RGB(0, 0, 0) && c != RGB(255, 255, 255));
      }
    EXPECT_TRUE(same) << int(quality);
    EXPECT_EQ(grey, quality != NONANTIALIASED_QUALITY);
    for (auto* s : {&a, &b}) SelectObject(s->dc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(f);
  }
}

}  // namespace
