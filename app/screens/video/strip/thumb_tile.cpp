/*
 * Checks a still, keeps it as one packed DIB with header and pixels together, and stretches it
 * onto a device context. Raw bytes and the black pixel both end in the vector overload, which does
 * no checks itself. It calls OnStillChanged last, so an override already sees the new still and
 * its size.
 */
#include "app/screens/video/strip/thumb_tile.h"

#include <cstdlib>
#include <cstring>

#include "app/screens/video/strip/strip_logic.h"
#include "platform/gfx/dc.h"

bool CThumbTile::SetStill(const void* packed, std::size_t size) {
  if (!packed || size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, packed, sizeof h);
  if (h.biSize < sizeof h || h.biBitCount != 24 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biWidth > 8192 || std::abs(h.biHeight) > 8192)
    return false;
  // Rows are padded to four bytes: a width of 1 takes 3 bytes and fills 4, which is also the black
  // still's pixel data.
  const std::size_t stride = (std::size_t(h.biWidth) * 3 + 3) & ~std::size_t(3);
  if (size < h.biSize + stride * std::size_t(std::abs(h.biHeight))) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(packed);
  // A negative height marks a top-down DIB; the size is kept positive while the copied header
  // keeps the sign.
  SetStill(std::vector<std::uint8_t>(bytes, bytes + size), h.biWidth, std::abs(h.biHeight));
  return true;
}

void CThumbTile::SetStill(std::vector<std::uint8_t> packed, int width, int height) {
  m_Still = std::move(packed);
  m_StillWidth = width;
  m_StillHeight = height;
  OnStillChanged();
}

void CThumbTile::SetBlackStill() {
  std::vector<std::uint8_t> dib(sizeof(BITMAPINFOHEADER) + 4, 0);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 1;
  h.biHeight = 1;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::memcpy(dib.data(), &h, sizeof h);
  SetStill(std::move(dib), 1, 1);
}

void CThumbTile::Draw(HDC dc, int x, int y, int w, int h) const {
  if (!HasStill()) return;
  const RECT r = strip::FitStill(m_StillWidth, m_StillHeight, x, y, w, h);
  BITMAPINFOHEADER hdr;
  std::memcpy(&hdr, m_Still.data(), sizeof hdr);
  const int old = ::SetStretchBltMode(dc, HALFTONE);
  ::StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, m_StillWidth, m_StillHeight,
                  m_Still.data() + hdr.biSize, reinterpret_cast<const BITMAPINFO*>(m_Still.data()), DIB_RGB_COLORS,
                  SRCCOPY);
  ::SetStretchBltMode(dc, old);
}
