/*
 * Paints a test card with GDI text on a canvas and computes a sine tone. One path draws the whole
 * card anew; the other keeps the still part and its font between frames, copies it out and adds
 * the moving bar last. Both share the same drawing helpers, so their pixels agree.
 */
#include "platform/media/test_card.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/dc.h"

namespace media {
namespace {

constexpr gfx::Pixel kBars[] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000, 0xFFC000C0, 0xFFC00000, 0xFF0000C0};
constexpr gfx::Pixel kBand = 0xFF101040;

HFONT CardFont(int h) { return CreateFont(-std::max(8, h / 8), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS PGothic"); }

// Name and clock share the edge at h * 5 / 6, so either can be repainted alone.
RECT NameRect(int w, int h) { return {0, h * 2 / 3, w, h * 5 / 6}; }
RECT ClockRect(int w, int h) { return {0, h * 5 / 6, w, h}; }

// Text is clipped to its rectangle, so the name, the clock and the bars never overlap.
void DrawLine(gfx::Canvas& c, HFONT font, const std::string& text, RECT r) {
  gfx::DeviceContext dc(&c, {0, 0}, gfx::Region(c.bounds()));
  HDC hdc = &dc;
  HGDIOBJ old = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 255));
  DrawText(hdc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The font must be deselected before the caller deletes it.
  SelectObject(hdc, old);
}

void DrawStill(gfx::Canvas& c, HFONT font, const std::string& name) {
  const int w = c.width(), h = c.height();
  // Multiplying before dividing leaves no gaps: at w = 176 the edges run 0, 25, 50 up to exactly
  // 176.
  for (int i = 0; i < 7; ++i) c.Fill({i * w / 7, 0, (i + 1) * w / 7, h * 2 / 3}, kBars[i]);
  c.Fill({0, h * 2 / 3, w, h}, kBand);
  DrawLine(c, font, name, NameRect(w, h));
}

void DrawClock(gfx::Canvas& c, HFONT font, const std::string& clock) {
  const RECT r = ClockRect(c.width(), c.height());
  c.Fill(r, kBand);
  DrawLine(c, font, clock, r);
}

// The moving bar crosses the picture once every four seconds.
void DrawMovingBar(gfx::Canvas& c, std::int64_t ms) {
  const int w = c.width(), h = c.height();
  const int barW = std::max(2, w / 16);
  // Starts just off the left edge: for w = 352, barW is 22, so x is -22 at 0 ms and 165 at 2000
  // ms.
  const int x = int((ms % 4000) * (w + barW) / 4000) - barW;
  c.Fill({x, 0, x + barW, h * 2 / 3}, 0xFFFFFFFF);
}

}  // namespace

void DrawTestCard(gfx::Canvas& out, const std::string& name, std::int64_t ms, const std::string& clock) {
  if (out.empty()) return;
  HFONT font = CardFont(out.height());
  DrawStill(out, font, name);
  DrawClock(out, font, clock);
  DrawMovingBar(out, ms);
  DeleteObject(font);
}

TestCard::~TestCard() {
  if (font_) DeleteObject(font_);
}

void TestCard::Draw(gfx::Canvas& out, const std::string& name, std::int64_t ms, const std::string& clock) {
  if (out.empty()) return;
  const int w = out.width(), h = out.height();
  if (!font_ || fontForHeight_ != h) {
    if (font_) DeleteObject(font_);
    font_ = CardFont(h);
    fontForHeight_ = h;
  }
  const bool newStill = still_.width() != w || still_.height() != h || name != name_;
  if (newStill) {
    still_.Resize(w, h);
    DrawStill(still_, font_, name);
    name_ = name;
  }
  // A new still has painted its band over the clock, so the clock is redrawn even if its text is
  // unchanged.
  if (newStill || clock != clock_) {
    DrawClock(still_, font_, clock);
    clock_ = clock;
  }
  std::memcpy(out.data(), still_.data(), std::size_t(w) * h * sizeof(gfx::Pixel));
  DrawMovingBar(out, ms);
}

void FillTone(std::int16_t* out, int frames, int channels, int rate, double hz, std::int64_t first) {
  for (int i = 0; i < frames; ++i) {
    // Time comes from the absolute sample index, so consecutive blocks join without a phase jump
    // if the caller advances first by frames.
    const double t = double(first + i) / rate;
    const auto v = std::int16_t(8000 * std::sin(2 * M_PI * hz * t));
    for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
  }
}

}  // namespace media
