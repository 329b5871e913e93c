/*
 * Checks the programme text's genre and quality lookups, its formatter and parser, and the
 * side-file names against fixed examples. The work is done on strings in memory, with no recording
 * or file needed. Japanese text is written as UTF-8 and converted first, because the tested
 * functions work on CP932 bytes.
 */
#include "support/sidefiles/epg_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/text.h"
#include "support/sidefiles/side_paths.h"

namespace {

using sidefiles::GenreNumber;
using sidefiles::ParseEpgText;
using sidefiles::QualityText;

std::string Sj(const char* utf8) { return plat::Utf8ToCp932(utf8); }

// A whole code wins over its first letter: "D5" gives 32, while "DZ" and the three-letter "D5X"
// fall back to "D" and give 38. "GZ" has neither a match nor a letter value and gives -1, as does
// the lower-case "d5".
TEST(EpgGenre, WholeCodesThenFirstLetter) {
  const struct {
    const char* code;
    int genre;
  } cases[] = {{"D5", 32}, {"DZ", 38}, {"GZ", -1},  {"B0", 14}, {"BB", 13}, {"C8", 1},  {"CZ", 1},
               {"DF", 50}, {"DX", 37}, {"F4", 4},   {"F2", 4},  {"G0", 99}, {"G3", 80}, {"HA", 71},
               {"HK", 72}, {"HM", 74}, {"HZ", -1},  {"J1", 68}, {"J4", 65}, {"JD", 78}, {"K7", 64},
               {"KH", 65}, {"KI", 64}, {"L1", 79},  {"LA", 72}, {"MG", 68}, {"MZ", 68}, {"IZ", 70},
               {"EZ", 77}, {"D", 38},  {"D5X", 38}, {"", -1},   {"d5", -1}, {"Z1", -1}};
  for (const auto& c : cases) EXPECT_EQ(GenreNumber(c.code), c.genre) << c.code;
}

// Codes 1 to 4 name the quality whatever the stream is; code 0 derives it from the stream. For
// type 0 the bounds are 6000000 and 4000000, each belonging to the higher quality; for type 1 the
// single bound is 8000000. Other types, kinds and codes give an empty text.
TEST(EpgQuality, CodesAndStreamThresholds) {
  const struct {
    std::int32_t code;
    std::uint8_t kind, type;
    std::uint32_t rate;
    const char* text;
  } cases[] = {{1, 1, 0, 0, "標準"},         {2, 0, 0, 0, "高画質"},          {3, 1, 1, 0, "長時間"},
               {4, 1, 0, 0, "MPEG1標準"},    {0, 0, 0, 9000000, "MPEG1標準"}, {0, 1, 0, 6000000, "高画質"},
               {0, 1, 0, 5999999, "標準"},   {0, 1, 0, 5000000, "標準"},      {0, 1, 0, 4000000, "標準"},
               {0, 1, 0, 3999999, "長時間"}, {0, 1, 1, 7999999, "長時間"},    {0, 1, 1, 8000000, "標準"},
               {0, 1, 1, 15000000, "標準"},  {0, 1, 2, 8000000, ""},          {0, 2, 0, 8000000, ""},
               {5, 1, 0, 8000000, ""},       {-1, 1, 0, 8000000, ""}};
  for (const auto& c : cases) {
    _FORMAT_INFO f{};
    f.streamKind = c.kind;
    f.mpeg2Type = c.type;
    f.videoBitRate = c.rate;
    EXPECT_EQ(QualityText(c.code, f), Sj(c.text)) << c.code << " " << c.rate;
  }
}

TEST(EpgText, EmptyRecordStartsWithChannelAndChannelIsMasked) {
  MtvEpgInfo2 r{};
  r.info.channel = 70;
  // Quality 5 has no text, so its line is left out, as are those of the empty fields.
  r.info.quality = 5;
  _FORMAT_INFO f{};
  EXPECT_EQ(sidefiles::FormatEpgText(r, f, "abc.MTV"), "<CHANNEL>06\r\n<MTV>abc.MTV\r\n");
  // Three bytes take in the terminator. "GZ" has no genre number, so the code is written without a
  // <GENRE> line.
  std::memcpy(r.adamsGenre, "GZ", 3);
  r.info.channel = 3;
  EXPECT_EQ(sidefiles::FormatEpgText(r, f, "abc.MTV"), "<CHANNEL>03\r\n<ADAMSGENRE>GZ\r\n<MTV>abc.MTV\r\n");
}

TEST(EpgText, ReaderToleratesLineEndsAndBoundsFields) {
  std::string title200 = Sj(std::string(100, 'x').append("番組").c_str()) + std::string(200, 'y');
  std::string text = "junk line\r<TITLE>first\n<TITLE>" + title200 + "\r\n" +
                     "<STARTTIME>2024:01:02:03:04\r\r<ENDTIME>" + std::string(40, '9') + "\n" +
                     "<CHANNEL>12abc\n<CHANNELNAME>" + Sj("ＮＨＫ総合") + "\n" + "<QUALITY>" + Sj("長時間") +
                     "\r\n<QUALITY>" + Sj("高画質 ") + "\r\n" + "<ADAMSGENRE>D5\r\n<GENRE>32\r\n<MTV>x.MTV\r\n" +
                     "<CHANNEL>" + std::string(300, '7') + "\n";
  MtvEpgInfo2 r;
  // A fill of 'A' rather than zeros makes a missing terminator or an untouched field visible.
  std::memset(&r, 0x41, sizeof r);
  ParseEpgText(text, &r.info, nullptr);
  // 100 'x', then 番 (2 bytes) and 組 would cross the 127-byte bound at 104: cut before it.
  EXPECT_EQ(std::string(r.info.title), title200.substr(0, 127));
  EXPECT_EQ(std::string(r.info.startTime), "2024:01:02:03:04");
  // 40 digits are cut to 31, leaving the last of the 32 bytes for the terminator.
  EXPECT_EQ(std::string(r.info.endTime), std::string(31, '9'));
  EXPECT_EQ(std::string(r.info.channelName), Sj("ＮＨＫ総合"));
  EXPECT_EQ(r.info.channel, INT32_MAX);             // the later line wins; too long a number saturates
  EXPECT_EQ(r.info.quality, kMtvQualityLong);       // "高画質 " is not an exact match
  EXPECT_EQ(std::string(r.adamsGenre, 4), "AAAA");  // without the genre field: untouched

  ParseEpgText(text, &r.info, r.adamsGenre);
  EXPECT_EQ(std::string(r.adamsGenre), "D5");

  // Only the first 262 characters of a line count; the rest of it is not a new line.
  ParseEpgText("<CHANNELNAME>" + std::string(249, 'n') + "<TITLE>x\r\n<CHANNEL>5", &r.info, nullptr);
  // The tag's 13 characters and 249 'n' make exactly 262, so "<TITLE>x" lies beyond the limit. The
  // empty title also shows that the parser clears what the previous call stored.
  EXPECT_EQ(std::string(r.info.title), "");
  EXPECT_EQ(std::string(r.info.channelName), std::string(31, 'n'));
  // The last line counts without a line end.
  EXPECT_EQ(r.info.channel, 5);
}

// The cases cover a dot in a folder name, a name without an extension and a name with two dots, of
// which the last one counts.
TEST(SidePaths, ReplacesOnlyTheLastExtension) {
  const struct {
    std::string path, sidePath, name;
  } cases[] = {
      {"C:\\Rec\\abc.mpg", "C:\\Rec\\abc.MTV", "abc.MTV"},
      {"C:\\Rec.v1\\abc", "C:\\Rec.v1\\abc.MTV", "abc.MTV"},
      {"/tmp/a.b/c.d.mpg", "/tmp/a.b/c.d.MTV", "c.d.MTV"},
      // 表 is 0x95 0x5C in CP932: its trail byte is not a folder separator.
      {Sj("C:\\表.mpg"), Sj("C:\\表.MTV"), Sj("表.MTV")},
      {Sj("C:\\表\\番組.mpg"), Sj("C:\\表\\番組.MTV"), Sj("番組.MTV")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sidefiles::SideFilePath(c.path, ".MTV"), c.sidePath);
    EXPECT_EQ(sidefiles::SideFileName(c.path, ".MTV"), c.name);
  }
}

}  // namespace
