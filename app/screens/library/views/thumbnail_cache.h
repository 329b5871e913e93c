// The library's thumbnails: the 92 x 92 cache file beside each content, the choice of the
// decoder by file extension, and the decoding of a first picture centred on white.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace libview {

constexpr int kThumbSide = 92;
constexpr int kThumbStride = 276;  // 92 pixels of 3 bytes, already a multiple of 4
constexpr std::size_t kThumbPixelBytes = std::size_t(kThumbStride) * kThumbSide;  // 25,392
constexpr std::size_t kThumbFileBytes = 14 + 44 + kThumbPixelBytes;              // 25,450
constexpr std::uint32_t kThumbPixelOffset = 58;

// A 92 x 92 picture: bottom-up rows of blue, green, red.
struct Thumbnail {
  std::vector<std::uint8_t> bgr;
  bool empty() const { return bgr.size() != kThumbPixelBytes; }
  // Red, green, blue of a pixel counted from the top left.
  std::uint32_t RgbAt(int x, int y) const;
};

// The picture as a bitmap the caller owns; null for an empty one.
HBITMAP ThumbnailBitmap(const Thumbnail& t);

// "pic.JPG" -> ".jpg", "x.mpeg" -> "mpeg", "noext_qvn" -> "_qvn": from the last "." on,
// lower-cased, its last 4 characters (the path's last 4 without a ".").
std::string ThumbnailExtension(std::string_view path);

enum class Decoder { kNone, kStill, kMpeg, kQvn, kAvi };
Decoder DecoderFor(std::string_view extension);

// Thumbnail folder + "\" + file name without its extension + "_<key>.dat".
std::string CacheFilePath(std::string_view thumbnailFolder, std::string_view fileName, std::int32_t key);

// The cache file's bytes (a bitmap file whose pixels start at offset 58).
std::string EncodeCacheFile(const Thumbnail& t);
// Refuses everything but a whole cache file of the one layout written above: the file is
// outside input, so sizes, offsets and the header are all checked before the pixels are used.
bool DecodeCacheFile(std::string_view bytes, Thumbnail* out);
bool LoadThumbnailFile(const std::string& path, Thumbnail* out);
bool SaveThumbnailFile(const std::string& path, const Thumbnail& t);

// A picture of any size (32-bit 0xAARRGGBB rows, top first) fitted into 92 x 92 keeping its
// proportions, centred on white.
Thumbnail FitOnWhite(const std::uint32_t* pixels, int width, int height);
// The first picture of a still or a film, by the decoder the extension names; false when the
// file cannot be decoded (the item then shows no picture).
bool DecodeThumbnail(const std::string& path, Decoder decoder, Thumbnail* out);
// A ".bmp" picture file fitted the same way (the links' pictures may be bitmaps).
bool DecodeBitmapThumbnail(const std::string& path, Thumbnail* out);

}  // namespace libview
