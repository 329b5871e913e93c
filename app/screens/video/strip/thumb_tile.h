// A tile holding a still picture (a packed 24-bit DIB copy) that it draws fitted into a
// rectangle, keeping its shape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gdi_types.h"

class CThumbTile {
 public:
  virtual ~CThumbTile() = default;

  // Takes a copy of a packed DIB (header, then the pixels); false, keeping the old still,
  // for anything but an uncompressed 24-bit DIB whose pixels are all there.
  bool SetStill(const void* packed, std::size_t size);
  void SetStill(std::vector<std::uint8_t> packed, int width, int height);
  // A 1 x 1 black still.
  void SetBlackStill();
  bool HasStill() const { return m_StillWidth > 0; }
  int StillWidth() const { return m_StillWidth; }
  int StillHeight() const { return m_StillHeight; }

  // The still scaled into (x, y, w, h) with the halftone stretch, centred; nothing without one.
  void Draw(HDC dc, int x, int y, int w, int h) const;

 protected:
  // A new still arrived: the cached images built from the old one are stale.
  virtual void OnStillChanged() {}

  std::vector<std::uint8_t> m_Still;  // packed DIB
  int m_StillWidth = 0;
  int m_StillHeight = 0;
};
