// ".bmp" files as packed DIBs, and the "Res" override folder.
//
// A bitmap resource may be overridden by a file "Res\<NAME>.bmp" beside the module that
// asks for it. Every loader of such files goes through ReadResFile, so all of them accept
// the same files: a BMP with any header version (12, 40, 52, 56, 108 or 124 bytes), 1, 4,
// 8 or 24 bits per pixel, uncompressed or RLE8, bottom-up rows. The answer is always a
// packed DIB in the plain form: a 40-byte header (BI_RGB), a table of RGBQUADs and
// bottom-up uncompressed rows, so a reader of packed DIBs needs to know only that form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace plat::res {

constexpr DWORD BI_RLE8 = 1;

// No DIB held in memory may be larger than this (pixels, header and colour table).
constexpr std::uint64_t kMaxDibBytes = 64u << 20;

// Bytes per row of a DIB, padded to 4; computed in 64 bits.
constexpr std::uint64_t DibStride(std::int64_t width, int bitCount) {
  return ((std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32) * 4;
}

// Expands an RLE8 stream of `srcSize` bytes into bottom-up rows (`stride` bytes each,
// already zeroed). Pixels outside width x height are dropped; decoding stops at the end of
// the stream, at the end-of-bitmap code, or when the row passes the height. With
// `writePixels` false the stream is walked but nothing is written (a non-8-bit header).
void ExpandRle8(const BYTE* src, std::size_t srcSize, BYTE* rows, std::size_t stride, int width, int height,
                bool writePixels = true);

// A whole ".bmp" file to the plain packed form; nullopt when the file is cut short, its
// offsets or sizes disagree, or its format is none of the above.
std::optional<std::vector<BYTE>> PackedDibFromBmpFile(std::string_view file);

// The file "<folder>/Res/<name>.bmp" (a file, not a folder of that name) in the plain
// packed form; nullopt when there is none or it is refused. Integer names never look.
std::optional<std::vector<BYTE>> ReadResFile(const std::string& folder, const char* name);

// A bitmap object from a packed DIB of any form ReadDibFormat draws (null on failure).
HBITMAP BitmapFromPackedDib(const BYTE* dib, std::size_t size);

}  // namespace plat::res
