// The side-file exports on real recordings made by ffmpeg; ".EPG" files are compared byte
// for byte with text converted by the iconv program.
#include "include/mtmkmtv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "outside/M2Edit/tests/mpeg_clips.h"
#include "outside/MpegMtv/mpegmtv.h"
#include "platform/base/text.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using plat::testing::ReadFile;
using plat::testing::WriteFile;

// MPEG-2, 720x480, 16:9, constant 6 Mbit/s, MP2 224 kbit/s stereo at 48 kHz.
const char kMpeg2Args[] =
    "-c:v mpeg2video -b:v 6M -minrate 6M -maxrate 6M -bufsize 1835k -aspect 16:9 "
    "-c:a mp2 -b:a 224k -ac 2 -f vob";
// Used with 44.1 kHz sound, this gives a recording that MediaProbe recognises but that gets no
// header.
const char kMpeg1Args[] = "-c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 224k -ac 2 -f mpeg";

// Makes real clips inside the machine root. Without ffmpeg the skip in SetUp keeps the test body
// from running.
class SideFilesTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    if (!mpegtest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  }
  // Folders within the name are created first. The sound rate is a separate argument because the
  // header depends on it.
  std::string Clip(const std::string& name, const char* args, int sampleRate = 48000) {
    std::string file = path(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    EXPECT_TRUE(mpegtest::MakeClip(file, 720, 480, sampleRate, args));
    return file;
  }
  // The CP932 form of UTF-8 text, by the iconv program.
  std::string Iconv(const std::string& utf8) {
    // A converter outside the library is used, so a mistake in the library's own conversion cannot
    // appear on both sides of a comparison.
    WriteFile(path("iconv.in"), utf8);
    EXPECT_EQ(mpegtest::Run({"iconv", "-f", "UTF-8", "-t", "CP932", path("iconv.in")}, path("iconv.out")), 0);
    return ReadFile(path("iconv.out"));
  }
  // The record is zeroed before it is filled, so the bytes behind each text are known and whole
  // records can be compared with memcmp. The genre is copied unchecked and must fit its field with
  // the terminator.
  static MtvEpgInfo2 Record(const char* title, int channel, int quality, const char* genre) {
    MtvEpgInfo2 r;
    std::memset(&r, 0, sizeof r);
    plat::StoreCp932Field(r.info.title, sizeof r.info.title, title);
    plat::StoreCp932Field(r.info.startTime, 32, "2024:03:09:21:00");
    plat::StoreCp932Field(r.info.endTime, 32, "2024:03:09:22:54");
    plat::StoreCp932Field(r.info.channelName, 32, "ＮＨＫ総合");
    r.info.channel = channel;
    r.info.quality = quality;
    std::strcpy(r.adamsGenre, genre);
    return r;
  }
  static bool Exists(const std::string& p) { return std::filesystem::exists(p); }
};

// Channel 70 is stored as 06, because 70 & 63 is 6. Quality 0 leaves the choice to the stream,
// where 6 Mbit/s reaches the high quality, and D5 gives genre 32.
TEST_F(SideFilesTest, Mpeg2RecordingGetsHeaderAndProgrammeText) {
  std::string mpg = Clip("Rec/ドラマ.mpg", kMpeg2Args);
  // The exports take CP932 paths while the test's file helpers take UTF-8, so both forms are kept.
  std::string sj = plat::Utf8ToCp932(mpg);
  MtvEpgInfo2 r = Record("連続ドラマ「表示」第１話", 70, 0, "D5");
  ASSERT_EQ(MTMKMTV_MakeMtvEpgFile2(sj.c_str(), 2, &r), 1);

  EXPECT_EQ(ReadFile(path("Rec/ドラマ.EPG")),
            Iconv("<TITLE>連続ドラマ「表示」第１話\r\n<STARTTIME>2024:03:09:21:00\r\n"
                  "<ENDTIME>2024:03:09:22:54\r\n<CHANNEL>06\r\n<CHANNELNAME>ＮＨＫ総合\r\n"
                  "<QUALITY>高画質\r\n<GENRE>32\r\n<ADAMSGENRE>D5\r\n<MTV>ドラマ.MTV\r\n"));

  std::string mtv = ReadFile(path("Rec/ドラマ.MTV"));
  ASSERT_EQ(mtv.size(), 568u);
  EXPECT_STREQ(mtv.data() + 16, "Tarvo Wendlemarch2");
  // Bytes 520 to 522 are the stream kind, chroma and aspect codes. The bit rate 6000000 (0x5B8D80)
  // starts at 528, low byte first. Byte 540 is 2, 543 and 544 are the audio mode and rate codes 1
  // and 8, and 549 tells that there is sound.
  const std::vector<int> format = {1, 1, 1, 0, 0, 0, 0, 0, 0x80, 0x8D, 0x5B, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 2, 0, 0, 1,    8,    0,    0, 0, 0, 1};  // 520..549
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(mtv.data());
  EXPECT_EQ(std::vector<int>(bytes + 520, bytes + 550), format);
  EXPECT_EQ(MTMKMTV_GetMtvType(sj.c_str()), 2);
  int type = -1;
  EXPECT_EQ(MTMKMTV_GetMpeg2Type(sj.c_str(), &type), 1);
  EXPECT_EQ(type, 0);

  // Read back: ordinal 7 with the genre code, ordinal 3 never touching it.
  MtvEpgInfo2 back;
  // Filled with a non-zero byte, so whatever the reader leaves alone shows up in the comparison.
  std::memset(&back, 0x33, sizeof back);
  ASSERT_EQ(MTMKMTV_ReadEpgFile2(sj.c_str(), &back), 1);
  // The expected record is changed to what the file holds: the masked channel, and the quality
  // that was derived while writing.
  r.info.channel = 6;
  r.info.quality = kMtvQualityHigh;
  // Compares the bytes behind the terminators too, so the reader must leave them zero.
  EXPECT_EQ(0, std::memcmp(&back, &r, sizeof r));
  std::memset(&back, 0x33, sizeof back);
  ASSERT_EQ(MTMKMTV_ReadEpgFile(sj.c_str(), &back.info), 1);
  EXPECT_EQ(0, std::memcmp(&back.info, &r.info, sizeof r.info));
  // The fill byte 0x33 is the character '3', so four of them mean that the genre field was not
  // written.
  EXPECT_EQ(std::string(back.adamsGenre, 4), "3333");

  // Ordinal 2 carries no genre code; version 1 through ordinal 1.
  ASSERT_EQ(MTMKMTV_MakeMtvEpgFile(sj.c_str(), 3, &r.info), 1);
  // Searching for "GENRE" rules out both lines, as "ADAMSGENRE" contains it.
  EXPECT_EQ(ReadFile(path("Rec/ドラマ.EPG")).find("GENRE"), std::string::npos);
  EXPECT_EQ(MTMKMTV_GetMtvType(sj.c_str()), 3);
  // Replaces the version 3 header just written with one of version 1.
  ASSERT_EQ(MTMKMTV_MakeMtvFile(sj.c_str()), 1);
  EXPECT_EQ(MTMKMTV_GetMtvType(sj.c_str()), 1);
}

TEST_F(SideFilesTest, Mpeg1WritesProgrammeTextButNoHeader) {
  std::string mpg = Clip("v1.mpg", kMpeg1Args, 44100);
  MtvEpgInfo2 r = Record("", 5, 0, "GZ");
  // 64 bytes take in both 32-byte time fields, so neither time line is expected in the text.
  std::memset(r.info.startTime, 0, 64);
  // The result is 0 because the header part fails, although the text is written.
  EXPECT_EQ(MTMKMTV_MakeMtvEpgFile2(mpg.c_str(), 2, &r), 0);
  EXPECT_EQ(ReadFile(path("v1.EPG")), Iconv("<CHANNEL>05\r\n<CHANNELNAME>ＮＨＫ総合\r\n<QUALITY>MPEG1標準\r\n"
                                            "<ADAMSGENRE>GZ\r\n<MTV>v1.MTV\r\n"));
  EXPECT_FALSE(Exists(path("v1.MTV")));
  EXPECT_EQ(MTMKMTV_MakeMtvFile(mpg.c_str()), 0);
  int type = -1;
  EXPECT_EQ(MTMKMTV_GetMpeg2Type(mpg.c_str(), &type), 0);
  // The initial -1 shows that a failed call leaves the output alone.
  EXPECT_EQ(type, -1);
  // Version 0 and no record: nothing to write, and the format is known.
  EXPECT_EQ(MTMKMTV_MakeMtvEpgFile2(mpg.c_str(), 0, nullptr), 1);
}

TEST_F(SideFilesTest, FailuresAreReported) {
  // The name has no extension but its folder has a dot, so the side files must be named
  // "a.b/rec.MTV" and "a.b/rec.EPG".
  std::string mpg = Clip("a.b/rec", kMpeg2Args);
  // Version 0 with no record touches nothing.
  EXPECT_EQ(MTMKMTV_MakeMtvEpgFile2(mpg.c_str(), 0, nullptr), 1);
  EXPECT_FALSE(Exists(path("a.b/rec.MTV")) || Exists(path("a.b/rec.EPG")));
  // An unknown version writes the text and fails; so does a header that cannot be saved.
  MtvEpgInfo2 r = Record("t", 1, 1, "");
  EXPECT_EQ(MTMKMTV_MakeMtvEpgFile2(mpg.c_str(), 4, &r), 0);
  EXPECT_TRUE(Exists(path("a.b/rec.EPG")));
  // A folder in the header's place makes the save fail, and loading it as a header fails too,
  // which gives type 0.
  std::filesystem::create_directory(path("a.b/rec.MTV"));
  EXPECT_EQ(MTMKMTV_MakeMtvEpgFile2(mpg.c_str(), 1, nullptr), 0);
  EXPECT_EQ(MTMKMTV_GetMtvType(mpg.c_str()), 0);

  // Not MPEG: nothing is written.
  WriteFile(path("junk.mpg"), std::string(5000, 'j'));
  // The probe fails before either part is tried, so even the valid record leaves no text behind.
  EXPECT_EQ(MTMKMTV_MakeMtvEpgFile2(path("junk.mpg").c_str(), 1, &r), 0);
  EXPECT_FALSE(Exists(path("junk.EPG")) || Exists(path("junk.MTV")));
  EXPECT_EQ(MTMKMTV_MakeMtvFile(path("missing.mpg").c_str()), 0);

  // Side files that are missing, empty, short or of another creator.
  MtvEpgInfo info;
  EXPECT_EQ(MTMKMTV_ReadEpgFile(path("missing.mpg").c_str(), &info), 0);
  WriteFile(path("empty.EPG"), "");
  EXPECT_EQ(MTMKMTV_ReadEpgFile(path("empty.mpg").c_str(), &info), 0);
  EXPECT_EQ(MTMKMTV_ReadEpgFile(path("a.b/rec").c_str(), nullptr), 0);
  // One byte less than the 568 of a full header.
  WriteFile(path("short.MTV"), std::string(567, '\0'));
  EXPECT_EQ(MTMKMTV_GetMtvType(path("short.mpg").c_str()), 0);
  std::string other(568, '\0');
  // The zero fill behind the 18 characters ends the text, which matches none of the three known
  // creators.
  std::memcpy(other.data() + 16, "Tarvo Wendlemarch4", 18);
  WriteFile(path("other.MTV"), other);
  EXPECT_EQ(MTMKMTV_GetMtvType(path("other.mpg").c_str()), 0);
  // A zero takes the place of the final digit, so the text now ends one character earlier and is
  // the creator of version 1.
  other.replace(16, 18, "Tarvo Wendlemarch\0", 18);
  WriteFile(path("other.MTV"), other);
  EXPECT_EQ(MTMKMTV_GetMtvType(path("other.mpg").c_str()), 1);
  // The recording itself qualifies; the null output pointer alone causes the refusal.
  EXPECT_EQ(MTMKMTV_GetMpeg2Type(mpg.c_str(), nullptr), 0);
}

}  // namespace
