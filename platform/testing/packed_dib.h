// A packed DIB (40-byte header, bottom-up rows) made from a colour function, for tests of
// code that reads bitmaps, icons and cursors as the resource tables hold them.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace plat::testing {

// `bits` is 24 or 32; `argb(x, y)` answers 0xAARRGGBB (alpha used only at 32 bits).
inline std::vector<BYTE> PackedDib(int w, int h, int bits, const std::function<DWORD(int, int)>& argb) {
  const int stride = ((w * bits + 31) / 32) * 4;
  std::vector<BYTE> dib(40 + std::size_t(stride) * h);
  BITMAPINFOHEADER hdr;
  hdr.biWidth = w;
  hdr.biHeight = h;
  hdr.biBitCount = WORD(bits);
  std::memcpy(dib.data(), &hdr, 40);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE* p = dib.data() + 40 + std::size_t(h - 1 - y) * stride + std::size_t(x) * (bits / 8);
      DWORD v = argb(x, y);
      p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16);
      if (bits == 32) p[3] = BYTE(v >> 24);
    }
  return dib;
}

}  // namespace plat::testing
