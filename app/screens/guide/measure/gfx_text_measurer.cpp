#include "app/screens/guide/measure/gfx_text_measurer.h"

namespace guide {

namespace {
// 1024 pixels: taller than any title gets in a grid cell.
constexpr int kMeasureHeight = 1024;
}  // namespace

HFONT CreateProgramCellFont(int textHeight) {
  return CreateFont(textHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
}

GfxTextMeasurer::GfxTextMeasurer() { dc_.CreateCompatibleDC(nullptr); }

int GfxTextMeasurer::WrappedTextHeight(std::string_view utf8, int width, int textHeight) const {
  if (last_ == nullptr || lastKey_ != std::pair(width, textHeight)) {
    lastKey_ = {width, textHeight};
    last_ = &heights_[lastKey_];
  }
  Heights& known = *last_;
  if (auto it = known.find(utf8); it != known.end()) return it->second;
  const int h = Measure(utf8, width, textHeight);
  known.emplace(std::string(utf8), h);
  return h;
}

int GfxTextMeasurer::Measure(std::string_view utf8, int width, int textHeight) const {
  CFont& font = fonts_[textHeight];
  if (font.GetSafeHandle() == nullptr) font.Attach(CreateProgramCellFont(textHeight));
  if (font.GetSafeHandle() == nullptr || dc_.GetSafeHdc() == nullptr) return textHeight;
  CSelectGuard use(dc_, font);
  RECT r{0, 0, width, kMeasureHeight};
  // As the cell draws it: "&" is a character of the title, not a prefix.
  return DrawText(dc_, utf8.data(), static_cast<int>(utf8.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace guide
