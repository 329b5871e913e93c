// The decoder against JPEG files written by libjpeg itself: baseline, progressive and
// greyscale, each at 24 and 8 bits.
#include "outside/DecJpeg/dec_jpeg_file.h"
#include "outside/DecJpeg/tests/jpeg_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using decjpeg::testing::Kind;

// Uses the fixed 64 x 48 size that the sizes and sample points below rely on, and returns the path
// so the call can stand in an expression.
std::string WriteJpeg(const std::string& path, Kind kind) {
  decjpeg::testing::WriteJpeg(path, 64, 48, kind);
  return path;
}

struct Pixel {
  int r, g, b;
};

// Pixel (x, y) from the top of a packed DIB.
Pixel At(const unsigned char* dib, int x, int y) {
  int width = 0, height = 0, bits = 0;
  std::memcpy(&width, dib + 4, 4);
  std::memcpy(&height, dib + 8, 4);
  bits = dib[14];
  // The same padding as the decoder's: 25 pixels at 24 bits are 75 bytes, rounded up to 76.
  const int stride = (width * bits / 8 + 3) & ~3;
  const unsigned char* palette = dib + 40;
  // The palette takes 256 * 4 = 1024 bytes at 8 bits even when fewer colours are in use.
  const unsigned char* rows = dib + 40 + (bits == 8 ? 1024 : 0);
  // Rows are stored bottom-up, so y = 4 of a picture 48 high is stored row 43.
  const unsigned char* p = rows + std::size_t(stride) * std::size_t(height - 1 - y);
  if (bits == 24) return {p[x * 3 + 2], p[x * 3 + 1], p[x * 3]};
  const unsigned char* e = palette + 4 * p[x];
  return {e[2], e[1], e[0]};
}

// Each test works in a temporary directory named after the process id, so test processes running
// side by side do not overwrite each other's pictures; the directory goes when the test ends.
class DecJpegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("decjpeg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// The samples at (8, 4) and (56, 44) lie well inside the left and right halves, away from the
// colour edge at x = 32, where compression blurs the two sides. The tolerance of 24 per channel
// leaves room for JPEG loss and, at 8 bits, for the reduced palette.
TEST_F(DecJpegTest, BaselineProgressiveAndGreyAtBothDepths) {
  struct Case {
    Kind kind;
    int bits;
    Pixel left, right;
  } const cases[] = {
      {Kind::kBaseline, 24, {230, 20, 20}, {20, 20, 230}},    {Kind::kBaseline, 8, {230, 20, 20}, {20, 20, 230}},
      {Kind::kProgressive, 24, {230, 20, 20}, {20, 20, 230}}, {Kind::kProgressive, 8, {230, 20, 20}, {20, 20, 230}},
      {Kind::kGrey, 24, {40, 40, 40}, {220, 220, 220}},       {Kind::kGrey, 8, {40, 40, 40}, {220, 220, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.kind)) + " at " + std::to_string(c.bits));
    const std::string path = WriteJpeg((dir_ / "p.jpg").string(), c.kind);
    HGLOBAL block = DecJpeg_DecodeFile(path.c_str(), 0, 0, c.bits);
    ASSERT_NE(block, nullptr);
    const auto* dib = static_cast<const unsigned char*>(plat::GlobalLock(block));
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, dib + 4, 4);
    std::memcpy(&height, dib + 8, 4);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);  // positive: rows bottom-up
    EXPECT_EQ(dib[14], c.bits);
    const std::size_t stride = (64 * std::size_t(c.bits) / 8 + 3) & ~std::size_t(3);
    // The block must be exactly header, palette and rows: 40 + 192 * 48 = 9256 bytes at 24 bits,
    // 40 + 1024 + 64 * 48 = 4136 at 8 bits.
    EXPECT_EQ(plat::GlobalSize(block), 40 + (c.bits == 8 ? 1024u : 0u) + stride * 48);
    for (auto [x, y, want] : {std::tuple{8, 4, c.left}, std::tuple{56, 44, c.right}}) {
      const Pixel p = At(dib, x, y);
      EXPECT_NEAR(p.r, want.r, 24) << x << "," << y;
      EXPECT_NEAR(p.g, want.g, 24) << x << "," << y;
      EXPECT_NEAR(p.b, want.b, 24) << x << "," << y;
    }
    if (c.kind == Kind::kGrey && c.bits == 8) {
      // In a grey palette entry i holds the level i, so entry 200 must be 200 in all three
      // channels.
      const unsigned char* e = dib + 40 + 4 * 200;
      EXPECT_TRUE(e[0] == 200 && e[1] == 200 && e[2] == 200);  // the grey ramp
    }
    plat::GlobalUnlock(block);
    // GlobalFree answers null on success, so this also checks that the caller really owns a block
    // that can be freed.
    EXPECT_EQ(plat::GlobalFree(block), nullptr);
  }
}

// Asked for the box it is shown in, a larger picture comes back shrunk by halves, never
// below its fit in the box; a picture that fits, or no box, gives its own size.
TEST_F(DecJpegTest, APictureForASmallBoxIsDecodedShrunkButNeverBelowItsFit) {
  // Either side may decide the step. For 100 x 1000 the height does: 1000 is below 8 * 192 = 1536
  // but at least 4 * 192 = 768, so a quarter is taken, 25 x 250. For 300 x 200 neither side
  // reaches 2 * 192 = 384, so it stays whole.
  struct Case {
    int width, height, boxWidth, boxHeight, wantWidth, wantHeight;
  } const cases[] = {
      {1600, 1200, 192, 192, 200, 150},  // an eighth: the fit is 192 x 144
      {640, 480, 192, 192, 320, 240},    // a quarter would be 160 x 120, below the fit
      {100, 1000, 192, 192, 25, 250},    // tall: the fit is 19 x 192
      {300, 200, 192, 192, 300, 200},    // half would be below the fit
      {1600, 1200, 0, 0, 1600, 1200},    // no box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.boxWidth));
    const std::string path = (dir_ / "p.jpg").string();
    decjpeg::testing::WriteJpeg(path, c.width, c.height);
    HGLOBAL block = DecJpeg_DecodeFile(path.c_str(), c.boxWidth, c.boxHeight, 24);
    ASSERT_NE(block, nullptr);
    const auto* dib = static_cast<const unsigned char*>(plat::GlobalLock(block));
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, dib + 4, 4);
    std::memcpy(&height, dib + 8, 4);
    EXPECT_EQ(width, c.wantWidth);
    EXPECT_EQ(height, c.wantHeight);
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    EXPECT_EQ(plat::GlobalSize(block), 40 + stride * std::size_t(height));
    // Samples an eighth of the width in from each side, clear of the colour edge in the middle at
    // any scale: for width 25 these are columns 3 and 21.
    const Pixel left = At(dib, width / 8, height / 2), right = At(dib, width - 1 - width / 8, height / 2);
    EXPECT_NEAR(left.r, 230, 24);
    EXPECT_NEAR(right.b, 230, 24);
    plat::GlobalUnlock(block);
    EXPECT_EQ(plat::GlobalFree(block), nullptr);
  }
}

TEST_F(DecJpegTest, WhatCannotBeDecodedGivesNothing) {
  const std::string good = WriteJpeg((dir_ / "good.jpg").string(), Kind::kBaseline);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream((dir_ / "text.jpg").string()) << "not a picture";
  // Twenty bytes keep the JPEG's opening marker but no picture data, so this case gets into
  // libjpeg and must come back through its error jump, unlike the empty file, which is turned away
  // before decoding.
  std::ofstream((dir_ / "header.jpg").string(), std::ios::binary) << bytes.substr(0, 20);
  std::ofstream((dir_ / "empty.jpg").string());
  for (const char* name : {"text.jpg", "header.jpg", "empty.jpg", "missing.jpg"})
    EXPECT_EQ(DecJpeg_DecodeFile((dir_ / name).string().c_str(), 0, 0, 24), nullptr) << name;
  // The file itself is good, so only the depth can be the reason for null.
  for (int bits : {0, 1, 4, 16, 32}) EXPECT_EQ(DecJpeg_DecodeFile(good.c_str(), 0, 0, bits), nullptr) << bits;
  EXPECT_EQ(DecJpeg_DecodeFile(nullptr, 0, 0, 24), nullptr);
}

}  // namespace
