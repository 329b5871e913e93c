// A 32-bit pixel buffer (0xAARRGGBB words, rows top-down). Window backing stores, memory
// bitmaps and decoded DIBs are all canvases.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/win_types.h"

namespace gfx {

using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(COLORREF c) {
  return 0xFF000000u | (Pixel(GetRValue(c)) << 16) | (Pixel(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(Pixel p) { return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)); }

// Pixel storage whose growth leaves new words as they come (no zeroing): the canvas fills
// them itself, or they are all written next.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <class U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Pixel fill = 0xFF000000u) { Resize(width, height, fill); }

  void Resize(int width, int height, Pixel fill = 0xFF000000u);
  // The size for a picture whose every pixel the caller writes next (a decode): the pixels
  // are left unfilled, which saves a pass over a freshly decoded bitmap.
  void ResizeForOverwrite(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  RECT bounds() const { return {0, 0, width_, height_}; }

  Pixel* row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const Pixel* row(int y) const { return pixels_.data() + std::size_t(y) * width_; }
  Pixel at(int x, int y) const { return row(y)[x]; }
  Pixel* data() { return pixels_.data(); }
  const Pixel* data() const { return pixels_.data(); }

  void Fill(const RECT& r, Pixel p);  // clipped to the canvas

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel, UnfilledAllocator<Pixel>> pixels_;
};

// Rectangle helpers shared by the layer.
RECT Intersect(const RECT& a, const RECT& b);
RECT Offset(const RECT& r, int dx, int dy);

}  // namespace gfx
