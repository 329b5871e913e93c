// IK6EFFECT stand-in: the quarter turn and the cut that printing uses.
#include <cstring>

#include "include/ik6.h"
#include "outside/IK6/ik6_image.h"

extern "C" {

// Only the quarter turn to the right (9000) is made.
__attribute__((visibility("default"))) IKIMAGE IKRotation(IKIMAGE* source, int angle, int, int, int, int, int, int, int,
                                                          int, const char*, const char*, const char*) {
  // The source comes as the address of a handle and is left unchanged. The result is a separate
  // picture, so both need their own IKFreeMemory.
  const auto* in = source ? static_cast<const ik6::Image*>(*source) : nullptr;
  if (!in || angle != 9000) return nullptr;
  auto* out = new ik6::Image;
  out->width = in->height, out->height = in->width;
  out->rgb.resize(in->rgb.size());
  // Source row y becomes column height - 1 - y, and x becomes the row, so the top row ends up as
  // the right column. In a picture 3 wide and 2 high, pixel (0, 0) goes to row 0, column 1.
  for (int y = 0; y < in->height; ++y)
    for (int x = 0; x < in->width; ++x)
      std::memcpy(&out->rgb[(std::size_t(x) * out->width + (in->height - 1 - y)) * 3],
                  &in->rgb[(std::size_t(y) * in->width + x) * 3], 3);
  return out;
}

__attribute__((visibility("default"))) IKIMAGE IKCutRectImage(IKIMAGE image, const IKRect* r, int, const char*,
                                                              const char*, const char*) {
  const auto* in = static_cast<const ik6::Image*>(image);
  // Right and bottom are exclusive, so they may equal the picture's size. Rectangles that are
  // empty or reach outside are refused, not clipped, which keeps the row copies below within the
  // source.
  if (!in || !r || r->left < 0 || r->top < 0 || r->right > in->width || r->bottom > in->height || r->right <= r->left ||
      r->bottom <= r->top)
    return nullptr;
  auto* out = new ik6::Image;
  out->width = r->right - r->left, out->height = r->bottom - r->top;
  out->rgb.resize(std::size_t(out->width) * out->height * 3);
  for (int y = 0; y < out->height; ++y)
    std::memcpy(&out->rgb[std::size_t(y) * out->width * 3],
                &in->rgb[(std::size_t(y + r->top) * in->width + r->left) * 3], std::size_t(out->width) * 3);
  return out;
}

}  // extern "C"
