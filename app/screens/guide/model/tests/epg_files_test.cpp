/*
 * Runs the parsers of the guide's data on strings in memory: time table, genres, details,
 * programme file, channel text and the two-digit year. The input comes from the epggen writers
 * where it should be whole, and is spelled out or cut by hand where a limit is tested. Tests that
 * check a date set the clock first, because the century depends on the current year.
 */
#include <gtest/gtest.h>

#include "app/screens/guide/model/epg_files.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/testing/machine_root_fixture.h"
#include "tools/epggen/epg_writer.h"

namespace {

using namespace guide;

// SetYear picks noon on 1 June, far from both ends of the year, so a time zone shift cannot change
// the year.
class EpgFilesTest : public plat::testing::MachineRootTest {
 protected:
  void SetYear(int year) { plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(year, 6, 1, 12))); }
};

// A record is nine bytes: start, end and a separator. The times become minutes, so 0930 is 9 * 60
// + 30 = 570. The second record lacks its separator at first and is left out.
TEST_F(EpgFilesTest, TimeTable) {
  CEpgTimeTable t;
  t.Parse(std::string("09302400,") + "00000130");
  ASSERT_EQ(t.pairs.size(), 1u);  // 17 bytes: one record
  EXPECT_EQ(t.pairs[0], (std::pair<int, int>{570, 1440}));
  // Parsing again replaces the earlier pairs; otherwise there would be three.
  t.Parse(std::string("09302400,") + "00000130,");
  ASSERT_EQ(t.pairs.size(), 2u);
  EXPECT_EQ(t.pairs[1], (std::pair<int, int>{0, 90}));
}

TEST_F(EpgFilesTest, Genres) {
  auto g =
      ParseGenres("\x42\x30" + plat::Utf8ToCp932("ドラマ") + "\nB*" + plat::Utf8ToCp932("ドラマ全般") + "\nJ1last");
  ASSERT_EQ(g.size(), 2u);  // the last line has no line feed
  // The code is the line's first two bytes with the first one high: 'B' is 0x42 and '0' is 0x30.
  EXPECT_EQ(g[0].code, 0x4230);
  EXPECT_EQ(g[0].name, "ドラマ");
  EXPECT_EQ(g[1].code, 0x422A);
  // One character before the line feed is too short for a code.
  EXPECT_TRUE(ParseGenres("A\n").empty());
}

TEST_F(EpgFilesTest, ProgrammeFileWithDetails) {
  SetYear(2024);
  CEpgDetailSet details;
  ASSERT_TRUE(details.Parse(epggen::DetailFile("ＮＨＫ総合", {{0x010203040506ull, "first <PP山田 PP>"},
                                                              {0x999, "other"},
                                                              {0x010203040506ull, "second <PP山田 PP><PP佐藤 PP>"}})));
  EXPECT_EQ(details.stationName, "ＮＨＫ総合");
  // Both details of the repeated id stay in the set; the lookup below yields the later one,
  // "second".
  ASSERT_EQ(details.details.size(), 3u);

  // Read with the details left as they are, and taking them: two programmes share an id, so
  // the first must not take what the second needs.
  const std::string file = epggen::ProgramFile("240501", "ＮＨＫ総合",
                                               {{"0500", "0600", 0x010203040506ull, 'B', '0', "朝の<CCニュース CC>\tR"},
                                                {"2330", "2530", 7, 'J', '*', "深夜"},
                                                {"2530", "2600", 0x010203040506ull, 'B', '0', "再放送"}});
  for (const bool take : {false, true}) {
    // The taking variant gets the text by pointer and the details as a copy, so the shared
    // originals stay whole for every round.
    CEpgDetailSet copy = details;
    CEpgChannelFile f;
    std::string data = file;
    if (take)
      f.ParseTakingDetails(&data, copy, "");
    else
      f.Parse(file, details, "");
    ASSERT_TRUE(f.readable) << take;
    EXPECT_EQ(f.date, "20240501");
    EXPECT_EQ(f.stationName, "ＮＨＫ総合");
    ASSERT_EQ(f.programs.size(), 3u);
    const CEpgProgram& p = f.programs[0];
    // The word mark is dropped while its text and blank stay, and the tab with R turns into the
    // rerun sign.
    EXPECT_EQ(p.text, "朝のニュース [再]");
    EXPECT_EQ(p.start, "0500");
    EXPECT_EQ(p.end, "0600");
    EXPECT_EQ(p.genre, 0x4230);
    EXPECT_EQ(p.detail, "second 山田 佐藤 ") << take;
    // Title words come first, then those of the detail.
    EXPECT_EQ(p.words, (CWordList{"ニュース ", "山田 ", "佐藤 "})) << take;
    EXPECT_EQ(f.programs[1].GetEndMinute(), 1530u);
    EXPECT_EQ(f.programs[1].genre, 0x4A2A);
    EXPECT_EQ(f.programs[1].detail, "");
    EXPECT_EQ(f.programs[2].detail, "second 山田 佐藤 ") << take;
    EXPECT_EQ(f.programs[2].words, (CWordList{"山田 ", "佐藤 "})) << take;
  }
}

// The first byte is the header's length and the records follow the header. Damage within the
// header's fixed part makes the file unreadable, while a bad name length or record only costs
// programmes. The literals are split after the length byte because the E of EPT would otherwise be
// read as a further hex digit.
TEST_F(EpgFilesTest, ProgrammeFileBounds) {
  SetYear(2024);
  const std::string good = epggen::ProgramFile("240501", "ＴＢＳ", {{"0500", "0600", 1, 'B', '0', "title one"}});
  struct Case {
    const char* name;
    std::optional<std::string> data;
    std::string channelText;
    bool readable;
    std::size_t programs;
  } cases[] = {
      {"undecodable", std::nullopt, "text", false, 0},
      {"header length beyond the data", std::string(1, '\x40') + std::string(20, 'x'), "text", false, 0},
      {"data ending inside the header",
       std::string("\x05"
                   "EPT1240"),
       "text", false, 0},
      {"name length beyond the data",
       std::string("\x0C"
                   "EPT1240501\xF0"),
       "", true, 0},
      {"no programmes, channel text: filler", good.substr(0, good[0]), "放送休止", true, 1},
      {"record cut before its line feed", good.substr(0, good.size() - 1), "", true, 0},
      {"title offset beyond the data",
       [&] {
         // The header's length is also the index of the first record, whose first byte is the
         // title offset. 255 points past the end of this short file.
         std::string s = good;
         s[std::uint8_t(s[0])] = '\xFF';
         return s;
       }(),
       "", true, 0},
      {"whole record", good, "text", true, 1},
  };
  for (auto& c : cases) {
    CEpgChannelFile f;
    f.Parse(c.data, CEpgDetailSet(), c.channelText);
    EXPECT_EQ(f.readable, c.readable) << c.name;
    ASSERT_EQ(f.programs.size(), c.programs) << c.name;
    // Data as long as its header has no records, so the one programme must be the filler. The
    // count is tested first, which keeps the empty optional of the undecodable case from being
    // dereferenced.
    if (c.programs == 1 && c.data->size() == std::size_t(good[0])) {
      EXPECT_EQ(f.programs[0].allDay, 1);
      EXPECT_EQ(f.programs[0].text, "放送休止");
      EXPECT_EQ(f.programs[0].end, "2400");
      // The filler has no start yet; retiming the day's slots gives it one.
      EXPECT_EQ(f.programs[0].start, "");
    }
  }
  CEpgDetailSet d;
  EXPECT_FALSE(d.Parse("\x05short"));
  EXPECT_TRUE(d.Parse(std::string("\x0D") + std::string(12, ' ')));  // name without a zero
  EXPECT_TRUE(d.details.empty());
}

// The text begins after 49 bytes, the first of which must be '1'. Shorter input, another first
// byte or nothing after the header gives an empty text.
TEST_F(EpgFilesTest, ChannelText) {
  EXPECT_EQ(ParseChannelText("1" + std::string(48, ' ') + "A\nB"), "A\r\nB");
  EXPECT_EQ(ParseChannelText("1" + std::string(48, ' ') + "A\n"), "A\r\n");
  EXPECT_EQ(ParseChannelText("2" + std::string(48, ' ') + "A\nB"), "");
  EXPECT_EQ(ParseChannelText("1" + std::string(48, ' ')), "");
  EXPECT_EQ(ParseChannelText("1" + std::string(10, ' ')), "");
  EXPECT_EQ(ParseChannelText(epggen::ChannelTextFile("放送休止\n")), "放送休止\r\n");
}

// Two digits below those of the current year mean the next century: in 2004, 03 becomes 2103 while
// 04 stays 2004. The same rule carries 00 in 2099 over to 2100.
TEST_F(EpgFilesTest, CenturyRule) {
  struct {
    int year;
    const char* f;
    const char* want;
  } cases[] = {
      {2004, "04", "2004"}, {2004, "05", "2005"}, {2004, "03", "2103"},
      {2099, "99", "2099"}, {2099, "00", "2100"}, {2024, "25", "2025"},
  };
  for (const auto& c : cases) {
    SetYear(c.year);
    EXPECT_EQ(CenturyYear(c.f), c.want) << c.year << " " << c.f;
  }
}

}  // namespace
