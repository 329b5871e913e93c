/*
 * Checks which programme is found for a channel and a time, when it ends, and when the programme
 * files are read again. The fixture writes three days for one channel, with late programmes whose
 * hours run past 24. The same times go through FindProgrammeAt and through the link's GetEPG and
 * GetEPGEndTime, so the three must agree. The decode count belongs to the process, so it is
 * compared with an earlier reading and not with a fixed number.
 */
#include "app/screens/video/libctrl/programme_lookup.h"

#include <gtest/gtest.h>

#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/libctrl/tests/epg_folder_fixture.h"

namespace video {
namespace {

class ProgrammeLookupTest : public testing::EpgFolderTest {
 protected:
  void SetUp() override {
    EpgFolderTest::SetUp();
    // The film ends at "2500", where the next programme starts, so a lookup at exactly 01:00 shows
    // which of the two owns the boundary.
    Station("0031", "261216", "日本テレビ",
            {{"2200", "2300", 1, 'B', '0', "夜のニュース"},
             {"2300", "2500", 2, 'B', '0', "映画"},
             {"2500", "2600", 3, 'B', '0', "深夜番組"}});
    Station("0031", "261217", "日本テレビ",
            {{"0600", "0700", 1, 'B', '0', "朝"}, {"2330", "2530", 2, 'B', '0', "深夜映画"}});
    Station("0031", "261231", "日本テレビ", {{"2500", "2600", 1, 'B', '0', "年越し"}});
  }
};

// At 01:30 on the 17th the clock "0130" matches nothing that day, but "2530" on the 16th lies
// between "2500" and "2600"; that end becomes 02:00 on the 17th. The start belongs to a programme
// and the end does not. The New Year case steps back across a month and a year.
TEST_F(ProgrammeLookupTest, LateNightTimesFindThePreviousDayAndEndsRollOver) {
  struct Case {
    int channel;
    SYSTEMTIME at;
    const char* title;  // nullptr: none
    SYSTEMTIME end;
  } cases[] = {
      {4, plat::MakeSystemTime(2026, 12, 17, 1, 30), "深夜番組", plat::MakeSystemTime(2026, 12, 17, 2, 0)},
      {4, plat::MakeSystemTime(2026, 12, 17, 0, 59), "映画", plat::MakeSystemTime(2026, 12, 17, 1, 0)},
      {4, plat::MakeSystemTime(2026, 12, 17, 1, 0), "深夜番組", plat::MakeSystemTime(2026, 12, 17, 2, 0)},
      {4, plat::MakeSystemTime(2026, 12, 17, 2, 0), nullptr, {}},  // the end is not inside
      {4, plat::MakeSystemTime(2026, 12, 16, 22, 30), "夜のニュース", plat::MakeSystemTime(2026, 12, 16, 23, 0)},
      {4, plat::MakeSystemTime(2026, 12, 17, 6, 0), "朝", plat::MakeSystemTime(2026, 12, 17, 7, 0)},
      {4, plat::MakeSystemTime(2026, 12, 17, 23, 45), "深夜映画", plat::MakeSystemTime(2026, 12, 18, 1, 30)},
      {4, plat::MakeSystemTime(2026, 12, 18, 1, 29), "深夜映画", plat::MakeSystemTime(2026, 12, 18, 1, 30)},
      {4, plat::MakeSystemTime(2027, 1, 1, 1, 30), "年越し", plat::MakeSystemTime(2027, 1, 1, 2, 0)},
      {6, plat::MakeSystemTime(2026, 12, 17, 6, 30), nullptr, {}},   // no file for the channel
      {13, plat::MakeSystemTime(2026, 12, 17, 6, 30), nullptr, {}},  // composite input
  };
  CMediaLibCtrl link;
  for (const auto& c : cases) {
    const std::string at = plat::FormatSystemTime(c.at, "%Y%m%d %H%M");
    const auto found = FindProgrammeAt(c.channel, c.at);
    // Must be an ASSERT, because `found` is dereferenced further down.
    ASSERT_EQ(found.has_value(), c.title != nullptr) << at;
    std::string title;
    SYSTEMTIME end{};
    EXPECT_EQ(link.GetEPG(c.channel, c.at, 0, title), c.title != nullptr ? 1 : 0) << at;
    EXPECT_EQ(link.GetEPGEndTime(c.channel, c.at, end), c.title != nullptr ? 1 : 0) << at;
    if (c.title == nullptr) {
      // GetEPG answers 0 here but still fills the empty title with the channel label.
      EXPECT_EQ(title, ChannelLabel(c.channel, c.at)) << at;
      continue;
    }
    EXPECT_EQ(found->program.text, c.title) << at;
    EXPECT_EQ(title, c.title) << at;
    EXPECT_EQ(plat::CompareSystemTime(end, c.end), 0) << at << " ends " << plat::FormatSystemTime(end, "%Y%m%d %H%M");
  }
}

// Hours from 24 on carry into the date: "2815" on 28 February 2024 is one day and 04:15, which
// lands on the leap day. A short time, a short date and a day 32 give no value.
TEST(ProgrammeEndTime, HoursPastMidnightMoveToTheNextDays) {
  struct Case {
    const char* date;
    const char* end;
    bool valid;
    SYSTEMTIME at;
  } cases[] = {
      {"20261217", "2530", true, plat::MakeSystemTime(2026, 12, 18, 1, 30)},
      {"20261231", "2400", true, plat::MakeSystemTime(2027, 1, 1, 0, 0)},
      {"20240228", "2815", true, plat::MakeSystemTime(2024, 2, 29, 4, 15)},
      {"20261217", "0930", true, plat::MakeSystemTime(2026, 12, 17, 9, 30)},
      {"20261217", "09", false, {}},
      {"2026121", "0930", false, {}},
      {"20261232", "0930", false, {}},
  };
  for (const auto& c : cases) {
    const auto end = ProgrammeEndTime(c.date, c.end);
    ASSERT_EQ(end.has_value(), c.valid) << c.date << " " << c.end;
    if (end) {
      EXPECT_EQ(plat::CompareSystemTime(*end, c.at), 0) << c.date << " " << c.end;
    }
  }
}

TEST_F(ProgrammeLookupTest, TheFolderIsDecodedOnlyWhenItsFilesChange) {
  const SYSTEMTIME at = plat::MakeSystemTime(2026, 12, 17, 6, 30);
  ASSERT_TRUE(FindProgrammeAt(4, at));
  // Read after the first lookup, which may itself decode the folder.
  const int loads = ProgrammeFolderLoadCount();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FindProgrammeAt(4, at)->program.text, "朝");
  EXPECT_EQ(ProgrammeFolderLoadCount(), loads);
  Station("0031", "261217", "日本テレビ", {{"0600", "0700", 1, 'B', '0', "朝の番組を差し替え"}});
  EXPECT_EQ(FindProgrammeAt(4, at)->program.text, "朝の番組を差し替え");
  // Station rewrites two files, yet the folder is decoded just once more.
  EXPECT_EQ(ProgrammeFolderLoadCount(), loads + 1);
}

}  // namespace
}  // namespace video
