/*
 * Draws the default sound and mail pictures and turns canvases into bitmap bytes.
 * DefaultPictures() pairs each file name with a canvas, a chip being a coloured gradient with
 * white shapes filled over it. BitmapFile() builds on PackedDib(), adding the file header and a
 * gap before the pixels.
 */
#include "skin/generator/default_pictures.h"

#include <cmath>
#include <cstdint>

#include "platform/gfx/gdi_types.h"
#include "skin/generator/paint.h"

namespace skingen {
namespace {

// A hue (0..1) at a fixed, fairly deep saturation: light enough for a white shape on top,
// dark enough for the white caption the home screen writes over a mail chip.
Color Hue(float h) {
  const float k[3] = {std::fmod(5 + h * 6, 6.f), std::fmod(3 + h * 6, 6.f), std::fmod(1 + h * 6, 6.f)};
  float c[3];
  // Channels run from 0.22 to 0.72. For h = 0, k is 5, 3, 1, which gives red 0.72 and green and
  // blue 0.22.
  for (int i = 0; i < 3; ++i) c[i] = 0.72f - 0.5f * std::fmax(0.f, std::fmin(std::fmin(k[i], 4 - k[i]), 1.f));
  return {c[0], c[1], c[2]};
}

gfx::Canvas Backdrop(Color base) {
  gfx::Canvas c(kDefaultPictureSide, kDefaultPictureSide);
  Painter p(c);
  p.Fill([](float, float) { return true; }, Vertical(base.Lighter(0.35f), base.Darker(0.25f), 0, kDefaultPictureSide));
  return c;
}

// Two beamed quavers, white.
gfx::Canvas AudioChip(int n) {
  // The hues are 0.70, 0.93 and 1.16 for n = 1 to 3; the last wraps round to 0.16 in Hue().
  gfx::Canvas c = Backdrop(Hue(0.47f + 0.23f * float(n)));
  Painter p(c);
  const Color white{1, 1, 1};
  p.Fill(Painter::Ring(33, 62, 9, 0), Solid(white));
  p.Fill(Painter::Ring(61, 56, 9, 0), Solid(white));
  p.Fill(Painter::Polygon({{38, 62}, {42, 62}, {42, 26}, {38, 26}}), Solid(white));
  p.Fill(Painter::Polygon({{66, 56}, {70, 56}, {70, 20}, {66, 20}}), Solid(white));
  p.Fill(Painter::Polygon({{38, 26}, {70, 20}, {70, 29}, {38, 35}}), Solid(white));
  return c;
}

// An envelope outline in the top half; the home screen writes the sender below it.
gfx::Canvas MailChip(int n) {
  gfx::Canvas c = Backdrop(Hue(float(n - 1) / kMailChipCount));
  Painter p(c);
  const Color line = Color{1, 1, 1};
  p.Fill(Painter::Minus(Painter::RoundRect(24, 16, 68, 46, 3), Painter::RoundRect(27, 19, 65, 43, 1)), Solid(line), 0.9f);
  p.Fill(Painter::Polygon({{25, 18}, {46, 34}, {67, 18}, {67, 21}, {46, 37}, {25, 21}}), Solid(line), 0.9f);
  return c;
}

}  // namespace

std::vector<std::pair<std::string, gfx::Canvas>> DefaultPictures() {
  std::vector<std::pair<std::string, gfx::Canvas>> out;
  for (int n = 1; n <= kAudioChipCount; ++n) out.emplace_back("AudioChip" + std::to_string(n) + ".bmp", AudioChip(n));
  for (int n = 1; n <= kMailChipCount; ++n) out.emplace_back("MailChip" + std::to_string(n) + ".bmp", MailChip(n));
  return out;
}

std::string PackedDib(const gfx::Canvas& c) {
  // Rounds a row up to a multiple of four bytes: 92 pixels take 276, 5 pixels take 16.
  const int stride = (c.width() * 3 + 3) & ~3;
  BITMAPINFOHEADER h;
  h.biWidth = c.width();
  h.biHeight = c.height();
  h.biBitCount = 24;
  h.biSizeImage = DWORD(stride * c.height());
  std::string out(reinterpret_cast<const char*>(&h), sizeof h);
  // Starts at the canvas's last row, because a positive biHeight means a bottom-up DIB.
  for (int y = c.height() - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < c.width(); ++x) {
      const gfx::Pixel px = c.at(x, y);
      row[3 * x] = char(px & 0xFF);
      row[3 * x + 1] = char((px >> 8) & 0xFF);
      row[3 * x + 2] = char((px >> 16) & 0xFF);
    }
    out += row;
  }
  return out;
}

std::string BitmapFile(const gfx::Canvas& c) {
  std::string dib = PackedDib(c);
  // The gap lies between header and pixels: 14 + 40 + 4 = 58. It must go in before bfSize is
  // worked out from dib.size(), so that it is counted.
  dib.insert(sizeof(BITMAPINFOHEADER), 4, '\0');  // the pixels at offset 58
  BITMAPFILEHEADER f{};
  f.bfType = 0x4D42;
  f.bfOffBits = DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 4);
  f.bfSize = DWORD(sizeof(BITMAPFILEHEADER) + dib.size());
  return std::string(reinterpret_cast<const char*>(&f), sizeof f) + dib;
}

}  // namespace skingen
