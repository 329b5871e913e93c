/*
 * Checks copying, stretching, blending and DIB decoding by drawing small pictures through the
 * GDI-style calls and comparing the pixels that come out. Surface supplies a DC with its bitmap,
 * and its Picture turns an area into text with # where the given colour stands and a dot
 * elsewhere. Small cases compare with worked-out colours; the larger smooth stretches compare with
 * a reference in doubles or with a second stretch that must agree. The DIB tests share MakeDib,
 * which encodes one picture at several depths and in both row orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/png.h"
#include "platform/gfx/tests/gfx_fixture.h"

namespace {

using gfx::testing::kBlack;
using gfx::testing::kRed;
using gfx::testing::kWhite;
using gfx::testing::Surface;

// The bit patterns are chosen so that the operations give different results. SRCERASE, for
// instance, is source AND NOT destination: 0x0F & 0xAA = 0x0A in red.
TEST(Blit, RasterOperationsCombineSourceAndDestination) {
  struct Case {
    DWORD rop;
    COLORREF expect;
  } cases[] = {
      {SRCCOPY, RGB(0x0F, 0xF0, 0x33)},
      {SRCAND, RGB(0x05, 0x50, 0x11)},
      {SRCPAINT, RGB(0x5F, 0xF5, 0x77)},
      {SRCINVERT, RGB(0x5A, 0xA5, 0x66)},
      {NOTSRCCOPY, RGB(0xF0, 0x0F, 0xCC)},
      {SRCERASE, RGB(0x0A, 0xA0, 0x22)},
      {DSTINVERT, RGB(0xAA, 0xAA, 0xAA)},
      {BLACKNESS, kBlack},
      {WHITENESS, kWhite},
  };
  for (const Case& c : cases) {
    // New surfaces for each case, since a blit changes the destination that the next case would
    // combine with.
    Surface src(1, 1, RGB(0x0F, 0xF0, 0x33)), dst(1, 1, RGB(0x55, 0x55, 0x55));
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop);
    EXPECT_EQ(dst.at(0, 0), c.expect) << std::hex << c.rop;
  }
}

TEST(Blit, CopiesFromTheSourceOffsetAndClipsToBothCanvases) {
  Surface src(3, 3, kWhite), dst(4, 4, kBlack);
  src.Fill({1, 1, 2, 2}, kRed);
  // From (1, 1) the source has 2x2 pixels left, and from (2, 2) so has the destination. Source (1,
  // 1), the red one, must land on (2, 2), and the other three pixels copied are white.
  BitBlt(dst.dc, 2, 2, 5, 5, src.dc, 1, 1, SRCCOPY);  // larger than both
  EXPECT_EQ(dst.Picture(kRed, {0, 0, 4, 4}), "....\n....\n..#.\n....\n");
  EXPECT_EQ(dst.Picture(kWhite, {0, 0, 4, 4}), "....\n....\n...#\n..##\n");
}

TEST(Blit, StretchNearestRepeatsPixels) {
  Surface src(2, 2), dst(4, 4);
  src.Fill({0, 0, 1, 1}, kRed);
  src.Fill({1, 1, 2, 2}, kBlack);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.Picture(kRed, {0, 0, 4, 4}), "##..\n##..\n....\n....\n");
  EXPECT_EQ(dst.Picture(kBlack, {0, 0, 4, 4}), "....\n....\n..##\n..##\n");
  // Reducing picks the pixel under each destination centre.
  Surface small(1, 1);
  // The single destination pixel has its centre at 2 of the 4 source pixels, (2 * 0 + 1) * 4 / 2,
  // so it takes (2, 2), which is black. An average would give a mixed colour.
  StretchBlt(small.dc, 0, 0, 1, 1, dst.dc, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(small.at(0, 0), kBlack);
}

TEST(Blit, HalftoneAveragesWhenReducingAndBlendsWhenEnlarging) {
  Surface src(4, 1);
  src.Fill({0, 0, 1, 1}, kBlack);  // black white white white
  src.Fill({2, 0, 4, 1}, RGB(0, 0, 200));
  Surface half(2, 1);
  SetStretchBltMode(half.dc, HALFTONE);
  StretchBlt(half.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
  // The mean of 0 and 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(half.at(0, 0), RGB(128, 128, 128));
  // This pixel covers exactly source pixels 2 and 3, so no white from pixel 1 may leak in.
  EXPECT_EQ(half.at(1, 0), RGB(0, 0, 200));

  Surface two(2, 1);
  two.Fill({0, 0, 1, 1}, kBlack);
  Surface wide(4, 1);
  SetStretchBltMode(wide.dc, HALFTONE);
  StretchBlt(wide.dc, 0, 0, 4, 1, two.dc, 0, 0, 2, 1, SRCCOPY);
  // Centres at 0.25, 0.75 ... of the source: black, 1/4 white, 3/4 white, white.
  EXPECT_EQ(wide.at(0, 0), kBlack);
  // Destination pixel 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25, giving 63.75, rounded to 64;
  // pixel 2 at 0.75 gives 191.25, rounded to 191. The outer two fall at -0.25 and 1.25 and are
  // clamped to the end pixels.
  EXPECT_EQ(wide.at(1, 0), RGB(64, 64, 64));
  EXPECT_EQ(wide.at(2, 0), RGB(191, 191, 191));
  EXPECT_EQ(wide.at(3, 0), kWhite);
}

// A smooth stretch in two dimensions against a reference in doubles: bilinear between pixel
// centres when enlarging, the covered area's average when reducing, with a source rectangle
// away from the corner and an edge at the source's border.
TEST(Blit, HalftoneStretchesInBothDirectionsLikeTheReference) {
  constexpr int kW = 23, kH = 17;
  Surface src(kW, kH);
  gfx::Canvas* c = gfx::CanvasOf(src.bmp);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      c->row(y)[x] = 0xFF000000u | ((x * 37 + y * 11) % 256) << 16 | (x * y * 7 % 256) << 8 | (255 - x * 9 % 256);
  // Channel 0 is blue, 1 green and 2 red, counted from the low byte of the pixel word.
  auto channel = [&](int x, int y, int ch) { return double((c->at(x, y) >> (8 * ch)) & 0xFF); };
  // One axis' weights: (source index, weight) pairs.
  auto weights = [](int i, int from, int srcLen, int dstLen) {
    std::vector<std::pair<int, double>> w;
    const double scale = double(srcLen) / dstLen;
    if (scale > 1) {
      // The destination pixel covers a to b of the source, and each source pixel counts by its
      // share of that span. For 11 to 7 the scale is 1.571: pixel 0 takes 1 / 1.571 = 0.636 of the
      // first source pixel and 0.364 of the second.
      const double a = i * scale, b = (i + 1) * scale;
      for (int k = int(a); k < b && k < srcLen; ++k)
        w.push_back({from + k, (std::min<double>(b, k + 1) - std::max<double>(a, k)) / scale});
    } else {
      // The clamp makes pixels beyond the outermost centres repeat the edge. For 23 to 61, pixel 2
      // lies at 2.5 * 0.377 - 0.5 = 0.443, so sources 0 and 1 get 0.557 and 0.443.
      const double p = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(srcLen - 1));
      const int k = int(p);
      w.push_back({from + k, 1 - (p - k)});
      // At the far edge p is srcLen - 1 and the pixel before already has weight 1, so there is no
      // neighbour to add.
      if (k + 1 < srcLen) w.push_back({from + k + 1, p - k});
    }
    return w;
  };
  // The sizes mix enlarging and reducing separately for each axis: 21x16 to 50x6 grows across and
  // shrinks down, and to 12x131 it does the reverse. Rectangles starting at (2, 1) end at 23 and
  // 17, the source's right and bottom borders.
  struct Case {
    int sx, sy, sw, sh, w, h;
  } const cases[] = {{0, 0, kW, kH, 61, 40}, {3, 5, 11, 9, 7, 4},     {2, 1, 21, 16, 50, 6},
                     {0, 0, kW, kH, 5, 33},  {0, 0, kW, kH, 30, 150}, {2, 1, 21, 16, 12, 131}};
  for (const Case& k : cases) {
    Surface dst(k.w, k.h);
    SetStretchBltMode(dst.dc, HALFTONE);
    StretchBlt(dst.dc, 0, 0, k.w, k.h, src.dc, k.sx, k.sy, k.sw, k.sh, SRCCOPY);
    const gfx::Canvas* out = gfx::CanvasOf(dst.bmp);
    int worst = 0;
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          // The weights of the two axes multiply, so the reference is the full two-dimensional
          // sum, rounded once at the end.
          double want = 0;
          for (auto [sy, wy] : weights(y, k.sy, k.sh, k.h))
            for (auto [sx, wx] : weights(x, k.sx, k.sw, k.w)) want += wy * wx * channel(sx, sy, ch);
          const int got = int((out->at(x, y) >> (8 * ch)) & 0xFF);
          worst = std::max(worst, std::abs(got - int(std::lround(want))));
        }
    // One step of difference is allowed because rounding of weights or of a value close to a half
    // can go the other way.
    EXPECT_LE(worst, 1) << k.sw << "x" << k.sh << " to " << k.w << "x" << k.h;
  }
}

// A stretch taller than the rows done at a time, to a place away from the corner, from a DIB
// (the video window's picture) and from a bitmap alike: the same picture, moved.
TEST(Blit, TallStretchAtAnOffsetIsTheSameStretchMoved) {
  constexpr int kW = 23, kH = 17, kOutW = 40, kOutH = 150, kX = 5, kY = 9;
  Surface src(kW, kH);
  gfx::Canvas* c = gfx::CanvasOf(src.bmp);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c->row(y)[x] = 0xFF000000u | ((x * 37 + y * 11) % 256) << 16 | (x * y * 7 % 256) << 8;
  Surface at0(kOutW, kOutH), fromBitmap(kOutW + 10, kOutH + 20, kBlack), fromDib(kOutW + 10, kOutH + 20, kBlack);
  // All three use the same mode; otherwise the comparison would be between different filters.
  for (Surface* s : {&at0, &fromBitmap, &fromDib}) SetStretchBltMode(s->dc, HALFTONE);
  StretchBlt(at0.dc, 0, 0, kOutW, kOutH, src.dc, 0, 0, kW, kH, SRCCOPY);
  StretchBlt(fromBitmap.dc, kX, kY, kOutW, kOutH, src.dc, 0, 0, kW, kH, SRCCOPY);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kW;
  // A negative height means rows from the top down, the order of the canvas rows. At 32 bits a row
  // needs no padding, so the canvas memory can be passed as the DIB's bits directly.
  bmi.bmiHeader.biHeight = -kH;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  StretchDIBits(fromDib.dc, kX, kY, kOutW, kOutH, 0, 0, kW, kH, c->data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
  for (const Surface* moved : {&fromBitmap, &fromDib}) {
    // Counting the differences gives one failure for the picture instead of up to 6000.
    int differ = 0;
    for (int y = 0; y < kOutH; ++y)
      for (int x = 0; x < kOutW; ++x) differ += moved->at(x + kX, y + kY) != at0.at(x, y);
    EXPECT_EQ(differ, 0);
    // One pixel left of the stretch and one just below it must keep the black fill, which shows
    // that the offset picture does not spill over.
    EXPECT_EQ(moved->at(kX - 1, kY), kBlack);
    EXPECT_EQ(moved->at(kX, kY + kOutH), kBlack);
  }
}

// A stretch drawn under a clip (a window repainting part of its picture) is the whole
// stretch inside the clip, pixel for pixel, and leaves the rest alone: enlarging and reducing,
// clips at the edges, inside, in two pieces and across the stretch's own border.
TEST(Blit, StretchUnderAClipIsTheWholeStretchThere) {
  constexpr int kW = 29, kH = 21, kX = 3, kY = 4;
  Surface src(kW, kH);
  gfx::Canvas* c = gfx::CanvasOf(src.bmp);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      c->row(y)[x] = 0xFF000000u | ((x * 53 + y * 7) % 256) << 16 | (x * y * 13 % 256) << 8 | (y * 29 % 256);
  // The 120x90 stretch covers x 3 to 123 and y 4 to 94. So a clip down to y 97 crosses its lower
  // border, one from (0, 0) starts outside it, and one at (200, 200) misses the surface, where
  // nothing may be drawn.
  struct Case {
    int w, h;
    std::vector<RECT> clip;  // in the DC's coordinates
  } const cases[] = {
      {120, 90, {{kX, kY, kX + 120, kY + 90}}},
      {120, 90, {{40, 30, 61, 97}}},
      {120, 90, {{0, 0, 20, 20}, {100, 70, 140, 100}}},
      {97, 130, {{kX + 1, kY + 64, kX + 96, kY + 66}}},
      {97, 130, {{50, 0, 51, 200}}},
      {13, 9, {{kX + 2, kY + 1, kX + 9, kY + 8}}},
      {120, 90, {{200, 200, 210, 210}}},
  };
  for (const Case& k : cases) {
    Surface whole(k.w + 2 * kX, k.h + 2 * kY, kBlack), part(k.w + 2 * kX, k.h + 2 * kY, kBlack);
    SetStretchBltMode(whole.dc, HALFTONE);
    SetStretchBltMode(part.dc, HALFTONE);
    StretchBlt(whole.dc, kX, kY, k.w, k.h, src.dc, 0, 0, kW, kH, SRCCOPY);
    // Starts empty so that each piece can be joined to it by RGN_OR. It is also needed for
    // PtInRegion below, so it is deleted only after the comparison.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : k.clip) {
      HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      CombineRgn(clip, clip, piece, RGN_OR);
      DeleteObject(piece);
    }
    SelectClipRgn(part.dc, clip);
    StretchBlt(part.dc, kX, kY, k.w, k.h, src.dc, 0, 0, kW, kH, SRCCOPY);
    SelectClipRgn(part.dc, nullptr);
    // Inside the clip the pixel must equal the unclipped stretch, outside it must still be black.
    // Where the clip reaches past the stretch both surfaces are black, so the same test holds
    // there.
    int wrong = 0;
    for (int y = 0; y < k.h + 2 * kY; ++y)
      for (int x = 0; x < k.w + 2 * kX; ++x)
        wrong += part.at(x, y) != (PtInRegion(clip, x, y) ? whole.at(x, y) : kBlack);
    EXPECT_EQ(wrong, 0) << k.w << "x" << k.h << ", clip " << k.clip.front().left << "," << k.clip.front().top;
    DeleteObject(clip);
  }
}

TEST(Blit, TransparentBltLeavesTheKeyColourOut) {
  Surface src(3, 1, RGB(255, 0, 255)), dst(3, 1, kWhite);
  src.Fill({1, 0, 2, 1}, kRed);
  // Pixels 0 and 2 have the key colour and are skipped, so the white destination shows through;
  // only the red middle pixel is copied.
  TransparentBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, RGB(255, 0, 255));
  EXPECT_EQ(dst.Picture(kWhite, {0, 0, 3, 1}), "#.#\n");
  EXPECT_EQ(dst.at(1, 0), kRed);
}

TEST(Blit, AlphaBlendWithConstantAndPerPixelAlpha) {
  Surface src(2, 1, RGB(200, 0, 0)), dst(2, 1, RGB(0, 0, 100));
  AlphaBlend(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
  // Red is 200 * 128 / 255, about 100.4, and blue 100 * 127 / 255, about 49.8. Without
  // AC_SRC_ALPHA only the constant 128 counts.
  EXPECT_EQ(dst.at(0, 0), RGB(100, 0, 50));
  // Premultiplied source: pixel 0 half covered, pixel 1 transparent.
  gfx::Canvas* c = gfx::CanvasOf(src.bmp);
  c->row(0)[0] = 0x80400000u;  // alpha 128, red 64 (premultiplied)
  c->row(0)[1] = 0x00000000u;
  Surface dst2(2, 1, RGB(0, 0, 100));
  AlphaBlend(dst2.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  // A premultiplied red of 64 is added as it stands; multiplying it by alpha again would give 32.
  // The destination's blue keeps 127 / 255 of 100, about 50.
  EXPECT_EQ(dst2.at(0, 0), RGB(64, 0, 50));
  EXPECT_EQ(dst2.at(1, 0), RGB(0, 0, 100));
}

// A 3x2 picture in every DIB format: top row red, green, blue; bottom row white, black, red.
struct Dib {
  std::vector<BYTE> header;  // BITMAPINFOHEADER + colour table
  std::vector<BYTE> bits;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

Dib MakeDib(int bpp, bool topDown) {
  const COLORREF rows[2][3] = {{kRed, RGB(0, 255, 0), RGB(0, 0, 255)}, {kWhite, kBlack, kRed}};
  const COLORREF palette[] = {kBlack, kRed, RGB(0, 255, 0), RGB(0, 0, 255), kWhite};
  // A colour's place in the palette is its pixel value in the 4-bit and 8-bit pictures.
  auto index = [&](COLORREF c) {
    for (int i = 0; i < 5; ++i)
      if (palette[i] == c) return i;
    return 0;
  };
  Dib d;
  BITMAPINFOHEADER h;
  h.biWidth = 3;
  // The sign of the height carries the row order: negative is top down.
  h.biHeight = topDown ? -2 : 2;
  h.biBitCount = WORD(bpp);
  // One bit can address two colours, so only black and red go in; 4 and 8 bits get all five, and
  // 24 and 32 bits hold colours directly and need no table.
  int entries = bpp <= 8 ? (bpp == 1 ? 2 : 5) : 0;
  h.biClrUsed = DWORD(entries);
  d.header.resize(sizeof h + 4 * entries);
  std::memcpy(d.header.data(), &h, sizeof h);
  for (int i = 0; i < entries; ++i) {
    BYTE* q = d.header.data() + sizeof h + 4 * i;
    // Table entries are stored blue, green, red; the fourth byte stays zero from the resize.
    q[0] = GetBValue(palette[i]), q[1] = GetGValue(palette[i]), q[2] = GetRValue(palette[i]);
  }
  // Rows are padded to whole 32-bit words: at 24 bits, 72 bits make 3 words, so 9 bytes of pixels
  // take a row of 12.
  std::size_t stride = ((3 * bpp + 31) / 32) * 4;
  d.bits.assign(stride * 2, 0);
  for (int y = 0; y < 2; ++y) {
    // For bottom-up order the top picture row goes last in memory: y 0 is written at row 1.
    BYTE* row = d.bits.data() + stride * (topDown ? y : 1 - y);
    for (int x = 0; x < 3; ++x) {
      COLORREF c = rows[y][x];
      // A 1-bit DIB holds only black and red.
      if (bpp == 1) row[0] |= BYTE((c == kRed ? 1 : 0) << (7 - x));
      // Two pixels share a byte, the left one in the high half: x 0 and 1 fill byte 0, x 2 the
      // high half of byte 1. The OR needs the bits zeroed beforehand.
      if (bpp == 4) row[x / 2] |= BYTE(index(c) << (x % 2 ? 0 : 4));
      if (bpp == 8) row[x] = BYTE(index(c));
      if (bpp >= 24) {
        BYTE* q = row + x * (bpp / 8);
        q[0] = GetBValue(c), q[1] = GetGValue(c), q[2] = GetRValue(c);
      }
    }
  }
  return d;
}

TEST(Dib, EveryDepthAndRowOrderDrawsTheSamePicture) {
  for (int bpp : {1, 4, 8, 24, 32})
    for (bool topDown : {false, true}) {
      Dib d = MakeDib(bpp, topDown);
      // The fill is a colour the picture does not contain, so a pixel left undrawn is noticed.
      Surface s(3, 2, RGB(1, 2, 3));
      ASSERT_EQ(SetDIBitsToDevice(s.dc, 0, 0, 3, 2, 0, 0, 0, 2, d.bits.data(), d.info(), DIB_RGB_COLORS), 2) << bpp;
      std::string where = std::to_string(bpp) + (topDown ? " top-down" : " bottom-up");
      EXPECT_EQ(s.Picture(kRed, {0, 0, 3, 2}), bpp == 1 ? "#..\n..#\n" : "#..\n..#\n") << where;
      // At 1 bit, green, blue and white were all stored as 0, which is black, so these colours can
      // be checked only at the other depths. Pixel (1, 1) is black in each of them.
      if (bpp != 1) {
        EXPECT_EQ(s.at(1, 0), RGB(0, 255, 0)) << where;
        EXPECT_EQ(s.at(2, 0), RGB(0, 0, 255)) << where;
        EXPECT_EQ(s.at(0, 1), kWhite) << where;
      }
      EXPECT_EQ(s.at(1, 1), kBlack) << where;
    }
}

// A decode does not clear the canvas first: over another picture, of the same size or
// smaller, it is word for word the decode into a fresh canvas.
TEST(Dib, ADecodeOverAnotherPictureLeavesNothingOfIt) {
  for (int bpp : {1, 4, 8, 24, 32})
    for (bool topDown : {false, true}) {
      const std::string where = std::to_string(bpp) + (topDown ? " top-down" : " bottom-up");
      const Dib d = MakeDib(bpp, topDown);
      gfx::DibFormat fmt;
      ASSERT_TRUE(gfx::ReadDibFormat(d.info(), fmt)) << where;
      gfx::Canvas fresh;
      gfx::DecodeDib(fmt, d.bits.data(), fresh);
      // The canvas being reused is in turn the same size, larger and smaller than the 3x2 picture,
      // and must end up 3x2 each time.
      for (const auto& [w, h] : {std::pair{3, 2}, std::pair{8, 8}, std::pair{1, 1}}) {
        gfx::Canvas reused(w, h, 0x5A3C7E12u);
        gfx::DecodeDib(fmt, d.bits.data(), reused);
        ASSERT_EQ(reused.width(), 3) << where;
        ASSERT_EQ(reused.height(), 2) << where;
        // Six words are the whole 3x2 picture. Comparing whole words includes the top byte, which
        // a colour comparison would miss.
        EXPECT_TRUE(std::equal(fresh.data(), fresh.data() + 6, reused.data())) << where << " over " << w << "x" << h;
      }
    }
}

TEST(Dib, StretchAndSourceRectangleCountFromTheBottomForBottomUp) {
  Dib d = MakeDib(24, false);
  Surface s(2, 2);
  // Source y 0 of a bottom-up DIB is its bottom row: white, black, red.
  StretchDIBits(s.dc, 0, 0, 2, 2, 2, 0, 1, 1, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
  // The one source pixel is x 2 of the bottom row, red, and it fills all four destination pixels.
  // Counting y from the top would pick blue.
  EXPECT_EQ(s.Picture(kRed, {0, 0, 2, 2}), "##\n##\n");
  Surface t(6, 2);
  StretchDIBits(t.dc, 0, 0, 6, 2, 0, 0, 3, 2, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY);
  // Each source column becomes two: the red at top left covers columns 0 and 1, the red at bottom
  // right columns 4 and 5. The picture stays upright although its rows are stored from the bottom.
  EXPECT_EQ(t.Picture(kRed, {0, 0, 6, 2}), "##....\n....##\n");
}

TEST(Dib, BmpFilesLoadAndBadOnesAreRefused) {
  Dib d = MakeDib(8, false);
  // Holds the place of the file header, which is filled in once the total size and the offset of
  // the bits are known.
  std::string file(sizeof(BITMAPFILEHEADER), '\0');
  file += std::string(d.header.begin(), d.header.end());
  std::size_t off = file.size();
  file += std::string(d.bits.begin(), d.bits.end());
  // 0x4D42 is stored low byte first, giving the letters BM that open a BMP file.
  BITMAPFILEHEADER fh{0x4D42, DWORD(file.size()), 0, 0, DWORD(off)};
  std::memcpy(file.data(), &fh, sizeof fh);
  HBITMAP bmp = gfx::LoadBitmapFromBmp(file);
  ASSERT_NE(bmp, nullptr);
  // Canvas rows count from the top, so (2, 1) is the last pixel of the bottom row, the first row
  // in the file.
  EXPECT_EQ(gfx::ColorFromPixel(gfx::CanvasOf(bmp)->at(2, 1)), kRed);
  DeleteObject(bmp);
  // The missing byte is only the padding of the last stored row, yet the file must be refused.
  EXPECT_EQ(gfx::LoadBitmapFromBmp(file.substr(0, file.size() - 1)), nullptr);  // cut short
  std::string bad = file;
  // The file header takes 14 bytes, and the bit count lies 14 bytes into the header after it. The
  // change is made in a copy, so this is the only thing wrong with the data.
  bad[14 + 14] = 7;  // 7 bits per pixel
  EXPECT_EQ(gfx::LoadBitmapFromBmp(bad), nullptr);
}

// Reference image: a fill, a blit and a nearest stretch composed on 16x8; exact pixels.
TEST(Blit, ComposedSceneMatchesTheReferenceImage) {
  Surface s(16, 8, RGB(0, 0, 128));
  s.Fill({1, 1, 7, 7}, RGB(255, 255, 0));
  Surface tile(2, 2, kWhite);
  tile.Fill({0, 0, 1, 1}, kRed);
  tile.Fill({1, 1, 2, 2}, RGB(0, 160, 0));
  BitBlt(s.dc, 2, 2, 2, 2, tile.dc, 0, 0, SRCCOPY);
  // The 2x2 tile becomes four 4x4 blocks filling the right half: red at top left, green at bottom
  // right, white in the other two.
  StretchBlt(s.dc, 8, 0, 8, 8, tile.dc, 0, 0, 2, 2, SRCCOPY);
  gfx::Canvas ref;
  ASSERT_TRUE(gfx::ReadPng(std::string(TARVO_SOURCE_DIR) + "/platform/gfx/tests/data/scene.png", ref));
  const gfx::Canvas& got = *gfx::CanvasOf(s.bmp);
  ASSERT_EQ(ref.width(), got.width());
  // The mask leaves out the top byte, so only the colours are compared. ASSERT stops at the first
  // wrong pixel and reports its place.
  for (int y = 0; y < ref.height(); ++y)
    for (int x = 0; x < ref.width(); ++x) ASSERT_EQ(ref.at(x, y) & 0xFFFFFF, got.at(x, y) & 0xFFFFFF) << x << "," << y;
}

}  // namespace
