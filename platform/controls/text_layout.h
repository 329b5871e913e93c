// The lines of an edit control's text: where each begins and ends (byte offsets into the
// text), wrapped to a width with the Japanese line-breaking rules DrawText uses, and the
// pixel positions of the characters on them. It is built once per text, font or width
// change; painting, caret moves and hit tests only read it, so a long text stays quick.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/dc.h"

namespace ctl {

class TextLayout {
 public:
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;   // before the line break, or where the line wraps
    std::size_t next = 0;  // where the following line begins (after "\r\n", "\n" or "\r")
    int width = 0;         // pixels
  };

  // Lays out `text` in the font selected into `dc`. `wrapWidth` 0 breaks lines only at
  // line breaks; `singleLine` keeps the whole text on one line.
  void Build(HDC dc, const std::string& text, int wrapWidth, bool singleLine);

  std::size_t LineCount() const { return lines_.size(); }
  const Line& LineAt(std::size_t i) const { return lines_[i]; }
  // The line holding the caret position `byte` (a wrap point belongs to the next line).
  std::size_t LineOf(std::size_t byte) const;
  // Pixels from the line's start to `byte` on line `line`.
  int XOf(std::size_t line, std::size_t byte) const;
  // The character boundary on `line` nearest to `x` pixels from its start.
  std::size_t ByteAt(std::size_t line, int x) const;
  int Widest() const { return widest_; }
  int LineHeight() const { return lineHeight_; }

 private:
  int Advance(char32_t c);
  int CachedAdvance(char32_t c) const;

  std::string text_;
  std::vector<Line> lines_{Line{}};
  int widest_ = 0;
  int lineHeight_ = 0;
  HDC dc_ = nullptr;  // during Build
  HFONT font_ = nullptr;
  std::unordered_map<char32_t, int> advances_;  // per code point, for font_
};

}  // namespace ctl
