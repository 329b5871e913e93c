#include "platform/media/test_card.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/dc.h"

namespace media {

void DrawTestCard(gfx::Canvas& out, const std::string& name, std::int64_t ms, const std::string& clock) {
  static const gfx::Pixel kBars[] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                     0xFFC000C0, 0xFFC00000, 0xFF0000C0};
  const int w = out.width(), h = out.height();
  if (w <= 0 || h <= 0) return;
  for (int i = 0; i < 7; ++i) out.Fill({i * w / 7, 0, (i + 1) * w / 7, h * 2 / 3}, kBars[i]);
  out.Fill({0, h * 2 / 3, w, h}, 0xFF101040);
  // The moving bar crosses the picture once every four seconds.
  const int barW = std::max(2, w / 16);
  const int x = int((ms % 4000) * (w + barW) / 4000) - barW;
  out.Fill({x, 0, x + barW, h * 2 / 3}, 0xFFFFFFFF);

  gfx::DeviceContext dc(&out, {0, 0}, gfx::Region(out.bounds()));
  HDC hdc = &dc;
  HFONT font = CreateFont(-std::max(8, h / 8), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS PGothic");
  HGDIOBJ old = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 255));
  RECT top{0, h * 2 / 3, w, h * 5 / 6};
  DrawText(hdc, name.c_str(), -1, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RECT bottom{0, h * 5 / 6, w, h};
  DrawText(hdc, clock.c_str(), -1, &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old);
  DeleteObject(font);
}

void FillTone(std::int16_t* out, int frames, int channels, int rate, double hz, std::int64_t first) {
  for (int i = 0; i < frames; ++i) {
    const double t = double(first + i) / rate;
    const auto v = std::int16_t(8000 * std::sin(2 * M_PI * hz * t));
    for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
  }
}

}  // namespace media
