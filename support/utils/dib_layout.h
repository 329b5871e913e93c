// Where the parts of a packed DIB lie: the header, then the colour table (or, for a
// BI_BITFIELDS DIB with a 40-byte header, its three colour masks), then the rows.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gfx/gdi_types.h"

namespace sorvex {

// Bytes of one row of `bits` per pixel, padded to 4 bytes.
inline std::uint64_t RowBytes(std::int64_t width, unsigned bits) { return (std::uint64_t(width) * bits + 31) / 32 * 4; }

inline std::uint64_t Rows(LONG height) { return height < 0 ? std::uint64_t(-std::int64_t(height)) : height; }

inline BITMAPINFOHEADER ReadHeader(const unsigned char* dib) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib, sizeof h);
  return h;
}

// Bytes between the header and the pixel rows: the colour table (a count of 0 at 8 or
// fewer bits means the full 2^bits) and the masks that follow a 40-byte header.
inline std::uint64_t TableBytes(const BITMAPINFOHEADER& h) {
  std::uint64_t colours = h.biClrUsed;
  if (colours == 0 && h.biBitCount <= 8) colours = std::uint64_t(1) << h.biBitCount;
  std::uint64_t masks = h.biCompression == BI_BITFIELDS && h.biSize < 52 ? 12 : 0;
  return 4 * colours + masks;
}

}  // namespace sorvex
