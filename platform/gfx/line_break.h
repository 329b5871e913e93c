// Where Japanese text may wrap: DrawText's word breaking and the edit controls' layout use
// these rules, so a wrapped text breaks the same way wherever it is shown.
#pragma once

namespace gfx {

// Spaces a wrapped line may end in (ASCII space, tab, ideographic space).
bool IsBreakSpace(char32_t c);
// May a line break fall between `before` and `after`? Never before closing punctuation and
// small kana, never after an opening bracket; otherwise after a space and around wide
// characters.
bool MayBreakBetween(char32_t before, char32_t after);

}  // namespace gfx
