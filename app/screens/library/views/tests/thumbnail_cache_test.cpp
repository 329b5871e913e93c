// The thumbnail cache file and the decoders' stand-in: a file another reader takes for the
// same picture, damaged files refused, the decoder by extension, and real files decoded close
// to what ImageMagick makes of them.
#include "app/screens/library/views/thumbnail_cache.h"
#include "app/screens/library/views/thumbnail_worker.h"
#include "platform/testing/wait_until.h"

#include <gtest/gtest.h>

#include <mutex>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace libview {
namespace {

Thumbnail Gradient() {
  std::vector<std::uint32_t> px(120 * 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) px[y * 120 + x] = 0xFF000000u | (std::uint32_t(x * 2) << 16) | (y * 4) << 8 | 0x40;
  return FitOnWhite(px.data(), 120, 60);
}

TEST(ThumbnailChoice, ExtensionAndDecoder) {
  struct Case {
    const char* path;
    const char* ext;
    Decoder decoder;
  } const cases[] = {
      {"C:\\a\\Pic.JPG", ".jpg", Decoder::kStill},  {"x.jpeg", "jpeg", Decoder::kStill},
      {"film.mpg", ".mpg", Decoder::kMpeg},         {"film.xmpg2", "mpg2", Decoder::kMpeg},
      {"clip.M1V", ".m1v", Decoder::kMpeg},         {"movie.avi", ".avi", Decoder::kAvi},
      {"C:\\rec\\VR_qvn", "_qvn", Decoder::kQvn},   {"song.mp3", ".mp3", Decoder::kNone},
      {"noext", "oext", Decoder::kNone},            {"photo.jpe", ".jpe", Decoder::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThumbnailExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(DecoderFor(ThumbnailExtension(c.path)), c.decoder) << c.path;
  }
  EXPECT_EQ(CacheFilePath("C:\\Work\\video", "ニュース.mpg", 12), "C:\\Work\\video\\ニュース_12.dat");
  EXPECT_EQ(CacheFilePath("C:\\T", "noext", -1), "C:\\T\\noext_-1.dat");
}

TEST(ThumbnailFit, CentredOnWhiteKeepingProportions) {
  const Thumbnail t = Gradient();  // 120 x 60 -> 92 x 46, 23 rows of white above and below
  EXPECT_EQ(t.RgbAt(46, 10), 0xFFFFFFu);
  EXPECT_EQ(t.RgbAt(46, 81), 0xFFFFFFu);
  EXPECT_NE(t.RgbAt(46, 23), 0xFFFFFFu);
  EXPECT_NE(t.RgbAt(46, 68), 0xFFFFFFu);
  EXPECT_EQ(t.RgbAt(0, 46) & 0xFF, 0x40u);
  // A small picture is not enlarged.
  std::vector<std::uint32_t> dot(4 * 4, 0xFF000000u);
  const Thumbnail small = FitOnWhite(dot.data(), 4, 4);
  EXPECT_EQ(small.RgbAt(44, 44), 0u);
  EXPECT_EQ(small.RgbAt(43, 44), 0xFFFFFFu);
}

TEST(ThumbnailFile, DamagedFilesAreRefused) {
  const std::string good = EncodeCacheFile(Gradient());
  ASSERT_EQ(good.size(), 25450u);
  Thumbnail back;
  ASSERT_TRUE(DecodeCacheFile(good, &back));
  EXPECT_EQ(back.bgr, Gradient().bgr);
  struct Damage {
    std::size_t at;
    char value;
  } const damages[] = {{0, 'X'}, {2, 0x10}, {10, 54}, {14, 12}, {18, 91}, {22, 100}, {28, 32}, {30, 1}};
  for (const Damage& d : damages) {
    std::string bad = good;
    bad[d.at] = d.value;
    EXPECT_FALSE(DecodeCacheFile(bad, &back)) << d.at;
  }
  EXPECT_FALSE(DecodeCacheFile(good.substr(0, 14), &back));
  EXPECT_FALSE(DecodeCacheFile(good.substr(0, good.size() - 1), &back));
  EXPECT_FALSE(DecodeCacheFile(good + "x", &back));
}

class ThumbnailFiles : public plat::testing::MachineRootTest {
 protected:
  static int Run(const std::string& command) { return std::system(command.c_str()); }
  std::string Host(const std::string& p) { return plat::fs::ToHostPath(p); }
  // ImageMagick's own 92 x 92 of a file, centred on white, as raw RGB.
  std::string Reference(const std::string& host) {
    const std::string out = Host("C:\\ref.rgb");
    EXPECT_EQ(Run("convert '" + host + "[0]' -resize 92x92 -background white -gravity center -extent 92x92 -depth 8 rgb:'" +
                  out + "'"),
              0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The largest channel difference, averaged over the picture.
  static double MeanDifference(const Thumbnail& t, const std::string& rgb) {
    if (rgb.size() != 92u * 92u * 3u) return 255;
    double sum = 0;
    for (int y = 0; y < 92; ++y)
      for (int x = 0; x < 92; ++x) {
        const std::uint32_t p = t.RgbAt(x, y);
        const auto* r = reinterpret_cast<const unsigned char*>(rgb.data()) + (y * 92 + x) * 3;
        sum += std::abs(int((p >> 16) & 0xFF) - r[0]) + std::abs(int((p >> 8) & 0xFF) - r[1]) +
               std::abs(int(p & 0xFF) - r[2]);
      }
    return sum / (92 * 92 * 3);
  }
};

TEST_F(ThumbnailFiles, RealFilesDecodeCloseToAnIndependentResize) {
  plat::fs::CreateDirectories("C:\\M");
  const std::string jpg = Host("C:\\M\\photo.jpg"), mpg = Host("C:\\M\\clip.mpg"), avi = Host("C:\\M\\film.avi");
  ASSERT_EQ(Run("convert -size 160x120 gradient:red-blue -fill yellow -draw 'circle 80,60 80,20' '" + jpg + "'"), 0);
  ASSERT_EQ(Run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v 5 -c:v mpeg2video "
                "-q:v 2 '" + mpg + "'"),
            0);
  ASSERT_EQ(Run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=240x180:rate=25 -frames:v 5 -c:v mjpeg "
                "-q:v 2 '" + avi + "'"),
            0);
  for (const char* p : {"C:\\M\\photo.jpg", "C:\\M\\clip.mpg", "C:\\M\\film.avi"}) {
    Thumbnail t;
    ASSERT_TRUE(DecodeThumbnail(p, DecoderFor(ThumbnailExtension(p)), &t)) << p;
    const std::string ref = Reference(Host(p));
    EXPECT_LT(MeanDifference(t, ref), 12.0) << p;
    // Written and read back by another reader (offset 58 honoured), the picture is the same.
    ASSERT_TRUE(SaveThumbnailFile("C:\\M\\t.dat", t));
    const std::string png = Host("C:\\M\\t.rgb");
    ASSERT_EQ(Run("convert 'bmp:" + Host("C:\\M\\t.dat") + "' -depth 8 rgb:'" + png + "'"), 0);
    std::ifstream in(png, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_LT(MeanDifference(t, s.str()), 0.01) << p;
    Thumbnail back;
    EXPECT_TRUE(LoadThumbnailFile("C:\\M\\t.dat", &back));
    EXPECT_EQ(back.bgr, t.bgr);
  }
  Thumbnail none;
  EXPECT_FALSE(DecodeThumbnail("C:\\M\\missing.jpg", Decoder::kStill, &none));
  EXPECT_FALSE(DecodeThumbnail("C:\\M\\photo.jpg", Decoder::kNone, &none));
}

// The worker: a damaged cache file is refused and made again; results wait for the window's
// thread, and a dropped category's never arrive.
TEST_F(ThumbnailFiles, TheWorkerRebuildsADamagedCacheAndHandsResultsOver) {
  plat::fs::CreateDirectories("C:\\W\\image");
  ASSERT_EQ(Run("convert -size 120x90 gradient:green-white '" + Host("C:\\W\\a.jpg") + "'"), 0);
  const std::string cache = "C:\\W\\image\\a_7.dat";
  std::string damaged(kThumbFileBytes, '\0');
  damaged[0] = 'B', damaged[1] = 'M', damaged[10] = 14;  // pixels said to start inside the header
  ASSERT_TRUE(plat::fs::WriteFileAtomic(cache, damaged));
  std::mutex m;
  int notices = 0;
  ThumbnailWorker worker([&] {
    std::lock_guard<std::mutex> lock(m);
    ++notices;
  });
  worker.Add({7, "C:\\W\\a.jpg", cache});
  worker.Add({8, "C:\\W\\missing.jpg", ""});
  std::vector<ThumbnailWorker::Result> got;
  ASSERT_TRUE(plat::testing::WaitUntil([&] {
    for (auto& r : worker.Take()) got.push_back(std::move(r));
    return got.size() == 2;
  }));
  EXPECT_FALSE(worker.Busy());
  ASSERT_EQ(got[0].key, 7);
  EXPECT_TRUE(got[0].ok);
  EXPECT_FALSE(got[1].ok);
  Thumbnail back;
  ASSERT_TRUE(LoadThumbnailFile(cache, &back)) << "the cache was written again";
  EXPECT_EQ(back.bgr, got[0].picture.bgr);
  {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_GE(notices, 1);
  }
  // Dropped before they are taken: gone.
  worker.Add({7, "C:\\W\\a.jpg", cache});
  worker.Drop();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !worker.Busy(); }));
  EXPECT_TRUE(worker.Take().empty());
}

// Sounds have no picture of their own: the program's default pictures (as the build draws
// them) are handed out in turn and round again; each is written as the content's cache file;
// a default picture of another layout is refused like a damaged cache file.
TEST_F(ThumbnailFiles, DefaultPicturesGoRoundForFilesNoDecoderReads) {
  plat::fs::CreateDirectories("C:\\P\\DefaultThumbnail");
  plat::fs::CreateDirectories("C:\\S\\sound");
  for (const char* n : {"AudioChip1.bmp", "AudioChip2.bmp"}) {
    const auto bytes = plat::fs::ReadFile(std::string(TARVO_DEFAULT_PICTURES) + "/" + n);
    ASSERT_TRUE(bytes) << n;
    ASSERT_TRUE(plat::fs::WriteFileAtomic(std::string("C:\\P\\DefaultThumbnail\\") + n, *bytes));
  }
  const std::string prefix = "C:\\P\\DefaultThumbnail\\AudioChip";
  Thumbnail first, second;
  ASSERT_TRUE(LoadThumbnailFile(prefix + "1.bmp", &first));
  ASSERT_TRUE(LoadThumbnailFile(prefix + "2.bmp", &second));
  EXPECT_NE(first.bgr, second.bgr);
  int counter = 1;
  const Thumbnail* expected[] = {&first, &second, &first, &second};
  for (int i = 0; i < 4; ++i) {
    const std::string cache = "C:\\S\\sound\\s_" + std::to_string(i) + ".dat";
    Thumbnail t;
    ASSERT_TRUE(ThumbnailWorker::Make({i, "C:\\S\\s" + std::to_string(i) + ".wav", cache, prefix}, &t, &counter)) << i;
    EXPECT_EQ(t.bgr, expected[i]->bgr) << i;
    Thumbnail back;
    ASSERT_TRUE(LoadThumbnailFile(cache, &back)) << i;
    EXPECT_EQ(back.bgr, t.bgr) << i;
  }
  Thumbnail none;
  EXPECT_FALSE(ThumbnailWorker::Make({9, "C:\\S\\x.wav", "", ""}, &none, &counter)) << "no default name";
  EXPECT_FALSE(ThumbnailWorker::Make({9, "C:\\S\\x.wav", "", "C:\\P\\DefaultThumbnail\\Missing"}, &none, &counter));
  // A picture in another layout (pixels at 54) is refused, and nothing is written.
  auto bytes = *plat::fs::ReadFile(prefix + "1.bmp");
  bytes[10] = 54;
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\P\\DefaultThumbnail\\Odd1.bmp", bytes));
  EXPECT_FALSE(ThumbnailWorker::Make({9, "C:\\S\\x.wav", "C:\\S\\sound\\x_9.dat", "C:\\P\\DefaultThumbnail\\Odd"}, &none));
  EXPECT_FALSE(plat::fs::Exists("C:\\S\\sound\\x_9.dat"));
}

}  // namespace
}  // namespace libview
