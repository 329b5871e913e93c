// 32 to 24 bits per pixel on packed DIBs.
#include <cstdlib>
#include <cstring>

#include "include/sorvexutil.h"
#include "support/utils/dib_layout.h"

using namespace sorvex;

namespace {

// Masks stand at byte 40: after a 40-byte header, or inside a longer one.
bool HasPlainMasks(const unsigned char* dib) {
  DWORD masks[3];
  std::memcpy(masks, dib + 40, sizeof masks);
  return masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
}

// Whether the pixels can be taken byte by byte: blue, green, red first in each pixel.
bool Convertible(const BITMAPINFOHEADER& h, const unsigned char* dib) {
  if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  if (h.biBitCount == 24) return h.biCompression == BI_RGB;
  if (h.biBitCount == 32) {
    return h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && HasPlainMasks(dib));
  }
  return false;
}

}  // namespace

extern "C" UINT ConvertBmp32to24(unsigned char* dib, unsigned char** out) {
  if (!dib || !out) return 0;
  const BITMAPINFOHEADER in = ReadHeader(dib);
  if (!Convertible(in, dib)) return 0;

  const std::uint64_t rows = Rows(in.biHeight);
  const std::uint64_t inRow = RowBytes(in.biWidth, in.biBitCount);
  const std::uint64_t outRow = RowBytes(in.biWidth, 24);
  const std::uint64_t image = outRow * rows;
  const std::uint64_t total = sizeof(BITMAPINFOHEADER) + image;
  if (total + 1 > 0xFFFFFFFFu) return 0;

  // Zero-filled, so the row padding is zero; one spare byte as before.
  auto* block = static_cast<unsigned char*>(std::calloc(total + 1, 1));
  if (!block) return 0;
  BITMAPINFOHEADER header;
  header.biWidth = in.biWidth;
  header.biHeight = in.biHeight;
  header.biBitCount = 24;
  header.biSizeImage = DWORD(image);
  std::memcpy(block, &header, sizeof header);

  const unsigned char* src = dib + in.biSize + TableBytes(in);
  unsigned char* dst = block + sizeof header;
  if (in.biBitCount == 24) {
    std::memcpy(dst, src, image);
  } else {
    for (std::uint64_t y = 0; y < rows; ++y) {
      const unsigned char* s = src + y * inRow;
      unsigned char* d = dst + y * outRow;
      for (LONG x = 0; x < in.biWidth; ++x, s += 4, d += 3) std::memcpy(d, s, 3);
    }
  }
  *out = block;
  return UINT(total);
}

extern "C" void FreeBmp(unsigned char* dib) { std::free(dib); }
