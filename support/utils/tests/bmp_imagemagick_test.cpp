// BMP files checked against an independent reader and writer: ImageMagick makes the
// pictures this library reads, and reads back the pictures it writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "include/sorvexutil.h"
#include "platform/base/win_error.h"
#include "platform/testing/machine_root_fixture.h"
#include "support/utils/tests/dib_builder.h"

namespace {

using namespace sorvex::testing;

// Debian's ImageMagick (the plain "convert" on the search path may be another program).
const std::string kMagick = "/usr/bin/";

class BmpImageMagickTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kMagick + "compare")) << "ImageMagick is missing: scripts/install-deps";
    // 5 x 3 pixels, each of its own colour; an odd width so that 24-bit rows are padded.
    std::string ppm = "P3\n5 3\n255\n";
    for (int i = 0; i < 15; ++i)
      ppm += std::to_string(i * 17) + " " + std::to_string(255 - i * 13) + " " + std::to_string(i * 7 + 3) + "\n";
    plat::testing::WriteFile(path("source.ppm"), ppm);
  }

  // Runs a command line of fixed words and paths (no spaces in them); output and status.
  static std::pair<std::string, int> Run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {"", -1};
    std::array<char, 256> chunk;
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    return {out, ::pclose(pipe)};
  }

  // ImageMagick writes the source as `format`; the packed DIB of that file.
  Bytes Made(const std::string& options, const std::string& format) {
    const std::string file = path("im-" + format + ".bmp");
    auto [out, status] = Run(kMagick + "convert " + path("source.ppm") + " " + options + " " + format + ":" + file);
    EXPECT_EQ(status, 0) << out;
    const std::string bytes = plat::testing::ReadFile(file);
    EXPECT_GT(bytes.size(), 54u);
    return Bytes(bytes.begin() + 14, bytes.end());
  }

  // Differing pixels between the source and a file, as ImageMagick counts them.
  std::string Differences(const std::string& file) {
    auto [out, status] = Run(kMagick + "compare -metric AE " + path("source.ppm") + " " + file + " null:");
    return status == 0 || status == 256 ? out : "failed: " + out;
  }

  std::string Identify(const std::string& file) {
    return Run(kMagick + "identify -format '%m %w %h %[channels]' " + file).first;
  }
};

TEST_F(BmpImageMagickTest, ConvertedPicturesReadBackPixelForPixel) {
  const Bytes im32 = Made("-alpha set -define bmp3:alpha=true", "BMP3");
  BITMAPINFOHEADER h;
  std::memcpy(&h, im32.data(), sizeof h);
  ASSERT_EQ(h.biBitCount, 32);
  ASSERT_EQ(h.biCompression, BI_RGB);
  const Bytes im32rows(im32.begin() + 40, im32.end());

  struct Case {
    const char* what;
    Bytes dib;
  };
  const Case cases[] = {
      {"ImageMagick 24 bits", Made("", "BMP3")},
      {"ImageMagick 32 bits", im32},
      {"ImageMagick 32 bits, version 5 header with masks", Made("-alpha set", "BMP")},
      {"32 bits, masks after a 40-byte header",
       MakeDib(Header(5, 3, 32, BI_BITFIELDS, 60), Masks(0xFF0000, 0xFF00, 0xFF), im32rows)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes dib = c.dib;
    unsigned char* out = nullptr;
    const UINT size = ConvertBmp32to24(dib.data(), &out);
    ASSERT_EQ(size, 40u + 16 * 3);  // rows of 15 bytes padded to 16
    const std::string file = path("converted.bmp");
    EXPECT_EQ(SaveAsBmpFile(out, size, file.c_str()), DWORD(ERROR_SUCCESS));
    FreeBmp(out);
    EXPECT_EQ(Identify(file), "BMP3 5 3 srgb");
    EXPECT_EQ(Differences(file), "0");
  }
}

// Saved as they are, 32-bit pictures with and without masks read back the same.
TEST_F(BmpImageMagickTest, SavedPicturesReadBackPixelForPixel) {
  const Bytes im32 = Made("-alpha set -define bmp3:alpha=true", "BMP3");
  const Bytes rows(im32.begin() + 40, im32.end());
  struct Case {
    const char* what;
    Bytes dib;
  };
  const Case cases[] = {
      {"32 bits", im32},
      {"32 bits with masks after the header, image size 0",
       MakeDib(Header(5, 3, 32, BI_BITFIELDS, 0), Masks(0xFF0000, 0xFF00, 0xFF), rows)},
      {"24 bits of our own, image size 0",
       [&] {
         Bytes rows24;
         for (int y = 0; y < 3; ++y) {
           for (int x = 0; x < 5; ++x)
             rows24.insert(rows24.end(), rows.begin() + (y * 5 + x) * 4, rows.begin() + (y * 5 + x) * 4 + 3);
           rows24.push_back(0);
         }
         return MakeDib(Header(5, 3, 24), {}, rows24);
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes dib = c.dib;
    const std::string file = path("saved.bmp");
    EXPECT_EQ(SaveAsBmpFile(dib.data(), UINT(dib.size()), file.c_str()), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(Differences(file), "0");
  }
}

}  // namespace
