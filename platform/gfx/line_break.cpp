#include "platform/gfx/line_break.h"

#include <string_view>

namespace gfx {

namespace {

bool NoLineStart(char32_t c) {
  static const std::u32string_view k =
      U"、。，．・：；？！ー―‐～…‥ゝゞヽヾ々）」』】〕〉》］｝ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
      U",.:;?!)]}%";
  return k.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
  static const std::u32string_view k = U"（「『【〔〈《［｛([{";
  return k.find(c) != std::u32string_view::npos;
}
bool IsWide(char32_t c) { return c >= 0x2E80; }

}  // namespace

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool MayBreakBetween(char32_t a, char32_t b) {
  if (NoLineStart(b) || NoLineEnd(a)) return false;
  if (IsBreakSpace(a) && !IsBreakSpace(b)) return true;
  return IsWide(a) || IsWide(b);
}

}  // namespace gfx
