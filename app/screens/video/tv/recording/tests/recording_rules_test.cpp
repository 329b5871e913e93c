/*
 * Runs the recording rules over tables of inputs and expected results, with no engine and no real
 * folders. The folder test replaces the library and the free-space check with lambdas and records
 * whether the library was asked. The title test converts with a separate CP932 reference, so the
 * expected bytes do not come from the code under test.
 */
#include "app/screens/video/tv/recording/recording_rules.h"
#include "platform/testing/iconv_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace video {
namespace {

// The expected values stand in the field order of EncoderAudio: sampling rate, data rate, output
// type, audio rate. The row with quality 6 shows that a DVD-RAM quality goes through the same chip
// and sound rules as the lower ones.
TEST(RecordingRules, EncoderSoundAndOutputPerQualityChipAndSetting) {
  struct Case {
    int quality, chip, recAudio, flag;
    EncoderAudio expected;
  } cases[] = {
      {3, 1, 0, 0, {0, 11, 9, 224000}},  // quality 3 whatever the rest
      {3, 3, 1, 1, {0, 11, 9, 224000}},
      {0, 3, 0, 0, {0, 10, 3, 192000}},
      {1, 3, 1, 0, {1, 11, 8, 224000}},
      {2, 3, 1, 1, {1, 11, 3, 224000}},  // the encoder flag keeps output type 3 on chip 3
      {0, 1, 0, 0, {0, 10, 3, 192000}},
      {1, 1, 1, 0, {1, 10, 8, 192000}},
      {2, 2, 1, 1, {1, 10, 8, 192000}},
      {6, 1, 1, 0, {1, 10, 8, 192000}},
  };
  for (const auto& c : cases) {
    const EncoderAudio a = ChooseEncoderAudio(c.quality, c.chip, c.recAudio, c.flag);
    // The fields are packed into arrays because EncoderAudio has no comparison of its own; one
    // check then covers all four.
    EXPECT_EQ((std::array{a.samplingRate, a.dataRate, a.outputType, a.audioRate}),
              (std::array{c.expected.samplingRate, c.expected.dataRate, c.expected.outputType, c.expected.audioRate}))
        << c.quality << " " << c.chip << " " << c.recAudio << " " << c.flag;
  }
  const EncoderAudio dvd = DvdEncoderAudio();
  EXPECT_EQ((std::array{dvd.samplingRate, dvd.dataRate, dvd.outputType, dvd.audioRate}),
            (std::array{1, 10, 8, 192000}));
}

// Only a DVD-RAM quality can drop, so 3 stays 3 even with neither support nor a drive. In the
// table the disable flag beats both other reasons: quality 5 with noTs set still gives mode false.
TEST(RecordingRules, QualityAndRecordingWithoutTimeShift) {
  EXPECT_EQ(QualityForDrives(6, true, true), 6);
  EXPECT_EQ(QualityForDrives(6, false, true), 2);
  EXPECT_EQ(QualityForDrives(5, true, false), 1);
  EXPECT_EQ(QualityForDrives(3, false, false), 3);
  struct Case {
    int quality;
    bool disable, noTs;
    const char* folder;
    std::optional<char> udf;
    bool mode;
    int result;
  } cases[] = {
      {2, false, false, "C:\\Rec", 'E', false, 2},
      {2, false, false, "e:\\Rec", 'E', true, 6},  // a folder on the UDF drive records as DVD-RAM
      {2, false, false, "E:\\", std::nullopt, false, 2},
      {2, false, true, "C:\\Rec", 'E', true, 2},
      {5, false, false, "E:\\", 'E', true, 5},
      {5, true, true, "E:\\", 'E', false, 5},
      {2, false, false, "/host/Rec", 'E', false, 2},
  };
  for (const auto& c : cases) {
    const RecordMode m = ChooseRecordMode(c.quality, c.disable, c.noTs, c.folder, c.udf);
    EXPECT_EQ(m.dvdRecordMode, c.mode) << c.folder << " " << c.quality;
    EXPECT_EQ(m.quality, c.result) << c.folder << " " << c.quality;
  }
}

// The refused names include "a..b", which holds no separator: two dots in a row are enough. The
// row with quality 6 gets the drive root although its name is a library category, because the
// DVD-RAM branch returns before the name is looked at.
TEST(RecordingRules, TheFolderStaysBelowTheRecordFolder) {
  const std::map<std::string, std::string> categories = {{"ドラマ", "D:\\Library\\ドラマ"}, {"映画", "D:\\Full"}};
  struct Case {
    int quality;
    const char* name;
    bool first;
    const char* folder;
    bool create, refused;
  } cases[] = {
      {0, "", true, "C:\\Rec", false, false},
      {0, "", false, "D:\\Rec2", false, false},
      {6, "ドラマ", true, "E:\\", false, false},
      {1, "ドラマ", true, "D:\\Library\\ドラマ", false, false},
      {1, "映画", true, "C:\\Rec\\映画", true, false},  // the category has no room
      {1, "ニュース", false, "D:\\Rec2\\ニュース", true, false},
      {1, "..", true, "C:\\Rec", false, true},
      {1, "..\\..\\Windows", true, "C:\\Rec", false, true},
      {1, "a/../../b", true, "C:\\Rec", false, true},
      {1, "C:\\Other", true, "C:\\Rec", false, true},
      {1, "D:x", true, "C:\\Rec", false, true},
      {1, "/etc", true, "C:\\Rec", false, true},
      {1, "a..b", true, "C:\\Rec", false, true},
  };
  for (const auto& c : cases) {
    FolderInputs in;
    in.quality = c.quality;
    in.folderName = c.name;
    in.useFirstFolder = c.first;
    in.firstFolder = "C:\\Rec";
    in.secondFolder = "D:\\Rec2";
    // Drive numbers count from 0 for A, so 4 is the "E:\" expected for quality 6.
    in.dvdRamDrive = 4;
    // Declared inside the loop, so that it tells about this case alone.
    bool askedLibrary = false;
    in.libraryFolder = [&](const std::string& name) -> std::optional<std::string> {
      askedLibrary = true;
      auto it = categories.find(name);
      return it == categories.end() ? std::nullopt : std::optional(it->second);
    };
    // Only the folder of the second category is full, which sends that title back to a new folder
    // below the base one.
    in.hasRoom = [](const std::string& folder) { return folder != "D:\\Full"; };
    const FolderChoice f = ChooseRecordFolder(in);
    EXPECT_EQ(f.folder, c.folder) << c.name;
    EXPECT_EQ(f.create, c.create) << c.name;
    EXPECT_EQ(f.refusedName, c.refused) << c.name;
    // A refused name must not even reach the library: the check comes before the callback.
    if (c.refused) {
      EXPECT_FALSE(askedLibrary) << c.name;
    }
  }
}

using plat::testing::IconvCp932;

std::string Repeat(const char* s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// keptBytes is the length of the title's part before the ellipsis, in CP932 bytes. Ten two-byte
// kana are 20 bytes; with 17 to keep, the eighth ends at 16 and the ninth would end at 18, so 16
// are kept. With a one-byte letter in front the characters end on odd counts and all 17 fit.
TEST(RecordingRules, TitlesAreCutOnWholeCp932Characters) {
  const std::string ellipsis = IconvCp932("…");
  // The length check below counts on the ellipsis taking two bytes.
  ASSERT_EQ(ellipsis.size(), 2u);
  struct Case {
    std::string title;
    std::size_t limit, keep;
    std::size_t keptBytes;  // SIZE_MAX: unchanged
  } cases[] = {
      {Repeat("a", 18), 18, 17, SIZE_MAX},
      {Repeat("あ", 9), 18, 17, SIZE_MAX},
      {Repeat("a", 19), 18, 17, 17},
      {Repeat("あ", 10), 18, 17, 16},          // the ninth character would be split
      {"a" + Repeat("あ", 9), 18, 17, 17},     // 19 bytes, the cut falls between characters
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃ", 18, 17, 17},  // half-width kana are one byte each
      {Repeat("b", 64), 64, 61, SIZE_MAX},
      {Repeat("漢", 33), 64, 61, 60},
      {"x" + Repeat("漢", 33), 64, 61, 61},
  };
  for (const auto& c : cases) {
    const std::string cut = CutTitleWithEllipsis(c.title, c.limit, c.keep);
    const std::string full = IconvCp932(c.title);
    if (c.keptBytes == SIZE_MAX) {
      EXPECT_EQ(cut, c.title);
      continue;
    }
    const std::string bytes = IconvCp932(cut);
    // The kept part must be an exact byte prefix of the whole title, so a split or altered
    // character would show.
    EXPECT_EQ(bytes, full.substr(0, c.keptBytes) + ellipsis) << c.title;
    // Keeping 17 bytes and adding two gives 19, one above the limit of 18; 61 and two give 63,
    // within 64.
    EXPECT_LE(bytes.size(), c.limit + 1) << c.title;
  }
}

}  // namespace
}  // namespace video
