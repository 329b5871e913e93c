/*
 * Turns pictures and films into 92 x 92 thumbnails on white and keeps them as 24-bit BMP files of
 * one fixed layout. The extension picks a decoder, whose DIB is checked, widened to 32-bit pixels
 * and passed through FitOnWhite. A thumbnail holds bottom-up BGR rows, the same bytes the cache
 * file carries after its headers, so saving and loading copy them unchanged.
 */
#include "app/screens/library/views/thumbnail_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "outside/DecJpeg/avi_thumbnail.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/base/global_memory.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/gdi_types.h"
#include "platform/process/library.h"

namespace libview {

namespace {

void Put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}
// Reads low byte first: 6A 63 00 00 gives 25450. The cast to std::uint8_t matters where char is
// signed, as a byte from 0x80 up would otherwise fill the higher bits with ones.
std::uint32_t Get32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + i]);
  return v;
}
std::uint16_t Get16(std::string_view s, std::size_t at) { return std::uint16_t(std::uint8_t(s[at]) | (std::uint8_t(s[at + 1]) << 8)); }

}  // namespace

// Takes y from the top although rows are stored bottom-up, so y = 0 reads stored row 91. Nothing
// is range-checked: the thumbnail must not be empty, and x and y must lie in 0 to 91.
std::uint32_t Thumbnail::RgbAt(int x, int y) const {
  const std::uint8_t* p = bgr.data() + std::size_t(kThumbSide - 1 - y) * kThumbStride + std::size_t(x) * 3;
  return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

// Null for an empty thumbnail; otherwise the caller owns the bitmap and has to delete it.
HBITMAP ThumbnailBitmap(const Thumbnail& t) {
  if (t.empty()) return nullptr;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kThumbSide;
  bmi.bmiHeader.biHeight = kThumbSide;  // bottom-up, as the cache keeps it
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  HBITMAP bitmap = ::CreateBitmap(kThumbSide, kThumbSide);
  if (bitmap) ::SetDIBits(nullptr, bitmap, 0, kThumbSide, t.bgr.data(), &bmi, DIB_RGB_COLORS);
  return bitmap;
}

// Keeps the last four characters at most, in lower case: "x.jpeg" gives "jpeg" without its dot.
// With no dot the whole path is cut the same way, which is how "VR_qvn" yields "_qvn".
std::string ThumbnailExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  std::string ext = plat::ToLowerAscii(dot == std::string_view::npos ? path : path.substr(dot));
  if (ext.size() > 4) ext.erase(0, ext.size() - 4);
  return ext;
}

// Expects ThumbnailExtension's form: a full ".jpeg" would match nothing here.
Decoder DecoderFor(std::string_view ext) {
  if (ext == ".jpg" || ext == "jpeg") return Decoder::kStill;
  if (ext == ".avi") return Decoder::kAvi;
  if (ext == ".mpg" || ext == "mpeg" || ext == ".m1v" || ext == ".mp2" || ext == ".mpa" || ext == ".mpe" ||
      ext.find("mpg") != std::string_view::npos)
    return Decoder::kMpeg;
  if (ext == "_qvn") return Decoder::kQvn;
  return Decoder::kNone;
}

// The key keeps apart files that differ only in extension: a.jpg with key 7 becomes a_7.dat.
std::string CacheFilePath(std::string_view folder, std::string_view fileName, std::int32_t key) {
  std::string_view stem = fileName;
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string_view::npos) stem = stem.substr(0, dot);
  return std::string(folder) + "\\" + std::string(stem) + "_" + std::to_string(key) + ".dat";
}

std::string EncodeCacheFile(const Thumbnail& t) {
  // Zero filling also sets the fields not written below, among them the compression field at 30,
  // which DecodeCacheFile requires to be 0.
  std::string s(kThumbFileBytes, '\0');
  s[0] = 'B', s[1] = 'M';
  Put32(s, 2, std::uint32_t(kThumbFileBytes));
  Put32(s, 10, kThumbPixelOffset);
  Put32(s, 14, 40);  // the information header
  Put32(s, 18, kThumbSide);
  Put32(s, 22, kThumbSide);
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  Put32(s, 34, std::uint32_t(kThumbPixelBytes));
  if (!t.empty()) std::memcpy(s.data() + kThumbPixelOffset, t.bgr.data(), kThumbPixelBytes);
  return s;
}

bool DecodeCacheFile(std::string_view s, Thumbnail* out) {
  // The size test comes first, so every fixed offset read below lies inside the data. On refusal
  // out keeps its old contents.
  if (s.size() != kThumbFileBytes || s[0] != 'B' || s[1] != 'M') return false;
  if (Get32(s, 2) != kThumbFileBytes || Get32(s, 10) != kThumbPixelOffset) return false;
  if (Get32(s, 14) != 40 || Get32(s, 18) != std::uint32_t(kThumbSide) || Get32(s, 22) != std::uint32_t(kThumbSide) ||
      Get16(s, 26) != 1 || Get16(s, 28) != 24 || Get32(s, 30) != 0)
    return false;
  out->bgr.assign(s.begin() + kThumbPixelOffset, s.end());
  return true;
}

bool LoadThumbnailFile(const std::string& path, Thumbnail* out) {
  // One byte above the valid size, so that an overlong file cannot pass by being cut to the exact
  // length.
  const auto bytes = plat::fs::ReadFile(path, kThumbFileBytes + 1);
  return bytes && DecodeCacheFile(*bytes, out);
}

bool SaveThumbnailFile(const std::string& path, const Thumbnail& t) {
  return !t.empty() && plat::fs::WriteFileAtomic(path, EncodeCacheFile(t));
}

Thumbnail FitOnWhite(const std::uint32_t* pixels, int width, int height) {
  Thumbnail t;
  t.bgr.assign(kThumbPixelBytes, 0xFF);
  if (!pixels || width <= 0 || height <= 0) return t;
  // Never enlarged: a small picture sits in the middle at its own size.
  int w = width, h = height;
  if (w > kThumbSide || h > kThumbSide) {
    if (width >= height) {
      // 120 x 60 becomes 92 x 46. The floor of 1 keeps very flat pictures visible: 1000 x 2 would
      // otherwise get height 0.
      w = kThumbSide, h = std::max(1, int(std::int64_t(height) * kThumbSide / width));
    } else {
      h = kThumbSide, w = std::max(1, int(std::int64_t(width) * kThumbSide / height));
    }
  }
  const int left = (kThumbSide - w) / 2, top = (kThumbSide - h) / 2;
  for (int y = 0; y < h; ++y) {
    // Each target pixel averages a box of source pixels. At 120 to 92 columns, x = 3 covers source
    // columns 3 and 4; the sx0 + 1 and sy0 + 1 minimums keep a box from being empty, so n is never
    // 0.
    const int sy0 = int(std::int64_t(y) * height / h), sy1 = std::max(sy0 + 1, int(std::int64_t(y + 1) * height / h));
    std::uint8_t* row = t.bgr.data() + std::size_t(kThumbSide - 1 - (top + y)) * kThumbStride;
    for (int x = 0; x < w; ++x) {
      const int sx0 = int(std::int64_t(x) * width / w), sx1 = std::max(sx0 + 1, int(std::int64_t(x + 1) * width / w));
      std::uint64_t r = 0, g = 0, b = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const std::uint32_t p = pixels[std::size_t(sy) * width + sx];
          r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, ++n;
        }
      std::uint8_t* px = row + std::size_t(left + x) * 3;
      // Adding n / 2 rounds the average to nearest instead of down.
      px[0] = std::uint8_t((b + n / 2) / n), px[1] = std::uint8_t((g + n / 2) / n), px[2] = std::uint8_t((r + n / 2) / n);
    }
  }
  return t;
}

namespace {

// An outside decoder's packed 24-bit DIB (at most 92 x 92) centred on white; the block freed.
bool FromPackedDib(HGLOBAL block, Thumbnail* out) {
  // From here on the block is freed on every path, even when locking or a check fails.
  if (!block) return false;
  bool ok = false;
  if (const auto* base = static_cast<const std::uint8_t*>(plat::GlobalLock(block))) {
    BITMAPINFOHEADER h;
    const std::size_t size = plat::GlobalSize(block);
    if (size >= sizeof h) {
      std::memcpy(&h, base, sizeof h);
      const int w = h.biWidth, rows = std::abs(int(h.biHeight));
      // Rows are padded to four bytes: w = 5 needs 15 and takes 16. A negative width counts as 0
      // here and is refused below.
      const std::size_t stride = (std::size_t(std::max(w, 0)) * 3 + 3) & ~std::size_t(3);
      // Checked before use: a decoder's answer is outside input too.
      if (h.biBitCount == 24 && w > 0 && w <= kThumbSide && rows > 0 && rows <= kThumbSide &&
          size >= sizeof h + stride * rows) {
        std::vector<std::uint32_t> pixels(std::size_t(w) * rows);
        for (int y = 0; y < rows; ++y) {
          // A positive height means the bottom row comes first, a negative one the top row; either
          // way pixels ends up top-down, as FitOnWhite reads it.
          const std::uint8_t* row = base + sizeof h + stride * (h.biHeight > 0 ? rows - 1 - y : y);
          for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = 0xFF000000u | std::uint32_t(row[x * 3 + 2]) << 16 |
                                             std::uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
        }
        *out = FitOnWhite(pixels.data(), w, rows);
        ok = true;
      }
    }
    plat::GlobalUnlock(block);
  }
  plat::GlobalFree(block);
  return ok;
}

}  // namespace

bool DecodeThumbnail(const std::string& path, Decoder decoder, Thumbnail* out) {
  // Only a plain file goes to a decoder: a pipe would hold the worker until a writer came.
  if (decoder == Decoder::kNone || !plat::fs::IsFile(path)) return false;
  if (decoder == Decoder::kAvi) return FromPackedDib(DecJpeg_AviThumbnail(path.c_str(), kThumbSide, kThumbSide, 24), out);
  // Loaded once, on the first call that gets this far. A failed load is remembered too, so later
  // calls return false without trying again; AVI files have already gone their own way.
  static HMODULE mavdec = plat::LoadLibrary("MAVdec.DLL");
  using ByOrdinal = void* (*)(int);
  const auto byOrdinal =
      mavdec ? reinterpret_cast<ByOrdinal>(plat::GetProcAddress(mavdec, "MAVdec_GetProcByOrdinal")) : nullptr;
  // Only kQvn is left for ordinal 1, since kNone and kAvi returned above.
  const int ordinal = decoder == Decoder::kStill ? 3 : decoder == Decoder::kMpeg ? 2 : 1;
  using Make = HGLOBAL (*)(const char*, int, int, int);
  const auto make = byOrdinal ? reinterpret_cast<Make>(byOrdinal(ordinal)) : nullptr;
  return make && FromPackedDib(make(path.c_str(), kThumbSide, kThumbSide, 24), out);
}

// Takes a BMP of any size gfx can decode and scales it down, unlike LoadThumbnailFile, which
// accepts just the cache layout. On failure out is left untouched.
bool DecodeBitmapThumbnail(const std::string& path, Thumbnail* out) {
  if (!plat::fs::IsFile(path)) return false;
  constexpr std::size_t kMostBytes = 64u << 20;  // a picture's file, read whole
  const auto bytes = plat::fs::ReadFile(path, kMostBytes);
  gfx::Canvas picture;
  if (!bytes || !gfx::DecodeBmpFile(*bytes, picture) || picture.empty()) return false;
  *out = FitOnWhite(picture.data(), picture.width(), picture.height());
  return true;
}

}  // namespace libview
