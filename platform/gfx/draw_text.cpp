// Text output and layout: TextOut, DrawText, measuring. Measuring and drawing share one
// layout (whole-pixel advances per glyph), so a measured width is the drawn width.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/clip.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/line_break.h"

namespace gfx {
namespace {

// Appends the code points of UTF-8 `s` to `out` (a broken sequence as '?').
void DecodeInto(std::string_view s, std::u32string& out) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  DecodeInto(s, out);
  return out;
}

std::string_view View(const char* text, int len) {
  if (!text) return {};
  return len < 0 ? std::string_view(text) : std::string_view(text, std::size_t(len));
}

FontFace& FaceOf(HDC hdc) { return *hdc->state().font->face; }

int Width(FontFace& f, std::u32string_view s) {
  int w = 0;
  for (char32_t c : s) w += f.Advance(c);
  return w;
}

// Draws a run with its top-left cell corner at logical (x, y).
// The character at `underlineAt` is underlined, no lower than the row `underlineLimit`.
void DrawRun(HDC hdc, int x, int y, std::u32string_view s, int underlineAt = -1, int underlineLimit = INT_MAX) {
  FontFace& f = FaceOf(hdc);
  auto& st = hdc->state();
  Canvas* t = hdc->target();
  if (st.bkMode == OPAQUE) FillCanvasRect(hdc, {x, y, x + Width(f, s), y + f.height()}, PixelFromColor(st.bkColor));
  Pixel color = PixelFromColor(st.textColor);
  POINT pen = hdc->ToCanvas(POINT{x, y + f.ascent()});
  const Region& clip = hdc->clip();
  RECT box = clip.bounds();
  int index = 0;
  for (char32_t c : s) {
    const Glyph& g = f.GlyphFor(c);
    RECT gr{pen.x + g.left, pen.y - g.top, pen.x + g.left + g.width, pen.y - g.top + g.height};
    if (!Intersect(gr, box).empty()) {
      for (const RECT& piece : clip.rects()) {
        RECT i = Intersect(piece, gr);
        for (int yy = i.top; yy < i.bottom; ++yy) {
          const std::uint8_t* cov = g.coverage.data() + std::size_t(yy - gr.top) * g.width - gr.left;
          Pixel* o = t->row(yy);
          for (int xx = i.left; xx < i.right; ++xx) {
            unsigned a = cov[xx];
            if (a == 0) continue;
            if (a == 255) {
              o[xx] = color;
              continue;
            }
            Pixel d = o[xx], out = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
              unsigned sc = (color >> (8 * ch)) & 0xFF, dc = (d >> (8 * ch)) & 0xFF;
              out |= Pixel((sc * a + dc * (255 - a) + 127) / 255) << (8 * ch);
            }
            o[xx] = out;
          }
        }
      }
    }
    if (index == underlineAt && y <= underlineLimit) {  // a line below the box shows no underline
      // Just under the baseline, but inside the line and the box: a label's box is often no
      // higher than its text.
      int uy = std::min(y + std::min(f.ascent() + 1, f.height() - 1), underlineLimit);
      FillCanvasRect(hdc, {x, uy, x + g.advance, uy + 1}, color);
    }
    x += g.advance;
    pen.x += g.advance;
    ++index;
  }
}

bool IsSpace(char32_t c) { return IsBreakSpace(c); }

// May a line break fall between s[i-1] and s[i]?
bool BreakBefore(std::u32string_view s, std::size_t i) { return MayBreakBetween(s[i - 1], s[i]); }

struct Line {
  std::u32string text;
  int underlineAt = -1;
};

// Removes '&' prefixes: "&&" is one '&', "&x" underlines x.
std::u32string StripPrefix(std::u32string_view s, int& underlineAt) {
  std::u32string out;
  underlineAt = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != U'&') underlineAt = int(out.size());
    }
    out.push_back(s[i]);
  }
  return out;
}

std::u32string TrimRight(std::u32string s) {
  while (!s.empty() && IsSpace(s.back())) s.pop_back();
  return s;
}

// Splits one paragraph into lines no wider than `width`: `line(start, end)` for each, in
// order (trailing spaces still in).
template <class F>
void WrapRanges(FontFace& f, std::u32string_view p, int width, F line) {
  std::size_t start = 0;
  bool any = false;
  while (start < p.size()) {
    // Leading spaces of a wrapped line are dropped.
    if (any && start > 0) {
      while (start < p.size() && IsSpace(p[start])) ++start;
      if (start == p.size()) break;
    }
    int w = 0;
    std::size_t i = start, lastBreak = 0;
    for (; i < p.size(); ++i) {
      if (i > start && BreakBefore(p, i)) lastBreak = i;
      int adv = f.Advance(p[i]);
      if (w + adv > width && i > start && !IsSpace(p[i])) break;
      w += adv;
    }
    any = true;
    if (i == p.size()) {
      line(start, p.size());
      break;
    }
    // No break opportunity on the line: a word wider than the line breaks where it must.
    std::size_t end = lastBreak > start ? lastBreak : i;
    line(start, end);
    start = end;
  }
}

void WrapParagraph(FontFace& f, std::u32string_view p, int width, std::vector<std::u32string>& out) {
  WrapRanges(f, p, width, [&](std::size_t start, std::size_t end) {
    out.push_back(TrimRight(std::u32string(p.substr(start, end - start))));
  });
}

// The width of s without its trailing spaces.
int TrimmedWidth(FontFace& f, std::u32string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return Width(f, s);
}

// The number of lines and the widest line's width LayOut gives for DT_WORDBREAK |
// DT_NOPREFIX (and nothing else that changes the lines), without making the lines: a cell
// text measured for its height.
void MeasureWrapped(FontFace& f, std::string_view text, int width, int& count, int& widest) {
  // Reused: a guide build measures every distinct title.
  thread_local std::u32string s, paragraph;
  s.clear();
  DecodeInto(text, s);
  count = 0;
  widest = 0;
  const auto finish = [&] {
    if (width > 0 && !paragraph.empty()) {
      WrapRanges(f, paragraph, width, [&](std::size_t start, std::size_t end) {
        ++count;
        widest = std::max(widest, TrimmedWidth(f, std::u32string_view(paragraph).substr(start, end - start)));
      });
    } else {
      ++count;
      widest = std::max(widest, Width(f, paragraph));
    }
    paragraph.clear();
  };
  paragraph.clear();
  for (const char32_t c : s) {
    if (c == U'\r') continue;
    if (c == U'\n') finish();
    else paragraph.push_back(c);
  }
  finish();
}

// The longest prefix that fits in `width` with "..." after it.
std::u32string WithEllipsis(FontFace& f, std::u32string s, int width) {
  if (Width(f, s) <= width) return s;
  const std::u32string dots = U"...";
  int budget = width - Width(f, dots);
  int w = 0;
  std::size_t n = 0;
  while (n < s.size() && w + f.Advance(s[n]) <= budget) w += f.Advance(s[n++]);
  return s.substr(0, n) + dots;
}

}  // namespace

// The lines DrawText lays out for `text` in a box `width` wide (shared by drawing and
// measuring).
static std::vector<Line> LayOut(FontFace& f, std::string_view text, int width, UINT format) {
  std::u32string s = Decode(text);
  std::vector<Line> lines;
  std::vector<std::u32string> paragraphs;
  if (format & DT_SINGLELINE) {
    std::replace(s.begin(), s.end(), U'\n', U' ');
    s.erase(std::remove(s.begin(), s.end(), U'\r'), s.end());
    paragraphs.push_back(s);
  } else {
    std::u32string cur;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == U'\r') continue;
      if (s[i] == U'\n') {
        paragraphs.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(s[i]);
      }
    }
    paragraphs.push_back(cur);
  }
  for (const auto& p : paragraphs) {
    int underline = -1;
    std::u32string clean = (format & DT_NOPREFIX) ? p : StripPrefix(p, underline);
    std::vector<std::u32string> wrapped;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && width > 0 && !clean.empty())
      WrapParagraph(f, clean, width, wrapped);
    else wrapped.push_back(clean);
    // The marked character is underlined on the wrapped line that holds it.
    std::size_t from = 0;
    for (const std::u32string& w : wrapped) {
      const std::size_t at = clean.find(w, from);
      const std::size_t start = at == std::u32string::npos ? from : at;
      const int local = underline - int(start);
      lines.push_back({w, underline >= 0 && local >= 0 && local < int(w.size()) ? local : -1});
      from = start + w.size();
    }
  }
  if (format & DT_END_ELLIPSIS)
    for (Line& l : lines) {
      std::u32string e = WithEllipsis(f, l.text, width);
      if (e != l.text) l.underlineAt = -1;
      l.text = std::move(e);
    }
  return lines;
}

}  // namespace gfx

BOOL TextOut(HDC hdc, int x, int y, const char* text, int len) {
  if (!hdc) return FALSE;
  gfx::DrawRun(hdc, x, y, gfx::Decode(gfx::View(text, len)));
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int len, SIZE* size) {
  if (!hdc || !size) return FALSE;
  gfx::FontFace& f = gfx::FaceOf(hdc);
  *size = {gfx::Width(f, gfx::Decode(gfx::View(text, len))), f.height()};
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  if (!hdc || !tm) return FALSE;
  gfx::FontFace& f = gfx::FaceOf(hdc);
  int avg = f.Advance(U'x'), wide = f.Advance(U'Ｗ');
  *tm = TEXTMETRIC{f.height(), f.ascent(), f.descent(),         f.height() - f.emPixels(),
                   0,          avg,        std::max(avg, wide), hdc->state().font->logfont.lfWeight};
  return TRUE;
}

int DrawText(HDC hdc, const char* text, int len, RECT* r, UINT format) {
  if (!hdc || !r) return 0;
  gfx::FontFace& f = gfx::FaceOf(hdc);
  int width = r->right - r->left;
  int lineHeight = f.height();
  constexpr UINT kLean = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX;
  if ((format & (kLean | DT_SINGLELINE | DT_END_ELLIPSIS)) == kLean) {
    int count = 0, widest = 0;
    gfx::MeasureWrapped(f, gfx::View(text, len), width, count, widest);
    if (widest > width) r->right = r->left + widest;
    r->bottom = r->top + lineHeight * count;
    return lineHeight * count;
  }
  auto lines = gfx::LayOut(f, gfx::View(text, len), width, format);
  int total = lineHeight * int(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, gfx::Width(f, l.text));
    if (!(format & DT_WORDBREAK) || format & DT_SINGLELINE || widest > width) r->right = r->left + widest;
    r->bottom = r->top + total;
    return total;
  }
  int y = r->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = r->top + (r->bottom - r->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = r->bottom - lineHeight;
  }
  int saved = 0;
  if (!(format & DT_NOCLIP)) {
    saved = SaveDC(hdc);
    IntersectClipRect(hdc, r->left, r->top, r->right, r->bottom);
  }
  for (const auto& l : lines) {
    int w = gfx::Width(f, l.text);
    int x = r->left;
    if (format & DT_CENTER) x = r->left + (width - w) / 2;
    else if (format & DT_RIGHT) x = r->right - w;
    gfx::DrawRun(hdc, x, y, l.text, l.underlineAt, (format & DT_NOCLIP) ? INT_MAX : r->bottom - 1);
    y += lineHeight;
  }
  if (saved) RestoreDC(hdc, saved);
  return (format & DT_SINGLELINE) ? lineHeight : total;
}

int DrawTextEx(HDC hdc, const char* text, int len, RECT* r, UINT format, DRAWTEXTPARAMS* params) {
  if (!r) return 0;
  const int left = params ? params->iLeftMargin : 0;
  const int right = params ? params->iRightMargin : 0;
  RECT inner{r->left + left, r->top, r->right - right, r->bottom};
  int height = DrawText(hdc, text, len, &inner, format);
  if (format & DT_CALCRECT) *r = {inner.left - left, inner.top, inner.right + right, inner.bottom};
  return height;
}
