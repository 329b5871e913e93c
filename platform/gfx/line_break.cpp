/*
 * Decides each wrap from two neighbouring characters alone, looking them up in sorted character
 * tables, so a caller can walk a text pair by pair and carry no state.
 */
#include "platform/gfx/line_break.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace gfx {

namespace {

// A set of characters as a sorted list: every pair of a text being wrapped asks.
std::vector<char32_t> SortedSet(std::u32string_view chars) {
  std::vector<char32_t> v(chars.begin(), chars.end());
  std::sort(v.begin(), v.end());
  return v;
}

bool NoLineStart(char32_t c) {
  static const std::vector<char32_t> k = SortedSet(
      U"、。，．・：；？！ー―‐～…‥ゝゞヽヾ々）」』】〕〉》］｝ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
      U",.:;?!)]}%");
  return std::binary_search(k.begin(), k.end(), c);
}
bool NoLineEnd(char32_t c) {
  static const std::vector<char32_t> k = SortedSet(U"（「『【〔〈《［｛([{");
  return std::binary_search(k.begin(), k.end(), c);
}
bool IsWide(char32_t c) { return c >= 0x2E80; }

}  // namespace

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool MayBreakBetween(char32_t a, char32_t b) {
  // The bans come first, so a space followed by 。 gives false. Between two ASCII spaces the last
  // test fails too, which leaves the break after the final space of the run.
  if (NoLineStart(b) || NoLineEnd(a)) return false;
  if (IsBreakSpace(a) && !IsBreakSpace(b)) return true;
  return IsWide(a) || IsWide(b);
}

}  // namespace gfx
