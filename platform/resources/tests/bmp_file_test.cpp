#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/gfx/dc.h"
#include "platform/resources/bmp_file.h"
#include "platform/resources/load_scope.h"
#include "platform/resources/resources.h"
#include "platform/resources/tests/bmp_fixture.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::res {
namespace {

using plat::res::testing::BmpFixture;
using plat::res::testing::FirstDifference;
using plat::res::testing::ReadPpm;

std::string Fixture(const std::string& name) {
  std::string path = BmpFixture(name + ".bmp");
  return path.empty() ? "" : plat::testing::ReadFile(path);
}

void Put32(std::string& s, std::size_t at, DWORD v) { std::memcpy(&s[at], &v, 4); }

// Decodes a file through the plain packed form into a canvas.
bool Decode(const std::string& file, gfx::Canvas& out) {
  auto dib = PackedDibFromBmpFile(file);
  if (!dib) return false;
  DWORD headerSize, compression;
  std::memcpy(&headerSize, dib->data(), 4);
  std::memcpy(&compression, dib->data() + 16, 4);
  EXPECT_EQ(headerSize, 40u);
  EXPECT_EQ(compression, BI_RGB);
  HBITMAP bmp = BitmapFromPackedDib(dib->data(), dib->size());
  if (!bmp) return false;
  out = *gfx::CanvasOf(bmp);
  DeleteObject(bmp);
  return true;
}

class BmpFileTest : public plat::testing::MachineRootTest {};

TEST_F(BmpFileTest, DecodesEveryImageMagickFormatAsImageMagickDoes) {
  if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  for (const std::string& name : plat::res::testing::ReadableFixtures()) {
    SCOPED_TRACE(name);
    gfx::Canvas got, want;
    ASSERT_TRUE(Decode(Fixture(name), got));
    ASSERT_TRUE(ReadPpm(BmpFixture(name + ".ppm"), want));
    EXPECT_EQ(FirstDifference(got, want), -1);
  }
}

TEST_F(BmpFileTest, CutOrInconsistentFilesAreRefused) {
  if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  const std::string good = Fixture("rgb24");
  struct Case {
    const char* what;
    std::string file;
  };
  std::string hugeDims = good;
  Put32(hugeDims, 18, 100000);
  Put32(hugeDims, 22, 100000);
  std::string offsetPastEnd = good;
  Put32(offsetPastEnd, 10, DWORD(good.size() + 1));
  std::string topDown = good;
  Put32(topDown, 22, DWORD(-23));
  std::string tableOverPixels = Fixture("pal8");
  Put32(tableOverPixels, 10, 54 + 100);  // the 256-entry table runs into the pixels
  const Case cases[] = {
      {"empty", ""},
      {"file header only", good.substr(0, 14)},
      {"shorter than its info header", good.substr(0, 30)},
      {"last row cut", good.substr(0, good.size() - 10)},
      {"dimensions over the limit", hugeDims},
      {"pixels past the end", offsetPastEnd},
      {"top-down", topDown},
      {"colour table over the pixels", tableOverPixels},
      {"not a BMP", "PK" + good.substr(2)},
  };
  for (const Case& c : cases) EXPECT_FALSE(PackedDibFromBmpFile(c.file)) << c.what;
}

TEST_F(BmpFileTest, AGapBeforeThePixelsIsSkipped) {
  if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  std::string file = Fixture("rgb24");
  file.insert(54, 16, '\xEE');
  Put32(file, 10, 54 + 16);
  gfx::Canvas got, want;
  ASSERT_TRUE(Decode(file, got));
  ASSERT_TRUE(ReadPpm(BmpFixture("rgb24.ppm"), want));
  EXPECT_EQ(FirstDifference(got, want), -1);
}

// Hand-made RLE8 streams on a 4 x 3 image; rows are listed bottom row first.
TEST_F(BmpFileTest, Rle8Codes) {
  struct Case {
    const char* what;
    std::vector<BYTE> stream;
    std::vector<BYTE> rows;  // 3 rows of 4 bytes
  };
  const Case cases[] = {
      {"runs and end of line", {2, 7, 0, 0, 1, 8, 0, 1}, {7, 7, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}},
      {"delta", {0, 2, 1, 2, 1, 5, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}},
      {"odd absolute run and its padding", {0, 3, 1, 2, 3, 0, 1, 9, 0, 1}, {1, 2, 3, 9, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"run past the right edge", {6, 4, 0, 0, 1, 1}, {4, 4, 4, 4, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"rows above the top, no end code",
       {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 6, 0, 0, 1, 6},
       {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
      {"absolute run cut by the end", {1, 1, 0, 5, 2, 2}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"delta cut by the end", {1, 1, 0, 2, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> rows(12, 0);
    // An exact-size copy, so that a read past the stream is seen by the sanitizer.
    std::vector<BYTE> stream(c.stream);
    ExpandRle8(stream.data(), stream.size(), rows.data(), 4, 4, 3);
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST_F(BmpFileTest, ResFileIsAFileBesideTheModule) {
  if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  const std::string folder = path("module");
  plat::testing::WriteFile(folder + "/Res/PLAY_BTN_U.bmp", Fixture("v5rgb24"));
  plat::testing::WriteFile(folder + "/Res/DAMAGED.bmp", Fixture("rgb24").substr(0, 100));
  plat::testing::WriteFile(folder + "/Res/STOP_BTN_U.bmp/inside", "x");
  EXPECT_TRUE(ReadResFile(folder, "PLAY_BTN_U"));
  EXPECT_FALSE(ReadResFile(folder, "DAMAGED"));
  EXPECT_FALSE(ReadResFile(folder, "STOP_BTN_U"));  // a folder of that name
  EXPECT_FALSE(ReadResFile(folder, "MISSING"));
  EXPECT_FALSE(ReadResFile(folder, MakeIntResource(1)));
}

// A module folder without its "Res" folder is not looked through for every image, yet an
// override folder made later (in any case) is found at once.
TEST_F(BmpFileTest, ResFolderMadeLaterIsFound) {
  if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  const std::string folder = path("later");
  plat::testing::WriteFile(folder + "/module.so", "x");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ReadResFile(folder, "PLAY_BTN_U"));
  plat::testing::WriteFile(folder + "/res/PLAY_BTN_U.bmp", Fixture("v5rgb24"));
  EXPECT_TRUE(ReadResFile(folder, "PLAY_BTN_U"));
  EXPECT_TRUE(ReadResFile(folder, "PLAY_BTN_U"));
}

// A burst of loads looks at the folder once: an override folder made during the burst shows
// after it (while a folder that was there is still read file by file), and a scope on another
// thread keeps nothing for this one.
TEST_F(BmpFileTest, ALoadScopeLooksAtTheFolderOnce) {
  if (BmpFixture("rgb24.bmp").empty()) GTEST_SKIP() << "no ImageMagick fixtures";
  const std::string without = path("burst"), with = path("burst-res");
  plat::testing::WriteFile(without + "/module.so", "x");
  plat::testing::WriteFile(with + "/Res/PLAY_BTN_U.bmp", Fixture("v5rgb24"));
  {
    const ImageLoadScope outer;
    {
      const ImageLoadScope inner;
      EXPECT_FALSE(ReadResFile(without, "PLAY_BTN_U"));
      EXPECT_TRUE(ReadResFile(with, "PLAY_BTN_U"));
    }
    plat::testing::WriteFile(without + "/Res/PLAY_BTN_U.bmp", Fixture("v5rgb24"));
    plat::testing::WriteFile(with + "/Res/STOP_BTN_U.bmp", Fixture("v5rgb24"));
    EXPECT_FALSE(ReadResFile(without, "PLAY_BTN_U"));  // the outer scope still keeps the answer
    EXPECT_TRUE(ReadResFile(with, "STOP_BTN_U"));
    bool otherThread = false;
    std::thread([&] { otherThread = ReadResFile(without, "PLAY_BTN_U").has_value(); }).join();
    EXPECT_TRUE(otherThread);
  }
  EXPECT_TRUE(ReadResFile(without, "PLAY_BTN_U"));
}

}  // namespace
}  // namespace plat::res
