// Device-independent bitmaps: decoding a DIB (header, colour table, bits) or a whole BMP
// file into a canvas. Every header version is read: core (12 bytes), info (40) and the
// later ones (52, 56, 108, 124).
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi_types.h"

namespace gfx {

struct DibFormat {
  int width = 0;
  int height = 0;  // always positive
  bool bottomUp = true;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  DWORD masks[3] = {};            // red, green, blue for 16 and 32 bits
  const BYTE* palette = nullptr;  // RGBQUAD entries (RGBTRIPLE for core headers)
  int paletteEntries = 0;
  int paletteStride = 4;
  std::size_t stride = 0;  // bytes per row, padded to 4
};

// Reads the header at `bmi`; false for a format this layer does not draw (compressed RLE,
// bad sizes). `headerBytes`, when known, bounds the colour table.
bool ReadDibFormat(const void* bmi, DibFormat& fmt, std::size_t headerBytes = std::size_t(-1));

// Decodes rows [0, fmt.height) of `bits` into a top-down canvas. 24-bit and palette pixels
// come out opaque; 32-bit pixels keep the byte the DIB stores as alpha.
void DecodeDib(const DibFormat& fmt, const void* bits, Canvas& out);

// A whole ".bmp" file ("BM" header) from memory into a canvas. False when malformed or cut.
bool DecodeBmpFile(std::string_view bytes, Canvas& out);

// The same as a bitmap object (null on failure); the skin loader's entry point.
HBITMAP LoadBitmapFromBmp(std::string_view bytes);

}  // namespace gfx
