/*
 * Writes encoded programme, detail and channel text files into a test folder, builds a CEpgTable
 * from it and checks both the table and the files left on disk. The clock and the channel table
 * are set before each build, because files are judged by their end time, their date and their
 * station. A build may delete files, so the folder is an output of these tests as much as the
 * table is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/screens/guide/model/epg_folders.h"
#include "app/screens/guide/model/epg_table.h"
#include "platform/base/time.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"
#include "tools/epggen/epg_writer.h"

namespace {

using namespace guide;
using plat::testing::WriteFile;

// The clock stands at noon on 1 May 2024. Two of the three channels hold number 4, which
// SecondStationOnATakenNumberIsDeleted relies on.
class EpgBuildTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    // The closing slash matters twice: file names are appended straight to folder_, and
    // FolderSettings compares it with what GetEpgDataFolder returns.
    folder_ = path("EPG") + "/";
    std::filesystem::create_directories(folder_);
    SetClock(2024, 5, 1, 12, 0);
    channels_.LoadFromBytes(chtable::ChannelRecord(1, 10, "ＮＨＫ総合", 0, 31) +
                            chtable::ChannelRecord(4, 40, "日本テレビ", 0, 4) +
                            chtable::ChannelRecord(4, 41, "ＴＢＳテレビ", 0, 5));
  }
  void SetClock(int y, int mo, int d, int h, int mi) {
    plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(y, mo, d, h, mi)));
  }
  // A programme file of one station and day with its detail file (and channel text).
  void Station(const std::string& base, const std::string& yymmdd, const std::string& station,
               std::vector<epggen::ProgramRecord> records, const std::string& channelText = "",
               const char* ext = ".ept", const char* ext1 = ".ep1") {
    WriteFile(folder_ + base + ext,
              epggen::EncodeEpgFile(epggen::ProgramFile(yymmdd, station, records), 0, true, true));
    // The detail file holds one detail, for id 1. A record whose third field is 1 gets it, and its
    // <PP PP> mark adds a word to the programme.
    WriteFile(folder_ + base + ext1,
              epggen::EncodeEpgFile(epggen::DetailFile(station, {{1, "詳細 <PP出演者 PP>"}}), 4, true, true));
    if (!channelText.empty())
      WriteFile(folder_ + base + ".ep2", epggen::EncodeEpgFile(epggen::ChannelTextFile(channelText), 8, true, false));
  }
  // The set sorts the names, so comparisons do not depend on the order in which the directory is
  // listed.
  std::set<std::string> Files() const {
    std::set<std::string> s;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) s.insert(e.path().filename().string());
    return s;
  }
  std::vector<std::string> Dates(const CEpgTable& t) const {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < t.GetDayCount(); ++i) v.push_back(t.GetDayDate(i));
    return v;
  }
  // RetimeHourSlots runs last because slot heights and the filler's times depend on all the
  // programmes of the day being placed.
  int Build(CEpgTable& t, const chtable::CChannelTable* channels) {
    t.SetChannelTable(channels);
    const int r = t.BuildFolder(folder_);
    t.RetimeHourSlots();
    return r;
  }

  std::string folder_;
  chtable::CChannelTable channels_;
};

TEST_F(EpgBuildTest, EmptyFolder) {
  CEpgTable t;
  // An empty folder is still a successful build with result 1; FolderSettings shows the 0 for a
  // folder that is not set.
  EXPECT_EQ(Build(t, &channels_), 1);
  EXPECT_EQ(t.GetDayCount(), 0u);
  t.BeginProgramScan();
  EXPECT_EQ(t.NextProgram(), 0);
}

TEST_F(EpgBuildTest, StaleFilesAreDeletedWithTheirSiblings) {
  // With the clock at 12:00 an end of 11:59 is already past. The file goes together with its .ep1,
  // its .ep2 and the .bak written next, which shares only the base name.
  Station("0031240501", "240501", "ＮＨＫ総合", {{"1000", "1159", 1, 'B', '0', "ended a minute ago"}}, "text");
  WriteFile(folder_ + "0031240501.bak", "another file of the base name");
  Station("0031240530", "240530", "ＮＨＫ総合", {{"1100", "1200", 1, 'B', '0', "29 days ahead"}});
  Station("0031240601", "240601", "ＮＨＫ総合", {{"1100", "1200", 1, 'B', '0', "31 days ahead"}});
  Station("0099240501", "240501", "未知の局", {{"1300", "1400", 1, 'B', '0', "unknown station"}});
  Station("0031240502", "240502", "ＮＨＫ総合", {}, "", ".ept", ".ep1");  // no programmes, no text
  // The detail file gets an extension that the build does not look for, so this programme file
  // stands without details.
  Station("0031240503", "240503", "ＮＨＫ総合", {{"1300", "1400", 1, 'B', '0', "no detail file"}}, "", ".ept", ".none");
  WriteFile(folder_ + "0031240504.ept", "not an EPG file");
  WriteFile(folder_ + "0031240504.ep1", "not an EPG file");
  CEpgTable t;
  Build(t, &channels_);
  // Staying on disk and reaching the table are separate results: 0503 without details and the
  // undecodable 0504 keep their files, yet only 30 May becomes a day.
  EXPECT_EQ(Files(), (std::set<std::string>{"0031240530.ept", "0031240530.ep1", "0031240503.ept", "0031240503.none",
                                            "0031240504.ept", "0031240504.ep1"}));
  EXPECT_EQ(Dates(t), (std::vector<std::string>{"20240530"}));
}

// Hours past 23 count on into the next day: 2530 is 1530 minutes, or 01:30 after midnight. At
// 23:00 that end is still ahead, while 2230 is half an hour back and the file is deleted.
TEST_F(EpgBuildTest, EndPastMidnightRollsIntoNextMonthAndYear) {
  struct Case {
    int y, mo, d, h, mi;
    const char* date;
    const char* end;
    bool kept;
  } cases[] = {
      {2024, 4, 30, 23, 0, "240430", "2530", true},  // ends 1 May 01:30
      {2024, 4, 30, 23, 0, "240430", "2230", false},
      {2024, 12, 31, 23, 0, "241231", "2530", true},  // ends 1 January 01:30
      {2024, 12, 31, 23, 0, "241231", "2230", false},
  };
  for (const auto& c : cases) {
    // A file kept by one case would be built again in the next, so the folder is emptied each
    // time.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    SetClock(c.y, c.mo, c.d, c.h, c.mi);
    // The base name carries no date, so the day has to come from the file's contents.
    Station("0031x", c.date, "ＮＨＫ総合", {{"2200", c.end, 1, 'B', '0', "late"}});
    CEpgTable t;
    Build(t, &channels_);
    EXPECT_EQ(Files().count("0031x.ept"), c.kept ? 1u : 0u) << c.date << " " << c.end;
    EXPECT_EQ(t.GetDayCount(), c.kept ? 1u : 0u);
  }
}

// Both stations lead to number 4 on the same day. The one from 0004 takes the number, and 0005
// loses its programme file and its detail file.
TEST_F(EpgBuildTest, SecondStationOnATakenNumberIsDeleted) {
  Station("0004240501", "240501", "日本テレビ", {{"1300", "1400", 1, 'B', '0', "first"}});
  Station("0005240501", "240501", "ＴＢＳテレビ", {{"1300", "1400", 1, 'B', '0', "second"}});
  CEpgTable t;
  Build(t, &channels_);
  EXPECT_EQ(Files(), (std::set<std::string>{"0004240501.ept", "0004240501.ep1"}));
  ASSERT_EQ(t.GetDayCount(), 1u);
  EXPECT_EQ(t.GetDayAt(0)->channels.size(), 1u);
  EXPECT_EQ(t.GetDayAt(0)->channels[0]->numberText, " 04 ");
}

TEST_F(EpgBuildTest, ChannelsInNumberOrderDatesInOrderWithMixedCaseNames) {
  // Names A, B and C hold 3, 2 and 1 May, so name order would give the days backwards. The
  // extensions differ in case to show that .EPT pairs with .EP1 and .ept with .Ep1.
  Station("0031C", "240501", "ＮＨＫ総合", {{"1300", "1400", 1, 'B', '0', "<CC天気 CC>"}}, "", ".EPT", ".EP1");
  Station("0031A", "240503", "ＮＨＫ総合", {{"1300", "1400", 1, 'B', '0', "three"}}, "", ".ept", ".Ep1");
  Station("0031B", "240502", "ＮＨＫ総合", {{"1300", "1400", 1, 'B', '0', "two"}});
  // No programmes but a channel text: the station is kept and gets one all-day filler with that
  // text, unlike 0031240502 in the stale file test.
  Station("0004A", "240501", "日本テレビ", {}, "放送休止\n");
  WriteFile(folder_ + "KC000001.KCT",
            epggen::EncodeEpgFile(epggen::GenreFile({{"B*", "ドラマ"}, {"B0", "国内"}}), 5, true, true));
  WriteFile(folder_ + "TIME.TCT", epggen::EncodeEpgFile(epggen::TimeTableFile({{"0500", "2900"}}), 1, true, true));
  CEpgTable t;
  t.searchKeyword = "出演者";
  Build(t, &channels_);
  EXPECT_EQ(Dates(t), (std::vector<std::string>{"20240501", "20240502", "20240503"}));
  const CEpgDay* day = t.GetDayAt(0);
  ASSERT_EQ(day->channels.size(), 2u);
  EXPECT_EQ(day->channels[0]->numberText, " 01 ");
  EXPECT_EQ(day->channels[1]->numberText, " 04 ");
  const CEpgProgram& filler = *day->channels[1]->programs.at(0);
  EXPECT_EQ(filler.allDay, 1);
  // The line feed of the channel text comes out as a carriage return and line feed.
  EXPECT_EQ(filler.text, "放送休止\r\n");
  const CEpgProgram& p = *day->channels[0]->programs.at(0);
  EXPECT_EQ(p.detail, "詳細 出演者 ");
  EXPECT_EQ(p.hit, 0);  // "出演者 " with its blank is the word
  // The title's word comes before the detail's word, and each keeps the blank that stood inside
  // its mark.
  EXPECT_EQ(t.keywords, (CWordList{"天気 ", "出演者 "}));
  EXPECT_EQ(t.genres.size(), 2u);
  EXPECT_EQ(t.timeTable.pairs.size(), 1u);
  EXPECT_EQ(p.startHour, 13);
  ASSERT_NE(t.GetFirstHourSlot(0), nullptr);
  // Retimed: the filler takes the whole chain of its day.
  EXPECT_EQ(filler.start, "1300");
  EXPECT_EQ(filler.end, "1400");
  EXPECT_EQ(t.GetFirstHourSlot(0)->GetChannelOffset("日本テレビ"), 0u);
  std::vector<video::GuideChannelName> names = GuideChannelNames(t);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].numberText, " 04 ");
}

// A title line met again in the build keeps its measured height and its listed words, but
// each programme's detail still counts: for the cell's least height and for the keywords.
// A programme copied out of the table keeps its texts after the table is gone.
TEST_F(EpgBuildTest, RepeatedTitleLinesWithTheirOwnDetails) {
  const std::string title = "同じ <CC天気 CC>";
  // Ids 1 and 2 find a detail and id 9 finds none, so one title line meets three different detail
  // states.
  WriteFile(folder_ + "0031A.ept", epggen::EncodeEpgFile(epggen::ProgramFile("240502", "ＮＨＫ総合",
                                                                             {{"0500", "0600", 1, 'B', '0', title},
                                                                              {"0600", "0700", 2, 'B', '0', title},
                                                                              {"0700", "0800", 9, 'B', '0', title}}),
                                                         0, true, true));
  WriteFile(
      folder_ + "0031A.ep1",
      epggen::EncodeEpgFile(epggen::DetailFile("ＮＨＫ総合", {{1, "詳細 <PP出演者 PP>"}, {2, "別の詳細 <PP司会 PP>"}}),
                            4, true, true));
  // Declared outside the block so that it outlives the table it is copied from.
  CEpgProgram copy;
  {
    CEpgTable t;
    Build(t, &channels_);
    ASSERT_EQ(t.GetDayCount(), 1u);
    const auto& programs = t.GetDayAt(0)->channels.at(0)->programs;
    ASSERT_EQ(programs.size(), 3u);
    struct {
      const char* detail;
      CWordList words;
      std::uint32_t height;  // one monospace line + 8; at least 39 with a detail
    } want[] = {
        {"詳細 出演者 ", {"天気 ", "出演者 "}, 39}, {"別の詳細 司会 ", {"天気 ", "司会 "}, 39}, {"", {"天気 "}, 26}};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(programs[i]->text, "同じ 天気 ") << i;
      EXPECT_EQ(programs[i]->detail, want[i].detail) << i;
      EXPECT_EQ(programs[i]->words, want[i].words) << i;
      EXPECT_EQ(programs[i]->height, want[i].height) << i;
    }
    // The table lists a word once, in the order first met: the title's word occurs three times but
    // stands here once.
    EXPECT_EQ(t.keywords, (CWordList{"天気 ", "出演者 ", "司会 "}));
    copy = *programs[1];
  }
  EXPECT_EQ(copy.text, "同じ 天気 ");
  EXPECT_EQ(copy.detail, "別の詳細 司会 ");
  EXPECT_EQ(copy.words, (CWordList{"天気 ", "司会 "}));
}

// The folder lists stations by code; the channels come out by number whatever that order.
TEST_F(EpgBuildTest, ChannelsListedOutOfNumberOrderComeOutByNumber) {
  // Code 1 has number 3 and code 3 has number 1, so going through the stations by code meets the
  // numbers as 3, 5, 1, 2, 4, 6.
  const int numbers[] = {3, 5, 1, 2, 4, 6};  // of the station codes 1 to 6
  std::string table;
  for (int code = 1; code <= 6; ++code)
    table += chtable::ChannelRecord(numbers[code - 1], 10 * code, "局" + std::to_string(code), 0, code);
  chtable::CChannelTable channels;
  channels.LoadFromBytes(table);
  // day[5] is the last digit of the date, so code 3 on 2 May gets the base name 00032 and no two
  // files collide.
  for (int code = 1; code <= 6; ++code)
    for (const char* day : {"240501", "240502"})
      Station("000" + std::to_string(code) + day[5], day, "局" + std::to_string(code),
              {{"1300", "1400", 1, 'B', '0', "t"}});
  CEpgTable t;
  Build(t, &channels);
  ASSERT_EQ(t.GetDayCount(), 2u);
  for (std::size_t d = 0; d < 2; ++d) {
    std::vector<std::string> order;
    for (const auto& c : t.GetDayAt(d)->channels) order.push_back(c->numberText);
    EXPECT_EQ(order, (std::vector<std::string>{" 01 ", " 02 ", " 03 ", " 04 ", " 05 ", " 06 "}));
  }
}

// Without a table no station can be looked up. If that counted as an unknown station, the build
// would empty the folder, so even the programme that ended at 11:59 stays.
TEST_F(EpgBuildTest, NothingIsDeletedWithoutAChannelTable) {
  Station("0031240501", "240501", "ＮＨＫ総合", {{"1000", "1159", 1, 'B', '0', "ended"}});
  Station("0031240502", "240502", "ＮＨＫ総合", {{"1000", "1100", 1, 'B', '0', "current"}});
  const auto before = Files();
  chtable::CChannelTable empty;
  // A null pointer and a table without entries must behave alike.
  const chtable::CChannelTable* tables[] = {nullptr, &empty};
  for (const chtable::CChannelTable* table : tables) {
    CEpgTable t;
    Build(t, table);
    EXPECT_EQ(t.GetDayCount(), 0u);
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(EpgBuildTest, FolderSettings) {
  CEpgTable t;
  EXPECT_EQ(GetEpgDataFolder(), "");
  EXPECT_EQ(t.Build(), 0);  // no setting: no folder at all, never the current directory

  // The setting is stored without a closing slash, and GetEpgDataFolder returns it with one.
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, kEpgKey, "EPG data", path("EPG")), ERROR_SUCCESS);
  EXPECT_EQ(GetEpgDataFolder(), folder_);
  Station("0031240501", "240501", "ＮＨＫ総合", {{"1300", "1400", 1, 'B', '0', "x"}});
  // Needed before Build: without channels the day count would stay 0, as the test above shows.
  t.SetChannelTable(&channels_);
  EXPECT_EQ(t.Build(), 1);
  EXPECT_EQ(t.GetDayCount(), 1u);
}

}  // namespace
