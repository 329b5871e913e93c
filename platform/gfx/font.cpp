/*
 * Turns a LOGFONT into a sized FreeType face and serves glyph bitmaps and advances from it. A face
 * name goes through ResolveFontFile to a file path, ForLogFont opens or shares the face for that
 * file, height, weight and quality, and CreateFontIndirect wraps it in a font object. Text code
 * then asks Advance to measure and GlyphFor to draw, and both fill caches kept in Impl. One
 * process-wide mutex covers the lookups, the caches and the loading of glyphs; Advance alone has a
 * path that skips it, for characters already measured.
 */
#include "platform/gfx/font.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/base/text.h"
#include "platform/gfx/dc.h"

namespace gfx {

namespace {

// Not recursive, so a function that holds it must not call another that takes it. ResolveFontFile,
// ForLogFont, GlyphFor and Advance take it; MappedFontFile, Remember and FontconfigMatch rely on
// the caller holding it.
std::mutex& FontMutex() {
  static std::mutex m;
  return m;
}

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Each font file is mapped once, read-only, for the whole process, and every face of it (one
// per size and style) reads that one mapping: a face opened by path maps the file again, and
// the pages each mapping touches count again in the process's resident memory. Null when the
// file cannot be mapped. Called under FontMutex.
const std::pair<const FT_Byte*, FT_Long>* MappedFontFile(const std::string& file) {
  static std::map<std::string, std::pair<const FT_Byte*, FT_Long>> files;
  if (auto it = files.find(file); it != files.end()) return it->second.first ? &it->second : nullptr;
  // The entry is made, as a null pair, before the file is opened, so a failure is remembered and
  // not tried again. References into a std::map survive later insertions, which keeps the returned
  // pointer valid.
  std::pair<const FT_Byte*, FT_Long>& mapped = files[file];
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    // The mapping outlives the descriptor closed below. It is not unmapped, because FreeType reads
    // a memory face's bytes for as long as the face is open.
    void* at = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) mapped = {static_cast<const FT_Byte*>(at), FT_Long(st.st_size)};
  }
  ::close(fd);
  return mapped.first ? &mapped : nullptr;
}

std::string FontconfigMatch(const std::string& family) {
  // Fontconfig keeps its configuration and caches for the process; they are given back at
  // its end, so that a leak check of the program sees only its own memory.
  static const bool once = [] {
    FcInit();
    std::atexit(FcFini);
    return true;
  }();
  (void)once;
  FcPattern* pat = FcPatternCreate();
  if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Fontconfig needs both substitutions, the configuration's rules and then the defaults, before
  // FcFontMatch.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  std::string file;
  FcChar8* path = nullptr;
  // `path` points into `match`, so it is copied to `file` before the pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return file;
}

}  // namespace

std::string ResolveFontFile(const std::string& face) {
  static const std::map<std::string, std::string> kJapanese = {
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"}, {"MS UI Gothic", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},   {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"}};
  std::lock_guard lock(FontMutex());
  static std::map<std::string, std::string> cache;
  auto it = cache.find(face);
  if (it != cache.end()) return it->second;
  auto j = kJapanese.find(face);
  std::string file = FontconfigMatch(j != kJapanese.end() ? j->second : face);
  if (file.empty()) file = FontconfigMatch("IPAPGothic");
  // Stored under the name as asked, not the IPA name it maps to, so a repeated request skips both
  // lookups.
  cache[face] = file;
  return file;
}

struct FontFace::Impl {
  FT_Face face = nullptr;
  bool bold = false;
  bool mono = false;
  std::unordered_map<char32_t, Glyph> glyphs;
  std::unordered_map<char32_t, int> advances;  // beyond the BMP: measured but not drawn yet

  // The advances of the BMP known so far (a glyph's once drawn), in pages of 256 made on
  // first use: measuring a text reads one per character, without the lock. A value is
  // written once, under the lock, before it is published; kUnknown until then.
  static constexpr int kUnknown = -1;
  static constexpr std::size_t kPage = 256;
  std::atomic<std::atomic<int>*> pages[0x10000 / kPage] = {};

  std::atomic<int>* Slot(char32_t ch) const {
    if (ch >= 0x10000) return nullptr;
    // Pairs with the release store in Remember: a reader that sees the page also sees its slots
    // filled with kUnknown. U+3042, for example, is slot 0x42 of page 0x30.
    std::atomic<int>* page = pages[ch / kPage].load(std::memory_order_acquire);
    return page != nullptr ? &page[ch % kPage] : nullptr;
  }
  // Under the lock.
  void Remember(char32_t ch, int advance) {
    if (ch >= 0x10000) {
      advances[ch] = advance;
      return;
    }
    // Relaxed is enough here, since pages are only stored under the lock the caller holds.
    std::atomic<int>* page = pages[ch / kPage].load(std::memory_order_relaxed);
    if (page == nullptr) {
      page = new std::atomic<int>[kPage];
      for (std::size_t i = 0; i < kPage; ++i) page[i].store(kUnknown, std::memory_order_relaxed);
      pages[ch / kPage].store(page, std::memory_order_release);
    }
    page[ch % kPage].store(advance, std::memory_order_release);
  }
  ~Impl() {
    for (auto& p : pages) delete[] p.load(std::memory_order_relaxed);
  }
};

FontFace::~FontFace() {
  if (impl_ && impl_->face) FT_Done_Face(impl_->face);
}

std::shared_ptr<FontFace> FontFace::ForLogFont(const LOGFONT& lf) {
  // Resolved before the lock below is taken, since ResolveFontFile locks the same mutex.
  std::string file = ResolveFontFile(lf.lfFaceName[0] ? lf.lfFaceName : "ＭＳ Ｐゴシック");
  // The file is chosen by name alone, so boldness is made later by emboldening each glyph.
  bool bold = lf.lfWeight >= 600;
  bool mono = lf.lfQuality == NONANTIALIASED_QUALITY;
  // The substituted 12 is positive, so it counts as a cell height below, not as an em height.
  long height = lf.lfHeight == 0 ? 12 : lf.lfHeight;
  std::lock_guard lock(FontMutex());
  using Key = std::tuple<std::string, long, bool, bool>;
  // Weak pointers let a face go when its last font object does; an expired entry is replaced by a
  // new face on the next request.
  static std::map<Key, std::weak_ptr<FontFace>> faces;
  Key key{file, height, bold, mono};
  if (auto f = faces[key].lock()) return f;

  std::shared_ptr<FontFace> f(new FontFace);
  f->impl_ = std::make_unique<Impl>();
  f->file_ = file;
  f->impl_->bold = bold;
  f->impl_->mono = mono;
  FT_Face face = nullptr;
  const auto* mapped = MappedFontFile(file);
  const FT_Error opened = mapped ? FT_New_Memory_Face(Library(), mapped->first, mapped->second, 0, &face)
                                 : FT_New_Face(Library(), file.c_str(), 0, &face);
  // Nothing usable has been stored in `faces` yet, so the next request for this key tries to open
  // the file again.
  if (opened != 0) return nullptr;
  f->impl_->face = face;
  int em = int(std::labs(height));
  if (height > 0) {
    // A positive height is the cell height (ascent + descent).
    double cell = double(face->ascender - face->descender) / face->units_per_EM;
    // With an ascender of 1000, a descender of -250 and 1000 units per em, the cell is 1.25 em, so
    // a height of 20 gives an em of 16.
    em = std::max(1, int(std::lround(height / cell)));
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
  f->em_ = em;
  // FreeType's metrics are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel,
  // so 680 (10.6) becomes 11. The descender is negative below the baseline, hence the sign change
  // on the next line.
  f->ascent_ = int((face->size->metrics.ascender + 32) >> 6);
  f->descent_ = int((-face->size->metrics.descender + 32) >> 6);
  faces[key] = f;
  return f;
}

const Glyph& FontFace::GlyphFor(char32_t ch) {
  std::lock_guard lock(FontMutex());
  auto it = impl_->glyphs.find(ch);
  if (it != impl_->glyphs.end()) return it->second;
  // Inserted before loading: if the load fails, the empty glyph stays cached with advance 0 and
  // draws nothing. Rehashing an unordered_map does not move its elements, so references handed out
  // earlier stay valid.
  Glyph& g = impl_->glyphs[ch];
  FT_Face face = impl_->face;
  FT_UInt index = FT_Get_Char_Index(face, ch);
  FT_Int32 flags = impl_->mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | flags) != 0) return g;
  // Must come before rendering and before the advance is read, as it changes both the outline and
  // the advance. Advance does the same, so measured and drawn widths agree.
  if (impl_->bold) FT_GlyphSlot_Embolden(face->glyph);
  FT_Render_Glyph(face->glyph, impl_->mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
  FT_GlyphSlot slot = face->glyph;
  g.advance = int((slot->advance.x + 32) >> 6);
  impl_->Remember(ch, g.advance);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(slot->bitmap.width);
  g.height = int(slot->bitmap.rows);
  g.coverage.resize(std::size_t(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* src = slot->bitmap.buffer + std::ptrdiff_t(y) * slot->bitmap.pitch;
    for (int x = 0; x < g.width; ++x) {
      // Mono bitmaps pack eight pixels to a byte, leftmost in the high bit: x = 10 is bit 5 of
      // byte 1. They widen to 0 or 255, so drawing code handles both modes alike.
      g.coverage[std::size_t(y) * g.width + x] = impl_->mono ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : src[x];
    }
  }
  return g;
}

int FontFace::Advance(char32_t ch) {
  if (const std::atomic<int>* known = impl_->Slot(ch))
    if (const int a = known->load(std::memory_order_acquire); a != Impl::kUnknown) return a;
  std::lock_guard lock(FontMutex());
  // Reached for characters beyond the BMP, for ones not yet measured, and for glyphs whose load
  // failed, which are cached here but not in the pages.
  if (auto it = impl_->glyphs.find(ch); it != impl_->glyphs.end()) return it->second.advance;
  if (auto it = impl_->advances.find(ch); it != impl_->advances.end()) return it->second;
  // As GlyphFor loads it; rendering leaves the advance as the load (and emboldening) set it.
  FT_Face face = impl_->face;
  const FT_Int32 flags = impl_->mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
  int advance = 0;
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | flags) == 0) {
    if (impl_->bold) FT_GlyphSlot_Embolden(face->glyph);
    advance = int((face->glyph->advance.x + 32) >> 6);
  }
  // A failed load is remembered as 0, the same advance GlyphFor leaves in its empty glyph.
  impl_->Remember(ch, advance);
  return advance;
}

HFONT DefaultFont() {
  static HFONT font = [] {
    LOGFONT lf;
    // Negative, so the em is 12 pixels; 0 would give a 12-pixel cell instead.
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
    HFONT f = CreateFontIndirect(&lf);
    f->stock = true;
    return f;
  }();
  return font;
}

}  // namespace gfx

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto face = gfx::FontFace::ForLogFont(*lf);
  if (!face) return nullptr;
  auto* f = gfx::NewObject<gfx::FontObject>();
  // Keeps the request as given, so GetTextMetrics reports the weight asked for, while the face may
  // be shared with other font objects.
  f->logfont = *lf;
  f->face = std::move(face);
  return f;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charset, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight == 0 ? FW_NORMAL : weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeOut);
  lf.lfCharSet = BYTE(charset);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (face) {
    // The array starts zeroed and its last byte is left alone, so a name that is too long is cut
    // but still terminated. A null `face` leaves it empty, and ForLogFont then picks its default
    // face.
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  }
  return CreateFontIndirect(&lf);
}
