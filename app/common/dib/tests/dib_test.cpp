/*
 * Checks CDib against bitmap files and their expected pixels: loading, refusing bad headers, the
 * Res override, drawing and the archive form. Most cases take a fixture without its file header,
 * patch header fields at fixed byte offsets where needed, and load it through LoadPacked; pictures
 * are compared by drawing into a white canvas with Drawn. The fixture bitmap is 37 by 23 pixels,
 * which the numbers in the cases rest on.
 */
#include "app/common/dib/dib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/win_error.h"
#include "platform/framework/wnd.h"
#include "platform/gfx/dc.h"
#include "platform/resources/resources.h"
#include "platform/resources/tests/bmp_fixture.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using plat::res::testing::BmpFixture;
using plat::res::testing::FirstDifference;
using plat::res::testing::ReadPpm;

// A bitmap file without its 14-byte file header: the packed DIB.
std::string Packed(const std::string& fixture) {
  return plat::testing::ReadFile(BmpFixture(fixture + ".bmp")).substr(14);
}

BOOL LoadPacked(CDib& dib, const std::string& packed) {
  // An exact-size copy: a read past the block is a read past the allocation.
  std::vector<BYTE> block(packed.begin(), packed.end());
  return dib.LoadFromPackedDib(reinterpret_cast<const BITMAPINFOHEADER*>(block.data()), UINT(block.size()));
}

// Draws the bitmap into a canvas of `w` x `h` (white) through `rect`.
gfx::Canvas Drawn(CDib& dib, int w, int h, RECT rect) {
  CBitmap bmp;
  bmp.Attach(CreateBitmap(w, h));
  // White shows which pixels the drawing left alone.
  gfx::CanvasOf(bmp)->Fill(RECT{0, 0, w, h}, 0xFFFFFFFF);
  {
    // The inner scope ends the selection guard and the DC before the canvas is copied out.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard use(dc, bmp);
    EXPECT_TRUE(dib.Draw(dc, rect));
  }
  return *gfx::CanvasOf(bmp);
}

class DibTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    // Skipping here keeps the test body from running, while TearDown still runs.
    if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  }
  void TearDown() override {
    // A test may have registered a table that lives on its own stack, so the pointer must not
    // outlast the test.
    plat::res::SetProgramResources(nullptr);
    MachineRootTest::TearDown();
  }
};

TEST_F(DibTest, ImageMagickFilesWithInfoHeadersDrawPixelForPixel) {
  for (const char* name : {"rgb24", "pal8", "rle8", "pal4", "pal1"}) {
    SCOPED_TRACE(name);
    CDib dib;
    ASSERT_TRUE(LoadPacked(dib, Packed(name)));
    EXPECT_EQ(dib.GetSize(), (SIZE{37, 23}));
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.GetData(), sizeof h);
    EXPECT_EQ(h.biCompression, BI_RGB);  // RLE8 is held expanded
    gfx::Canvas want;
    ASSERT_TRUE(ReadPpm(BmpFixture(std::string(name) + ".ppm"), want));
    // An all-zero rectangle has no size, so this goes through the natural-size path; -1 means no
    // pixel differs.
    EXPECT_EQ(FirstDifference(Drawn(dib, 37, 23, RECT{}), want), -1);
    // A rectangle of the bitmap's own size stretches one to one.
    EXPECT_EQ(FirstDifference(Drawn(dib, 37, 23, RECT{0, 0, 37, 23}), want), -1);
  }
}

TEST_F(DibTest, PackedDibsAreCheckedAgainstTheirHeaderAndSize) {
  const std::string rgb = Packed("rgb24");
  // Overwrites four header bytes in a copy, so `rgb` stays intact for the next case. Offset 4 is
  // the width, 8 the height, 12 the planes and bit count together, and 16 the compression;
  // 0x00100001 at 12 is therefore 1 plane and 16 bits.
  auto with = [&](std::size_t at, DWORD v, std::string base) {
    std::memcpy(&base[at], &v, 4);
    return base;
  };
  struct Case {
    const char* what;
    std::string dib;
    LONG error;
  };
  // The two size cases at the end fail at different checks. RLE8 at 60000 by 60000 has its whole
  // colour table, so it passes the length checks and is refused for its 3,600,000,000 pixel bytes.
  // The 24-bit one has a stride of 3 * 2^30 and 2^30 rows, 3 * 2^60 bytes, which would be 0 in 32
  // bits and leave a total of 40; in 64 bits it is simply longer than the data.
  const Case cases[] = {
      {"no more than the header", rgb.substr(0, 40), ERROR_INVALID_PARAMETER},
      {"a 124-byte header", Packed("v5rgb24"), ERROR_INVALID_DATA},
      {"a core header", Packed("core24") + std::string(64, '\0'), ERROR_INVALID_DATA},
      {"top-down", with(8, DWORD(-23), rgb), ERROR_INVALID_DATA},
      {"no width", with(4, 0, rgb), ERROR_INVALID_DATA},
      {"RLE4", with(16, 2, rgb), ERROR_INVALID_DATA},
      {"16 bits", with(12, 0x00100001, rgb), ERROR_INVALID_DATA},
      {"last row cut", rgb.substr(0, rgb.size() - 1), ERROR_INVALID_DATA},
      {"RLE8 colour table cut", Packed("rle8").substr(0, 40 + 100), ERROR_INVALID_DATA},
      {"RLE8 too large to hold", with(4, 60000, with(8, 60000, Packed("rle8"))), ERROR_NOT_ENOUGH_MEMORY},
      {"wrapping 32-bit size", with(4, 0x40000000, with(8, 0x40000000, rgb)), ERROR_INVALID_DATA},
  };
  for (const Case& c : cases) {
    CDib dib;
    EXPECT_FALSE(LoadPacked(dib, c.dib)) << c.what;
    EXPECT_EQ(dib.GetLastError(), c.error) << c.what;
    EXPECT_EQ(dib.GetDataSize(), 0u) << c.what;
    EXPECT_EQ(dib.GetSize(), (SIZE{0, 0})) << c.what;
  }
  CDib dib;
  EXPECT_FALSE(dib.LoadFromPackedDib(nullptr, 100));
  EXPECT_EQ(dib.GetLastError(), ERROR_INVALID_PARAMETER);
}

// Offset 32 is biClrUsed. Were the 200 entries counted, the bitmap would need 800 bytes more than
// it has and the load would fail.
TEST_F(DibTest, TwentyFourBitsHaveNoColourTableWhateverClrUsedSays) {
  std::string rgb = Packed("rgb24");
  DWORD used = 200;
  std::memcpy(&rgb[32], &used, 4);
  CDib dib;
  ASSERT_TRUE(LoadPacked(dib, rgb));
  EXPECT_EQ(dib.GetDataSize(), rgb.size());
  gfx::Canvas want;
  ASSERT_TRUE(ReadPpm(BmpFixture("rgb24.ppm"), want));
  EXPECT_EQ(FirstDifference(Drawn(dib, 37, 23, RECT{}), want), -1);
}

// The compression still says RLE8 but the bit count, at offset 14, says 4, so the stream is not
// expanded and the zeroed pixels remain.
TEST_F(DibTest, Rle8WithAnotherBitCountLoadsBlank) {
  std::string rle = Packed("rle8");
  WORD bits = 4;
  std::memcpy(&rle[14], &bits, 2);
  // Without this, 4 bits would mean a table of 16 entries instead of 256.
  DWORD used = 256;  // the table stays where the stream expects it
  std::memcpy(&rle[32], &used, 4);
  CDib dib;
  ASSERT_TRUE(LoadPacked(dib, rle));
  const std::size_t pixels = 40 + 256 * 4;
  // 37 pixels of 4 bits are 148 bits, padded to 20 bytes a row, for 23 rows.
  ASSERT_EQ(dib.GetDataSize(), pixels + 20 * 23);
  for (std::size_t i = pixels; i < dib.GetDataSize(); ++i) ASSERT_EQ(dib.GetData()[i], 0) << i;
}

TEST_F(DibTest, GlobalBlocksAreBoundedByTheirSize) {
  const std::string rle = Packed("rle8");
  HGLOBAL block = plat::GlobalAlloc(GMEM_MOVEABLE, rle.size());
  std::memcpy(plat::GlobalLock(block), rle.data(), rle.size());
  plat::GlobalUnlock(block);
  CDib dib;
  EXPECT_TRUE(dib.LoadFromGlobal(block));
  EXPECT_EQ(dib.GetSize(), (SIZE{37, 23}));
  plat::GlobalFree(block);

  int notABlock = 0;
  // `dib` still holds the bitmap loaded above, so the size of 0 below shows that a failed load
  // drops the old content.
  EXPECT_FALSE(dib.LoadFromGlobal(&notABlock));
  EXPECT_EQ(dib.GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(dib.GetDataSize(), 0u);
}

TEST_F(DibTest, ResFileOverridesTheResourceAndFallsBackWhenItDoesNotLoad) {
  const std::string pal4 = Packed("pal4");
  const plat::res::BitmapEntry bitmaps[] = {{"PLAY_BTN_U", 0, reinterpret_cast<const BYTE*>(pal4.data()), pal4.size()}};
  const plat::res::Table program{"test", bitmaps, 1, nullptr, 0};
  plat::res::SetProgramResources(&program);
  const std::string folder = path("program");
  // The bit count tells which source won: 4 is the resource, 8 or 24 the file, and 0 means that
  // neither loaded.
  auto bitCountAfterLoad = [&](const char* name) {
    CDib dib;
    if (!dib.LoadByName(name, folder)) return 0;
    return int(reinterpret_cast<const BITMAPINFOHEADER*>(dib.GetData())->biBitCount);
  };
  EXPECT_EQ(bitCountAfterLoad("PLAY_BTN_U"), 4);  // no file: the resource
  // Files made by common tools carry newer headers; they override as any other.
  for (const char* fixture : {"v5rgb24", "core24", "rgb24", "rle8"}) {
    plat::testing::WriteFile(folder + "/Res/PLAY_BTN_U.bmp",
                             plat::testing::ReadFile(BmpFixture(std::string(fixture) + ".bmp")));
    EXPECT_EQ(bitCountAfterLoad("PLAY_BTN_U"), std::string(fixture) == "rle8" ? 8 : 24) << fixture;
  }
  const std::string whole = plat::testing::ReadFile(BmpFixture("rgb24.bmp"));
  // One file has lost the end of its pixels, the other is shorter than the 14-byte file header;
  // both must give way to the resource.
  for (const std::string& damaged : {whole.substr(0, whole.size() - 3), whole.substr(0, 10)}) {
    plat::testing::WriteFile(folder + "/Res/PLAY_BTN_U.bmp", damaged);
    EXPECT_EQ(bitCountAfterLoad("PLAY_BTN_U"), 4);
  }
  // Writing a file below it turns STOP_BTN_U.bmp into a folder. The table has no bitmap of that
  // name either, so there is nothing to fall back to.
  plat::testing::WriteFile(folder + "/Res/STOP_BTN_U.bmp/x", "a folder of that name");
  CDib dib;
  EXPECT_FALSE(dib.LoadByName("STOP_BTN_U", folder));
  EXPECT_EQ(dib.GetDataSize(), 0u);
}

// Draw reports the missing bitmap through the same last error as the loaders.
TEST_F(DibTest, DrawWithoutDataFails) {
  CDib dib;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  EXPECT_FALSE(dib.Draw(dc, RECT{0, 0, 5, 5}));
  EXPECT_EQ(dib.GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(DibTest, DrawStretchesToANormalisedRectangle) {
  CDib dib;
  ASSERT_TRUE(LoadPacked(dib, Packed("pal1")));
  gfx::Canvas want;
  ASSERT_TRUE(ReadPpm(BmpFixture("pal1.ppm"), want));
  // The rectangle is normalised to 74 by 46, exactly twice the bitmap each way, so canvas pixel
  // (x, y) must show source pixel (x / 2, y / 2).
  gfx::Canvas c = Drawn(dib, 80, 50, RECT{74, 46, 0, 0});  // given right-to-left, bottom-up
  for (int y = 0; y < 46; y += 5)
    for (int x = 0; x < 74; x += 7) ASSERT_EQ(c.at(x, y), want.at(x / 2, y / 2) | 0xFF000000u);
  // Just outside the rectangle, so still the white of the canvas.
  EXPECT_EQ(c.at(76, 48), 0xFFFFFFFFu);
}

TEST_F(DibTest, ArchiveRoundTrip) {
  CDib dib;
  ASSERT_TRUE(LoadPacked(dib, Packed("pal4")));
  std::string archive;
  dib.Store(archive);
  // The 16 bytes are four 32-bit fields: width, height and byte count before the bitmap, the last
  // error after it.
  ASSERT_EQ(archive.size(), 16 + dib.GetDataSize());
  // 0x25 is 37 and 0x17 is 23, low byte first. The length is given because the text contains zero
  // bytes.
  EXPECT_EQ(archive.substr(0, 8), std::string("\x25\0\0\0\x17\0\0\0", 8));

  std::string_view in = archive;
  CDib back;
  ASSERT_TRUE(back.Load(in));
  EXPECT_TRUE(in.empty());
  EXPECT_EQ(back.GetSize(), dib.GetSize());
  ASSERT_EQ(back.GetDataSize(), dib.GetDataSize());
  EXPECT_EQ(std::memcmp(back.GetData(), dib.GetData(), dib.GetDataSize()), 0);

  // Cut short, or bytes that do not hold the stated bitmap: refused, nothing taken.
  std::string wrongWidth = archive;
  // The stated width becomes 48 while the header inside the stored bytes still says 37. The other
  // bad archive lacks one byte of its last field.
  wrongWidth[0] = 0x30;
  for (std::string bad : {archive.substr(0, archive.size() - 1), wrongWidth}) {
    std::string_view badIn = bad;
    EXPECT_FALSE(back.Load(badIn));
    // An unchanged size shows that a refused archive is not partly consumed.
    EXPECT_EQ(badIn.size(), bad.size());
  }
}

}  // namespace
