// Turning pictures on real JPEG files made by ImageMagick: the file states after four right
// and four left turns with and without the unturned picture kept, the pixels against
// ImageMagick's -rotate, a turn that fails, and a user's own "RT_" picture.
#include "app/screens/library/actions/picture_turn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "platform/testing/kill_points.h"

namespace libactions {
namespace {

struct Pixels {
  int w = 0, h = 0;
  std::string rgb;
};

class TurnTest : public catalogue::testing::CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    ASSERT_TRUE(OpenCatalog(c_, "C:\\Work\\image.dat", catalogue::kCatalogImage));
    plat::fs::CreateDirectories("C:\\Pics");
    folder_ = c_.AddFolder("C:\\Pics", "ローカルディスク", "Pics");
    ASSERT_GT(folder_, 0);
  }
  // A picture whose corners differ, so that every turn shows; 4:4:4 and whole blocks unless
  // the size says otherwise.
  void MakePicture(const std::string& path, int w, int h) {
    const std::string cmd = "convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                            " xc:white -fill red -draw 'rectangle 0,0 15,7' -fill blue -draw 'rectangle " +
                            std::to_string(w - 8) + "," + std::to_string(h - 16) + " " + std::to_string(w - 1) + "," +
                            std::to_string(h - 1) + "' -sampling-factor 1x1 -quality 95 '" + Host(path) + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  std::int32_t File(const std::string& path) {
    catalogue::CCatalogContent content;
    content.fileName = plat::fs::FileNameOf(path);
    content.fileCount = 1;
    return c_.RegisterContent({path}, content, {}, folder_);
  }
  // The decoded pixels of a picture, optionally turned by ImageMagick first.
  Pixels Decode(const std::string& path, const std::string& rotate = "") {
    const std::string out = root() + "/decoded.ppm";
    const std::string cmd =
        "convert '" + Host(path) + "'" + (rotate.empty() ? "" : " -rotate " + rotate) + " -depth 8 ppm:'" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    Pixels p;
    int max = 0;
    in >> magic >> p.w >> p.h >> max;
    in.get();
    std::stringstream rest;
    rest << in.rdbuf();
    p.rgb = rest.str();
    return p;
  }
  // The largest difference of a channel; -1 for different sizes.
  static int MaxDifference(const Pixels& a, const Pixels& b) {
    if (a.w != b.w || a.h != b.h || a.rgb.size() != b.rgb.size()) return -1;
    int most = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
      most = std::max(most, std::abs(int(static_cast<unsigned char>(a.rgb[i])) - int(static_cast<unsigned char>(b.rgb[i]))));
    return most;
  }
  std::vector<std::string> PicsFiles() {
    std::vector<std::string> names;
    for (const auto& e : plat::fs::FindFiles("C:\\Pics\\*")) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string FiledName(std::int32_t key) {
    catalogue::CCatalogContent c;
    return c_.GetContent(key, &c, 1) ? c.fileName : "?";
  }
  catalogue::CLibraryCatalog c_;
  std::int32_t folder_ = 0;
};

TEST_F(TurnTest, FourTurnsEachWayKeepingTheUnturnedPicture) {
  MakePicture("C:\\Pics\\a.jpg", 64, 48);
  const Pixels original = Decode("C:\\Pics\\a.jpg");
  const std::int32_t key = File("C:\\Pics\\a.jpg");
  struct State {
    std::string filed;
    std::vector<std::string> files;
    const char* rotate;  // ImageMagick's angle for the filed picture against the original
  };
  const State right[4] = {{"RT_a.jpg", {"RT_a.jpg", "a.jpg"}, "90"},
                          {"MT_a.jpg", {"MT_a.jpg", "a.jpg"}, "180"},
                          {"LT_a.jpg", {"LT_a.jpg", "a.jpg"}, "270"},
                          {"a.jpg", {"a.jpg"}, ""}};
  const State left[4] = {{"LT_a.jpg", {"LT_a.jpg", "a.jpg"}, "270"},
                         {"MT_a.jpg", {"MT_a.jpg", "a.jpg"}, "180"},
                         {"RT_a.jpg", {"RT_a.jpg", "a.jpg"}, "90"},
                         {"a.jpg", {"a.jpg"}, ""}};
  for (bool toRight : {true, false}) {
    std::string path = "C:\\Pics\\a.jpg";
    for (const State& s : toRight ? right : left) {
      const TurnResult r = TurnPicture(c_, key, path, toRight, true, kWork);
      ASSERT_TRUE(r.changed);
      EXPECT_EQ(r.turned, s.rotate[0] != 0);
      path = r.path;
      EXPECT_EQ(path, "C:\\Pics\\" + s.filed);
      EXPECT_EQ(FiledName(key), s.filed);
      EXPECT_EQ(PicsFiles(), s.files) << (toRight ? "right " : "left ") << s.filed;
      const int diff = MaxDifference(Decode(path), Decode("C:\\Pics\\a.jpg", s.rotate));
      EXPECT_GE(diff, 0) << s.filed;
      EXPECT_LE(diff, 2) << s.filed;  // turned without loss: the same pixels
    }
    EXPECT_EQ(MaxDifference(Decode("C:\\Pics\\a.jpg"), original), 0);
  }
}

TEST_F(TurnTest, WithoutKeepingThePictureItselfTurnsUnderItsName) {
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{50, 30}}) {  // 50 x 30: no whole blocks
    const std::string path = "C:\\Pics\\b" + std::to_string(w) + ".jpg";
    MakePicture(path, w, h);
    const std::int32_t key = File(path);
    const Pixels before = Decode(path);
    for (int turn = 1; turn <= 4; ++turn) {
      const TurnResult r = TurnPicture(c_, key, path, true, false, kWork);
      ASSERT_TRUE(r.turned) << turn;
      EXPECT_EQ(r.path, path);
      const Pixels after = Decode(path);
      EXPECT_EQ(std::make_pair(after.w, after.h), turn % 2 ? std::make_pair(h, w) : std::make_pair(w, h));
    }
    const int diff = MaxDifference(Decode(path), before);
    EXPECT_LE(diff, w % 16 ? 48 : 2) << path;  // encoded again four times where blocks are cut
    EXPECT_GE(diff, 0);
  }
  EXPECT_EQ(PicsFiles(), (std::vector<std::string>{"b50.jpg", "b64.jpg"}));  // no temporary left
}

TEST_F(TurnTest, AFailedTurnChangesNothing) {
  Put("C:\\Pics\\broken.jpg", "not a picture");
  const std::int32_t key = File("C:\\Pics\\broken.jpg");
  for (bool keep : {true, false}) {
    const TurnResult r = TurnPicture(c_, key, "C:\\Pics\\broken.jpg", true, keep, kWork);
    EXPECT_FALSE(r.turned);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(*plat::fs::ReadFile("C:\\Pics\\broken.jpg"), "not a picture");
    EXPECT_EQ(FiledName(key), "broken.jpg");
    EXPECT_EQ(PicsFiles(), std::vector<std::string>{"broken.jpg"});
  }
}

TEST_F(TurnTest, AUsersOwnRtPictureIsNeverTakenForATurnedCopy) {
  MakePicture("C:\\Pics\\holiday.jpg", 64, 48);
  MakePicture("C:\\Pics\\RT_holiday.jpg", 32, 32);
  File("C:\\Pics\\holiday.jpg");
  const std::int32_t own = File("C:\\Pics\\RT_holiday.jpg");
  // Turned left it would have been "back to the unturned picture" and deleted.
  const TurnResult r = TurnPicture(c_, own, "C:\\Pics\\RT_holiday.jpg", false, true, kWork);
  ASSERT_TRUE(r.turned);
  EXPECT_EQ(r.path, "C:\\Pics\\LT_RT_holiday.jpg");
  EXPECT_EQ(PicsFiles(), (std::vector<std::string>{"LT_RT_holiday.jpg", "RT_holiday.jpg", "holiday.jpg"}));
  EXPECT_EQ(Decode("C:\\Pics\\holiday.jpg").w, 64);
  // And a picture is never turned over a file that is there already.
  const std::int32_t other = File("C:\\Pics\\holiday.jpg");
  EXPECT_FALSE(TurnPicture(c_, other, "C:\\Pics\\holiday.jpg", true, true, kWork).turned);
  EXPECT_EQ(Decode("C:\\Pics\\RT_holiday.jpg").w, 32);
}

// The turn writes its picture under a temporary name of its own first: a file beside the
// picture (the user's, a link another user of a shared folder left there, one under the name
// turns once used) is never written through nor taken, and never blocks a turn; a temporary a
// killed turn left goes with the next turn.
TEST_F(TurnTest, AFileBesideThePictureIsNeverTakenAndNeverBlocksATurn) {
  MakePicture("C:\\Pics\\a.jpg", 64, 48);
  MakePicture("C:\\Pics\\b.jpg", 64, 48);
  Put("C:\\Pics\\~turn_RT_a.jpg", "the user's");
  Put("C:\\Pics\\.RT_a.jpg.tmpAb12Cd", std::string(2 << 20, 'p'));  // a turn killed part-way
  Put("C:\\Work\\mine.txt", "mine");
  std::filesystem::create_symlink(Host("C:\\Work\\mine.txt"), Host("C:\\Pics") + "/~turn_b.jpg");
  std::filesystem::create_symlink(Host("C:\\Work\\mine.txt"), Host("C:\\Pics") + "/.b.jpg.tmp");
  const std::int32_t a = File("C:\\Pics\\a.jpg"), b = File("C:\\Pics\\b.jpg");
  EXPECT_TRUE(TurnPicture(c_, a, "C:\\Pics\\a.jpg", true, true, kWork).turned);
  EXPECT_TRUE(TurnPicture(c_, b, "C:\\Pics\\b.jpg", true, false, kWork).turned);
  EXPECT_EQ(plat::fs::ReadFile("C:\\Pics\\~turn_RT_a.jpg").value_or(""), "the user's");
  EXPECT_EQ(plat::fs::ReadFile("C:\\Work\\mine.txt").value_or(""), "mine");
  EXPECT_TRUE(std::filesystem::is_symlink(Host("C:\\Pics") + "/~turn_b.jpg"));
  EXPECT_TRUE(std::filesystem::is_symlink(Host("C:\\Pics") + "/.b.jpg.tmp"));
  EXPECT_FALSE(std::filesystem::is_symlink(Host("C:\\Pics\\b.jpg")));
  EXPECT_EQ(Decode("C:\\Pics\\b.jpg").w, 48);
  EXPECT_EQ(Decode("C:\\Pics\\RT_a.jpg").w, 48);
  EXPECT_EQ(PicsFiles(), (std::vector<std::string>{".b.jpg.tmp", "RT_a.jpg", "a.jpg", "b.jpg", "~turn_RT_a.jpg", "~turn_b.jpg"}));
}

// A turn killed before any step of its file work (kill -9, a power cut), its catalogue's save
// included, loses no picture, never leaves the saved catalogue naming a file that is not whole
// there, and the next turn works and leaves no temporary behind.
TEST_F(TurnTest, ATurnKilledAtAnyStepLosesNothingAndTheNextTurnWorks) {
  MakePicture("C:\\Pics\\a.jpg", 64, 48);
  const std::string original = *plat::fs::ReadFile("C:\\Pics\\a.jpg");
  const std::string catalogFile = std::string(kWork) + "\\image.dat";
  using Files = std::map<std::string, std::string>;
  const auto pictures = [&] {
    Files files;
    for (const std::string& name : PicsFiles()) files[name] = *plat::fs::ReadFile("C:\\Pics\\" + name);
    return files;
  };
  const auto restore = [&](const Files& files, const std::string& catalogBytes) {
    for (const std::string& name : PicsFiles()) plat::fs::DeleteFile("C:\\Pics\\" + name);
    for (const auto& [name, bytes] : files) Put("C:\\Pics\\" + name, bytes);
    Put(catalogFile, catalogBytes);
    ASSERT_TRUE(OpenCatalog(c_, catalogFile, catalogue::kCatalogImage));
  };
  const auto filedName = [&](std::int32_t key) {
    catalogue::CLibraryCatalog saved;
    EXPECT_TRUE(OpenCatalog(saved, catalogFile, catalogue::kCatalogImage));
    catalogue::CCatalogContent content;
    return saved.GetContent(key, &content, 1) ? content.fileName : std::string("?");
  };
  struct Scenario {
    bool fromTurnedCopy;  // from RT_a.jpg (which is deleted afterwards), else from a.jpg
    bool keep;
  } const scenarios[] = {{false, true}, {true, true}, {false, false}};
  for (const Scenario& s : scenarios) {
    for (const std::string& name : PicsFiles()) plat::fs::DeleteFile("C:\\Pics\\" + name);
    plat::fs::DeleteFile(catalogFile);
    ASSERT_TRUE(OpenCatalog(c_, catalogFile, catalogue::kCatalogImage));
    folder_ = c_.AddFolder("C:\\Pics", "ローカルディスク", "Pics");
    Put("C:\\Pics\\a.jpg", original);
    const std::int32_t key = File("C:\\Pics\\a.jpg");
    std::string from = "C:\\Pics\\a.jpg";
    if (s.fromTurnedCopy) from = TurnPicture(c_, key, from, true, true, kWork).path;
    ASSERT_TRUE(c_.Save());
    const Files before = pictures();
    const std::string catalogBefore = *plat::fs::ReadFile(catalogFile);
    // A turn that runs to its end gives the picture each name holds afterwards.
    const TurnResult clean = TurnPicture(c_, key, from, true, s.keep, kWork);
    ASSERT_TRUE(clean.turned);
    const std::string turned = *plat::fs::ReadFile(clean.path);
    restore(before, catalogBefore);

    const int steps = plat::testing::CrashAtEveryStep(
        [&] {
          TurnPicture(c_, key, from, true, s.keep, kWork);
          c_.Save();
        },
        [&](int n) {
          const std::string filed = filedName(key);
          const std::optional<std::string> bytes = plat::fs::ReadFile("C:\\Pics\\" + filed);
          ASSERT_TRUE(bytes) << n << " " << filed;
          EXPECT_TRUE(*bytes == turned || (before.count(filed) && *bytes == before.at(filed))) << n << " " << filed;
          if (s.keep) {
            EXPECT_EQ(*plat::fs::ReadFile("C:\\Pics\\a.jpg"), original) << n;
          }
          ASSERT_TRUE(OpenCatalog(c_, catalogFile, catalogue::kCatalogImage));
          EXPECT_TRUE(TurnPicture(c_, key, "C:\\Pics\\" + filed, true, s.keep, kWork).changed) << n;
          for (const std::string& name : PicsFiles()) {
            EXPECT_FALSE(plat::fs::IsTemporaryName(name)) << n << " " << name;
          }
          restore(before, catalogBefore);
        });
    EXPECT_GE(steps, 4) << s.fromTurnedCopy << s.keep;
  }
}

}  // namespace
}  // namespace libactions
