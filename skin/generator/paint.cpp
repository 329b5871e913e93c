/*
 * Paints shapes into a canvas by asking, for sample points in each pixel, whether they lie inside.
 * The shape functions and Vertical return closures that capture their numbers by value; Fill calls
 * these, blends the paint over the existing pixel and packs the result. Text instead goes through
 * a device context on a temporary bitmap.
 */
#include "skin/generator/paint.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/dc.h"

namespace skingen {

Paint Vertical(Color a, Color b, float top, float bottom) {
  return [=](float, float y) {
    // With top 10 and bottom 20, y 12.5 gives t = 0.25; an empty or reversed span gives plain `a`
    // instead of dividing by zero.
    float t = bottom > top ? std::clamp((y - top) / (bottom - top), 0.f, 1.f) : 0.f;
    return a.Mix(b, t);
  };
}

COLORREF Painter::Ref(Color c) { return gfx::ColorFromPixel(Pack(c)); }

gfx::Pixel Painter::Pack(Color c) {
  auto byte = [](float v) { return gfx::Pixel(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

void Painter::Fill(const Inside& inside, const Paint& paint, float opacity, RECT box) {
  // Clipping lets the huge default box mean the whole canvas and keeps row(y)[x] in range.
  box = gfx::Intersect(box, c_.bounds());
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4);
      if (!hits) continue;
      // Coverage scales opacity: 8 of 16 samples inside at opacity 1 blend half and half.
      float a = opacity * float(hits) / 16;
      gfx::Pixel& p = c_.row(y)[x];
      Color under{float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, float(p & 255) / 255};
      p = Pack(under.Mix(paint(float(x) + 0.5f, float(y) + 0.5f), a));
    }
}

Inside Painter::RoundRect(float l, float t, float r, float b, float radius) {
  return [=](float x, float y) {
    if (x < l || x > r || y < t || y > b) return false;
    // The nearest point of the rectangle shrunk by `radius`; only in the corners does it differ on
    // both axes. The radius must not exceed half of either side, since std::clamp needs ordered
    // bounds.
    float cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Inside Painter::Ring(float cx, float cy, float outer, float inner) {
  return [=](float x, float y) {
    float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d <= outer * outer && d >= inner * inner;
  };
}

Inside Painter::Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;  // even-odd crossing test
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      // The first test passes only when the edge's ends straddle y, so yj - yi is never zero here.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

Inside Painter::Minus(Inside a, Inside b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

void Painter::Text(const std::string& utf8, RECT box, int px, Color color, bool bold, bool shadow, unsigned format) {
  HBITMAP bmp = CreateBitmap(c_.width(), c_.height());
  *gfx::CanvasOf(bmp) = c_;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HFONT font = CreateFont(-px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                          ANTIALIASED_QUALITY, 0, "ＭＳ Ｐゴシック");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  if (shadow) {
    SetTextColor(dc, Ref(color.Darker(0.92f)));
    RECT s = gfx::Offset(box, 1, 1);
    DrawText(dc, utf8.c_str(), -1, &s, format | DT_NOPREFIX);
  }
  SetTextColor(dc, Ref(color));
  DrawText(dc, utf8.c_str(), -1, &box, format | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBmp);
  DeleteObject(font);
  DeleteDC(dc);
  // Copied back before the bitmap, which owns these pixels, is deleted.
  c_ = *gfx::CanvasOf(bmp);
  DeleteObject(bmp);
}

}  // namespace skingen
