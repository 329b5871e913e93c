/*
 * Splits a text into lines and answers position queries from the result. Build cuts the text into
 * paragraphs at line breaks, wraps each one and stores byte ranges and widths. While doing so it
 * measures each distinct character once and caches its advance. XOf and ByteAt later sum those
 * cached advances, so they need no device context but must follow a Build.
 */
#include "platform/controls/text_layout.h"

#include <algorithm>

#include "platform/controls/utf8.h"
#include "platform/gfx/line_break.h"

namespace ctl {

namespace {

// The length of the line break at `i` (0 when there is none).
std::size_t BreakLength(const std::string& s, std::size_t i) {
  if (s[i] == '\n') return 1;
  if (s[i] == '\r') return i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
  return 0;
}

}  // namespace

int TextLayout::Advance(char32_t c) {
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second;
  std::string one = utf8::Encode(c == U'\t' ? U' ' : c);
  SIZE s{};
  GetTextExtentPoint32(dc_, one.c_str(), int(one.size()), &s);
  advances_[c] = int(s.cx);
  return int(s.cx);
}

// Build has measured every character inside a line, so 0 is met only for a character it did not
// lay out.
int TextLayout::CachedAdvance(char32_t c) const {
  auto it = advances_.find(c);
  return it == advances_.end() ? 0 : it->second;
}

void TextLayout::Build(HDC dc, const std::string& text, int wrapWidth, bool singleLine) {
  dc_ = dc;
  HFONT font = reinterpret_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  // Advances belong to one font; keeping them after a change would misplace carets and wraps.
  if (font != font_) advances_.clear();
  font_ = font;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  lineHeight_ = int(tm.tmHeight);
  text_ = text;
  lines_.clear();
  widest_ = 0;
  const std::size_t n = text_.size();
  std::size_t p = 0;
  while (true) {
    // One paragraph: [p, pe) up to a line break or the end.
    std::size_t pe = p;
    while (pe < n && (singleLine || BreakLength(text_, pe) == 0)) pe = utf8::Next(text_, pe);
    std::size_t after = pe < n ? pe + BreakLength(text_, pe) : n;
    std::size_t start = p;
    // A do loop, so that an empty paragraph still yields one empty line.
    do {
      int w = 0;
      std::size_t i = start, lastBreak = start;
      char32_t prev = 0;
      for (; i < pe; i = utf8::Next(text_, i)) {
        char32_t c = utf8::Decode(text_, i);
        if (i > start && gfx::MayBreakBetween(prev, c)) lastBreak = i;
        int adv = Advance(c);
        // Spaces hang past the edge; anything else that does not fit wraps.
        if (wrapWidth > 0 && w + adv > wrapWidth && i > start && !gfx::IsBreakSpace(c)) break;
        w += adv;
        prev = c;
      }
      // Wraps at the last permitted break, or in mid-word when there is none. The i > start test
      // above guarantees at least one character per line, so the loop always advances even in a
      // very narrow width.
      std::size_t end = i == pe ? pe : lastBreak > start ? lastBreak : i;
      Line line{start, end, end == pe ? after : end, 0};
      // Summed afresh, since the wrap may have gone back before the characters counted in w.
      for (std::size_t k = start; k < end; k = utf8::Next(text_, k)) line.width += Advance(utf8::Decode(text_, k));
      widest_ = std::max(widest_, line.width);
      lines_.push_back(line);
      start = end;
    } while (start < pe);
    if (pe >= n || after >= n) {
      // Text ending in a line break has an empty last line.
      if (pe < n) lines_.push_back({n, n, n, 0});
      break;
    }
    p = after;
  }
  dc_ = nullptr;
}

std::size_t TextLayout::LineOf(std::size_t byte) const {
  auto it =
      std::upper_bound(lines_.begin(), lines_.end(), byte, [](std::size_t b, const Line& l) { return b < l.begin; });
  return it == lines_.begin() ? 0 : std::size_t(it - lines_.begin()) - 1;
}

int TextLayout::XOf(std::size_t line, std::size_t byte) const {
  const Line& l = lines_[std::min(line, lines_.size() - 1)];
  int x = 0;
  for (std::size_t k = l.begin; k < std::min(byte, l.end); k = utf8::Next(text_, k))
    x += CachedAdvance(utf8::Decode(text_, k));
  return x;
}

std::size_t TextLayout::ByteAt(std::size_t line, int x) const {
  const Line& l = lines_[std::min(line, lines_.size() - 1)];
  int at = 0;
  for (std::size_t k = l.begin; k < l.end; k = utf8::Next(text_, k)) {
    int adv = CachedAdvance(utf8::Decode(text_, k));
    // The left half of a character maps to its start, the right half to the next boundary: with an
    // advance of 7, x from 0 to 3 stays before it.
    if (x < at + (adv + 1) / 2) return k;
    at += adv;
  }
  return l.end;
}

}  // namespace ctl
