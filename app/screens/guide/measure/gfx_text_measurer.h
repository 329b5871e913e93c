// The text measurer of the programme grid: a title's height wrapped with word breaking to
// the cell's text width, in the grid's font ("ＭＳ Ｐゴシック", Shift-JIS, normal weight, the
// cell text height), exactly as DrawText lays it out when the cell is drawn (DT_NOPREFIX).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/screens/guide/model/epg_slots.h"
#include "platform/framework/wnd.h"

namespace guide {

// The programme cell's font at a text height (the caller deletes it).
HFONT CreateProgramCellFont(int textHeight);

// Measures on a memory DC of its own with one font per text height, made on first use.
// A title measured once at a width and text height is answered from memory after that
// (the guide's week repeats most titles every day). Not for use from two threads at once
// (the guide measures on its UI thread).
class GfxTextMeasurer : public ITextMeasurer {
 public:
  GfxTextMeasurer();
  GfxTextMeasurer(const GfxTextMeasurer&) = delete;
  GfxTextMeasurer& operator=(const GfxTextMeasurer&) = delete;

  int WrappedTextHeight(std::string_view utf8, int width, int textHeight) const override;

 private:
  int Measure(std::string_view utf8, int width, int textHeight) const;

  mutable std::map<int, CFont> fonts_;  // before the DC: it lets go of them first
  CDC dc_;
  // Looked up by the text itself: no copy of a title already measured.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Heights = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;
  // (width, text height) to the heights of the titles measured at them.
  mutable std::map<std::pair<int, int>, Heights> heights_;
  // The last of them asked for: a build measures every title at one width and height.
  mutable std::pair<int, int> lastKey_{-1, -1};
  mutable Heights* last_ = nullptr;
};

}  // namespace guide
