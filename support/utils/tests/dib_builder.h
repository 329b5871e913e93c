// Packed DIBs and ".bmp" files for the tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace sorvex::testing {

using Bytes = std::vector<unsigned char>;

// A packed DIB: header, `table` (colour table or masks), then the rows as given.
inline Bytes MakeDib(BITMAPINFOHEADER h, const Bytes& table, const Bytes& rows) {
  Bytes dib(sizeof h);
  std::memcpy(dib.data(), &h, sizeof h);
  dib.insert(dib.end(), table.begin(), table.end());
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

inline BITMAPINFOHEADER Header(LONG w, LONG h, WORD bits, DWORD compression = BI_RGB, DWORD image = 0) {
  BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = bits;
  header.biCompression = compression;
  header.biSizeImage = image;
  return header;
}

inline Bytes Masks(DWORD r, DWORD g, DWORD b) {
  Bytes m(12);
  std::memcpy(m.data(), &r, 4);
  std::memcpy(m.data() + 4, &g, 4);
  std::memcpy(m.data() + 8, &b, 4);
  return m;
}

inline BITMAPFILEHEADER FileHeader(const std::string& file) {
  BITMAPFILEHEADER fh{};
  std::memcpy(&fh, file.data(), sizeof fh);
  return fh;
}

}  // namespace sorvex::testing
