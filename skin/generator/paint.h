// Small anti-aliased painting on a canvas for the skin artwork: shapes given as inside tests
// are sampled 4 x 4 per pixel and blended over what is there.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/canvas.h"

namespace skingen {

struct Color {
  float r = 0, g = 0, b = 0;
  static Color Hex(unsigned rgb) {
    return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255};
  }
  Color Mix(Color o, float t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
  Color Lighter(float t) const { return Mix({1, 1, 1}, t); }
  Color Darker(float t) const { return Mix({0, 0, 0}, t); }
  Color Grey() const {
    float l = 0.3f * r + 0.59f * g + 0.11f * b;
    return {l, l, l};
  }
};

// A colour for a point of the shape (x, y in pixels from the canvas' top-left).
using Paint = std::function<Color(float x, float y)>;
using Inside = std::function<bool(float x, float y)>;

inline Paint Solid(Color c) {
  return [c](float, float) { return c; };
}
// Top to bottom between `top` and `bottom` rows.
Paint Vertical(Color a, Color b, float top, float bottom);

class Painter {
 public:
  explicit Painter(gfx::Canvas& c) : c_(c) {}
  gfx::Canvas& canvas() { return c_; }
  int width() const { return c_.width(); }
  int height() const { return c_.height(); }

  void Fill(const Inside& inside, const Paint& paint, float opacity = 1, RECT box = {0, 0, 1 << 16, 1 << 16});
  void Clear(Color c) { c_.Fill(c_.bounds(), Pack(c)); }

  // Shapes (float pixel coordinates, edges between pixels at whole numbers).
  static Inside RoundRect(float l, float t, float r, float b, float radius);
  static Inside Ring(float cx, float cy, float outer, float inner);  // inner 0: a disc
  static Inside Polygon(std::vector<std::pair<float, float>> points);
  static Inside Minus(Inside a, Inside b);

  // Text centred in (l, t, r, b); `px` is the character height in pixels. A dark shadow one
  // pixel below and right when `shadow`.
  void Text(const std::string& utf8, RECT box, int px, Color color, bool bold, bool shadow,
            unsigned format = 0x25 /* centred, one line, vertically centred */);

  static gfx::Pixel Pack(Color c);
  static COLORREF Ref(Color c);

 private:
  gfx::Canvas& c_;
};

}  // namespace skingen
