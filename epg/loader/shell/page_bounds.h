// What the page view hands its HTML renderer, bounded so that no page can take the loader
// (and its download) down. The page comes over plain HTTP, so anyone on the way may send it;
// the renderer lays out on the window's thread, recursing once per level of nesting and
// building a grid for every table, all of it unbounded.
//
// The page is parsed as HTML (by the parser the renderer uses, within a memory budget) and
// written out again with
//  - elements nested deeper than kMaxDepth flattened: their tags dropped, their text kept;
//  - "colspan" clamped to 1..1000 and "rowspan" to 1..65534, as HTML clamps them (a rowspan
//    of 0 spans one row: the renderer knows no "to the end of the group");
//  - style declarations that would make a table of an element that is none (display: table,
//    table-row, table-cell ...) turned into display: block, so every table the renderer lays
//    out is a table element counted here;
//  - scripts, comments and template contents left out (the renderer runs and shows none).
// A page still too large to lay out is refused: more than kMaxTags start tags in its text
// (counted before it is parsed: the parser's own work grows with the square of the
// nesting), more than kMaxNodes elements and pieces of text (words, blanks, characters of
// scripts without blanks), tables of more than kMaxTableCells cells in all, more than
// kMaxStyleBytes of style text, or a parse beyond its memory budget.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace loader {

inline constexpr int kMaxDepth = 256;
inline constexpr std::size_t kMaxTags = 10000;
inline constexpr std::size_t kMaxNodes = 60000;
inline constexpr std::size_t kMaxTableCells = 100000;
inline constexpr std::size_t kMaxStyleBytes = 64 * 1024;
inline constexpr int kMaxColSpan = 1000;
inline constexpr int kMaxRowSpan = 65534;

// The page (UTF-8) as the renderer may take it, or nullopt when it cannot be shown.
std::optional<std::string> BoundedPage(const std::string& utf8);

}  // namespace loader
