// The MAVdec stand-in as the library screen uses it: loaded by name, each ordinal's packed
// DIB of a real file (ImageMagick JPEG, ffmpeg MPEG-2) fitted into the asked size.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/global_memory.h"
#include "platform/gfx/gdi_types.h"
#include "platform/process/library.h"

namespace {

using Thumb = HGLOBAL (*)(const char*, int, int, int);

// Gives a test its own folder, named after the process id so that test processes running side by
// side do not share files, and the library's lookup function. A failed assertion in SetUp keeps
// the test body from running, so the body can rely on both pointers.
class MavdecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("mavdec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    module_ = plat::LoadLibrary("MAVdec.DLL");
    ASSERT_NE(module_, nullptr);
    byOrdinal_ = reinterpret_cast<void* (*)(int)>(plat::GetProcAddress(module_, "MAVdec_GetProcByOrdinal"));
    ASSERT_NE(byOrdinal_, nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The cast must agree with the signature of the library's thumbnail functions, as nothing checks
  // it. A null answer must not be called.
  Thumb Ordinal(int n) { return reinterpret_cast<Thumb>(byOrdinal_(n)); }
  // Width, height and the colour (0xRRGGBB) at the centre of a block's DIB; the block freed.
  static bool Read(HGLOBAL block, int* w, int* h, std::uint32_t* centre) {
    const auto* base = static_cast<const std::uint8_t*>(plat::GlobalLock(block));
    if (!base) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, base, sizeof header);
    *w = header.biWidth, *h = header.biHeight;
    // Rows are padded to a multiple of 4 bytes: width 92 needs 276 and gets no padding, while 91
    // would need 273 and also take 276.
    const std::size_t stride = (std::size_t(*w) * 3 + 3) & ~std::size_t(3);
    // The size must match exactly: a 92 x 46 picture takes 40 + 276 * 46 = 12736 bytes.
    const bool ok = header.biBitCount == 24 && plat::GlobalSize(block) == sizeof header + stride * *h;
    // Rows count from the bottom here, which makes no difference to a picture of one colour. The
    // bytes lie as blue, green, red, so p[2] becomes the top byte of the colour.
    const std::uint8_t* p = base + sizeof header + stride * (*h / 2) + (*w / 2) * 3;
    *centre = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
    return ok;
  }
  std::string dir_;
  HMODULE module_ = nullptr;
  void* (*byOrdinal_)(int) = nullptr;
};

TEST_F(MavdecTest, EachOrdinalFitsARealFileIntoTheAskedSize) {
  const std::string jpg = dir_ + "/wide.jpg", mpg = dir_ + "/clip.mpg";
  ASSERT_EQ(std::system(("convert -size 200x100 xc:'#2050e0' '" + jpg + "'").c_str()), 0);
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i color=c=0xe04020:size=320x240:rate=25 -frames:v 3 "
                         "-c:v mpeg2video -q:v 2 '" + mpg + "'").c_str()),
            0);
  // The tighter side sets the scale: 200 x 100 into 92 x 92 gives 0.46 and so 92 x 46; 320 x 240
  // gives 0.2875 and so 92 x 69.
  struct Case {
    int ordinal;
    std::string path;
    int w, h;
    std::uint32_t colour;
  } const cases[] = {{3, jpg, 92, 46, 0x2050e0}, {2, mpg, 92, 69, 0xe04020}, {1, mpg, 92, 69, 0xe04020}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinal);
    HGLOBAL block = Ordinal(c.ordinal)(c.path.c_str(), 92, 92, 24);
    ASSERT_NE(block, nullptr);
    int w = 0, h = 0;
    std::uint32_t centre = 0;
    ASSERT_TRUE(Read(block, &w, &h, &centre));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // Compared channel by channel with some tolerance, because JPEG and MPEG coding do not keep
    // colours exactly.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int(centre >> shift & 0xFF), int(c.colour >> shift & 0xFF), 12) << std::hex << centre;
  }
  // Never enlarged; nothing for other depths, missing or foreign files, unknown ordinals.
  int w = 0, h = 0;
  std::uint32_t centre = 0;
  ASSERT_TRUE(Read(Ordinal(3)(jpg.c_str(), 400, 400, 24), &w, &h, &centre));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(Ordinal(3)(jpg.c_str(), 92, 92, 8), nullptr);
  EXPECT_EQ(Ordinal(3)((dir_ + "/missing.jpg").c_str(), 92, 92, 24), nullptr);
  // An MPEG file makes the JPEG decoder fail, which has to come back as null and not end the
  // process.
  EXPECT_EQ(Ordinal(3)(mpg.c_str(), 92, 92, 24), nullptr);
  EXPECT_EQ(byOrdinal_(4), nullptr);
}

}  // namespace
