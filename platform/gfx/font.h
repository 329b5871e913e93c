// Fonts: a LOGFONT resolved to a font file through fontconfig and rendered with FreeType,
// with a glyph cache per face and size. The system's Japanese faces map to the IPA fonts:
// "ＭＳ Ｐゴシック" (and "MS PGothic", "MS UI Gothic") to IPA P Gothic, "ＭＳ ゴシック"
// ("MS Gothic") to IPA Gothic; any other face is matched by fontconfig with Japanese
// coverage preferred.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace gfx {

struct Glyph {
  int advance = 0;        // pixels
  int left = 0, top = 0;  // bitmap origin from the pen position (top: above the baseline)
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // width x height, 0..255
};

class FontFace {
 public:
  // Shared by every font object with the same file, size, weight and quality.
  static std::shared_ptr<FontFace> ForLogFont(const LOGFONT& lf);
  ~FontFace();

  const std::string& file() const { return file_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ + descent_; }
  int emPixels() const { return em_; }

  // Cached; the reference stays valid for the life of the face.
  const Glyph& GlyphFor(char32_t ch);
  // GlyphFor(ch).advance, without rendering a glyph that is only measured (cached too).
  int Advance(char32_t ch);

 private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
  int ascent_ = 0, descent_ = 0, em_ = 0;
};

// The font file a face name resolves to (tests and the demo print it).
std::string ResolveFontFile(const std::string& face);

}  // namespace gfx
