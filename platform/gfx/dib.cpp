/*
 * Turns device-independent bitmaps, given as a header with separate pixel data or as a whole BMP
 * file in memory, into 32-bit canvas pixels. ReadDibFormat checks the header and fills a DibFormat
 * with the size, row stride, channel masks and a pointer to the colour table; DecodeDib then walks
 * the rows by that description. The table pointer refers to the caller's header bytes, so these
 * must stay in place until decoding ends. DecodeBmpFile joins the two steps and checks the length
 * of the pixel data between them, which DecodeDib does not do itself.
 */
#include "platform/gfx/dib.h"

#include <cstring>

#include "platform/gfx/dc.h"

namespace gfx {

namespace {

template <class T>
T Load(const BYTE* p) {
  // Copied out through memcpy because fields in a byte buffer need not be aligned for T.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

int MaskShift(DWORD m) {
  int s = 0;
  while (m && !(m & 1)) m >>= 1, ++s;
  return s;
}
int MaskBits(DWORD m) {
  m >>= MaskShift(m);
  int n = 0;
  while (m & 1) m >>= 1, ++n;
  return n;
}
BYTE Channel(DWORD v, DWORD mask) {
  if (!mask) return 0;
  int bits = MaskBits(mask);
  DWORD c = (v & mask) >> MaskShift(mask);
  if (bits >= 8) return BYTE(c >> (bits - 8));
  // Scales with rounding so that a full channel gives 255: with 5 bits, 31 gives 255 and 16 gives
  // (4080 + 15) / 31 = 132.
  return BYTE((c * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

}  // namespace

bool ReadDibFormat(const void* bmi, DibFormat& fmt, std::size_t headerBytes) {
  const BYTE* p = static_cast<const BYTE*>(bmi);
  if (headerBytes < 4) return false;
  DWORD size = Load<DWORD>(p);
  fmt = DibFormat{};
  long width, height;
  if (size == 12) {
    if (headerBytes < size) return false;
    width = Load<WORD>(p + 4);
    height = Load<SHORT>(p + 6);
    fmt.bitCount = Load<WORD>(p + 10);
    fmt.paletteStride = 3;
  } else if (size >= 40 && size <= 124) {
    if (headerBytes < size) return false;
    width = Load<LONG>(p + 4);
    height = Load<LONG>(p + 8);
    fmt.bitCount = Load<WORD>(p + 14);
    fmt.compression = Load<DWORD>(p + 16);
    DWORD used = Load<DWORD>(p + 32);
    if (fmt.bitCount <= 8) fmt.paletteEntries = used ? int(used) : 1 << fmt.bitCount;
  } else {
    return false;
  }
  // The range is tested before the height is negated or narrowed to int, so neither step can
  // overflow.
  if (width <= 0 || height == 0 || width > 32768 || height > 32768 || height < -32768) return false;
  if (size == 12 && fmt.bitCount <= 8) fmt.paletteEntries = 1 << fmt.bitCount;
  fmt.width = int(width);
  fmt.bottomUp = height > 0;
  fmt.height = int(height > 0 ? height : -height);
  switch (fmt.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24: break;
    case 16:
      fmt.masks[0] = 0x7C00;
      fmt.masks[1] = 0x03E0;
      fmt.masks[2] = 0x001F;
      break;
    case 32:
      fmt.masks[0] = 0xFF0000;
      fmt.masks[1] = 0xFF00;
      fmt.masks[2] = 0xFF;
      break;
    default: return false;
  }
  std::size_t tableOffset = size;
  if (fmt.compression == BI_BITFIELDS) {
    if (fmt.bitCount != 16 && fmt.bitCount != 32) return false;
    const BYTE* m = p + 40;  // inside the later headers, just after the info header
    if (size == 40) tableOffset += 12;
    // The three masks fill bytes 40 to 51, whether they follow a 40-byte header or lie inside a
    // longer one.
    if (headerBytes < 52) return false;
    for (int i = 0; i < 3; ++i) fmt.masks[i] = Load<DWORD>(m + 4 * i);
  } else if (fmt.compression != BI_RGB) {
    return false;
  }
  if (fmt.bitCount <= 8 && fmt.paletteEntries > (1 << fmt.bitCount)) fmt.paletteEntries = 1 << fmt.bitCount;
  if (fmt.paletteEntries > 0) {
    // A headerBytes of -1 stands for an unknown length, and the table is then not measured against
    // it.
    if (headerBytes != std::size_t(-1) &&
        tableOffset + std::size_t(fmt.paletteEntries) * fmt.paletteStride > headerBytes)
      return false;
    fmt.palette = p + tableOffset;
  }
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
  fmt.stride = ((std::size_t(fmt.width) * fmt.bitCount + 31) / 32) * 4;
  return true;
}

void DecodeDib(const DibFormat& fmt, const void* bits, Canvas& out) {
  out.ResizeForOverwrite(fmt.width, fmt.height);  // every row is decoded below
  const BYTE* base = static_cast<const BYTE*>(bits);
  auto paletteColor = [&](int index) -> Pixel {
    // An index beyond a short table gives opaque black instead of reading past its end.
    if (index >= fmt.paletteEntries) return 0xFF000000u;
    const BYTE* q = fmt.palette + std::size_t(index) * fmt.paletteStride;
    return 0xFF000000u | (Pixel(q[2]) << 16) | (Pixel(q[1]) << 8) | q[0];
  };
  for (int y = 0; y < fmt.height; ++y) {
    const BYTE* src = base + std::size_t(fmt.bottomUp ? fmt.height - 1 - y : y) * fmt.stride;
    Pixel* dst = out.row(y);
    if (fmt.bitCount == 32 && fmt.compression == BI_RGB) {  // already the canvas's own words
      std::memcpy(dst, src, std::size_t(fmt.width) * sizeof(Pixel));
      continue;
    }
    for (int x = 0; x < fmt.width; ++x) {
      switch (fmt.bitCount) {
        // The leftmost pixel is the highest bit: x = 10 takes bit 5 of byte 1.
        case 1: dst[x] = paletteColor((src[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: dst[x] = paletteColor((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
        case 8: dst[x] = paletteColor(src[x]); break;
        case 24: {
          const BYTE* q = src + 3 * x;
          dst[x] = 0xFF000000u | (Pixel(q[2]) << 16) | (Pixel(q[1]) << 8) | q[0];
          break;
        }
        case 16:
        case 32: {
          DWORD v = fmt.bitCount == 16 ? Load<WORD>(src + 2 * x) : Load<DWORD>(src + 4 * x);
          Pixel a = fmt.bitCount == 32 && fmt.compression == BI_RGB ? (v & 0xFF000000u) : 0xFF000000u;
          dst[x] = a | (Pixel(Channel(v, fmt.masks[0])) << 16) | (Pixel(Channel(v, fmt.masks[1])) << 8) |
                   Channel(v, fmt.masks[2]);
          break;
        }
      }
    }
  }
}

bool DecodeBmpFile(std::string_view bytes, Canvas& out) {
  if (bytes.size() < sizeof(BITMAPFILEHEADER) + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data());
  DWORD offBits = Load<DWORD>(p + 10);
  std::size_t headerBytes = bytes.size() - sizeof(BITMAPFILEHEADER);
  DibFormat fmt;
  if (!ReadDibFormat(p + sizeof(BITMAPFILEHEADER), fmt, headerBytes)) return false;
  // The offset is tested first, so the subtraction cannot wrap below zero. The canvas has not been
  // touched yet, so a failure leaves it as it was.
  if (offBits > bytes.size() || bytes.size() - offBits < fmt.stride * fmt.height) return false;
  DecodeDib(fmt, p + offBits, out);
  return true;
}

HBITMAP LoadBitmapFromBmp(std::string_view bytes) {
  Canvas c;
  if (!DecodeBmpFile(bytes, c)) return nullptr;
  return BitmapOf(std::move(c));
}

}  // namespace gfx
