// The first picture of an AVI film, against films ffmpeg writes and ffmpeg's own decode and
// area resize of their first frame; and files that are not Motion JPEG AVIs.
#include "outside/DecJpeg/avi_thumbnail.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class AviThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("decjpeg-avi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static int Run(const std::string& command) { return std::system(command.c_str()); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // An ffmpeg film of `codec` from a test picture that changes every frame.
  std::string Film(const std::string& name, const std::string& size, const std::string& codec) {
    const std::string path = Path(name);
    EXPECT_EQ(Run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=" + size + ":rate=25 -frames:v 5 -c:v " + codec +
                  " '" + path + "'"),
              0);
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(AviThumbnailTest, TheFirstFrameOfMotionJpegFilmsMatchesAnIndependentDecode) {
  struct Case {
    const char* size;
    int width, height;  // the fitted size in 92 x 92
  } const cases[] = {{"368x184", 92, 46}, {"184x276", 61, 92}, {"64x48", 64, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string film = Film("clip.avi", c.size, "mjpeg -q:v 2");
    HGLOBAL block = DecJpeg_AviThumbnail(film.c_str(), 92, 92, 24);
    ASSERT_NE(block, nullptr);
    const auto* dib = static_cast<const unsigned char*>(plat::GlobalLock(block));
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, dib + 4, 4);
    std::memcpy(&height, dib + 8, 4);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    EXPECT_EQ(dib[14], 24);
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    ASSERT_EQ(plat::GlobalSize(block), 40 + stride * std::size_t(height));

    const std::string raw = Path("ref.rgb");
    ASSERT_EQ(Run("ffmpeg -loglevel error -y -i '" + film + "' -frames:v 1 -vf scale=" + std::to_string(width) + ":" +
                  std::to_string(height) + ":flags=area -f rawvideo -pix_fmt rgb24 '" + raw + "'"),
              0);
    const std::string ref = Read(raw);
    ASSERT_EQ(ref.size(), std::size_t(width) * height * 3);
    double sum = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = dib + 40 + stride * std::size_t(height - 1 - y) + x * 3;
        const auto* r = reinterpret_cast<const unsigned char*>(ref.data()) + (std::size_t(y) * width + x) * 3;
        for (int k = 0; k < 3; ++k) sum += std::abs(int(p[2 - k]) - int(r[k]));
      }
    EXPECT_LT(sum / (double(width) * height * 3), 8.0);
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
  }
}

TEST_F(AviThumbnailTest, FilesThatAreNotMotionJpegAvisGiveNothing) {
  const std::string mjpeg = Film("good.avi", "160x120", "mjpeg");
  const std::string whole = Read(mjpeg);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  };
  std::string hugeSize = whole;
  hugeSize[4] = hugeSize[5] = hugeSize[6] = hugeSize[7] = '\xFF';  // the RIFF's size beyond the file
  std::string headless = whole;
  headless[8] = 'W';  // not "AVI "
  const std::string cases[] = {
      Film("mpeg4.avi", "160x120", "mpeg4"),        // another codec
      write("cut.avi", whole.substr(0, 2048)),      // cut before the first frame
      write("text.avi", "RIFF\x04\x00\x00\x00" "AVI "),
      write("headless.avi", headless),
      Path("missing.avi"),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    HGLOBAL block = DecJpeg_AviThumbnail(path.c_str(), 92, 92, 24);
    EXPECT_EQ(block, nullptr);
    if (block) plat::GlobalFree(block);
  }
  // The same film as a whole, and with a RIFF size beyond the file (a film still being
  // written), has its picture; other depths are refused.
  for (const std::string& path : {mjpeg, write("growing.avi", hugeSize)}) {
    HGLOBAL block = DecJpeg_AviThumbnail(path.c_str(), 92, 92, 24);
    EXPECT_NE(block, nullptr) << path;
    if (block) plat::GlobalFree(block);
  }
  EXPECT_EQ(DecJpeg_AviThumbnail(mjpeg.c_str(), 92, 92, 8), nullptr);
}

}  // namespace
