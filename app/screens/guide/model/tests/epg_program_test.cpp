/*
 * Checks the programme, channel, day and table types on programmes made in memory, without files
 * or a clock. Each programme made by Prog carries its own start and end as its text, so a lookup
 * or a walk can be checked by comparing strings.
 */
#include <gtest/gtest.h>

#include "app/screens/guide/model/epg_table.h"

namespace {

using namespace guide;

// The hour and minute are filled in only for a four-digit start, so an all-day filler with an
// empty start keeps the defaults.
std::unique_ptr<CEpgProgram> Prog(const char* start, const char* end, bool allDay = false) {
  auto p = std::make_unique<CEpgProgram>();
  p->start = start;
  p->end = end;
  p->allDay = allDay;
  if (p->start.size() == 4) {
    p->startHour = std::uint8_t((start[0] - '0') * 10 + start[1] - '0');
    p->startMinute = std::uint8_t((start[2] - '0') * 10 + start[3] - '0');
  }
  p->text = std::string(start) + "-" + end;
  return p;
}

TEST(EpgProgram, EndMinuteAndNumberText) {
  CEpgProgram p;
  for (auto [end, m] : {std::pair{"2400", 1440u}, {"2530", 1530u}, {"0930", 570u}, {"0000", 0u}}) {
    p.end = end;
    EXPECT_EQ(p.GetEndMinute(), m) << end;
  }
  EXPECT_EQ(NumberText(5), " 05 ");
  EXPECT_EQ(NumberText(123), " 123 ");
}

// The 2330-2430 programme runs from minute 1410 to 1470, so it also answers for minutes 0 to 29 of
// the clock: 29 + 1440 = 1469 is still inside.
TEST(EpgProgram, FindProgramAt) {
  CEpgChannel ch;
  ch.AddProgram(Prog("0500", "0600"));
  ch.AddProgram(Prog("2330", "2430"));
  struct {
    unsigned m;
    const char* want;
  } cases[] = {
      {299, nullptr},
      {300, "0500-0600"},
      {359, "0500-0600"},
      {360, nullptr},
      {1410, "2330-2430"},
      {1469, "2330-2430"},
      {1470, nullptr},
      {0, "2330-2430"},
      {29, "2330-2430"},
      // End-exclusive: 2330-2430 ends at minute 30 of the next day and does not cover it.
      {30, nullptr},
  };
  for (const auto& c : cases) {
    CEpgProgram* p = ch.FindProgramAt(c.m);
    EXPECT_EQ(p ? p->text : std::string("none"), c.want ? c.want : "none") << c.m;
  }
  CEpgChannel filler;
  filler.AddProgram(Prog("0500", "0600"));
  filler.AddProgram(Prog("", "2400", true));
  // Minute 320 is 05:20, where the timed programme wins over the filler; minute 100 has only the
  // filler.
  EXPECT_EQ(filler.FindProgramAt(320)->text, "0500-0600");
  EXPECT_TRUE(filler.FindProgramAt(100)->allDay);
  EXPECT_EQ(CEpgChannel().FindProgramAt(0), nullptr);
}

TEST(EpgProgram, KeywordHitsAreWholeWords) {
  CEpgChannel ch;
  ch.AddProgram(Prog("0500", "0600"));
  ch.programs[0]->words = {"山田太郎", "ニュース"};
  // This is only the beginning of a stored word, so it does not count.
  ch.MarkKeywordHits("山田");
  EXPECT_EQ(ch.programs[0]->hit, 0);
  ch.MarkKeywordHits("ニュース");
  EXPECT_EQ(ch.programs[0]->hit, 1);
  // Hiragana does not match the katakana word, and the hit set just before is taken back.
  ch.MarkKeywordHits("にゅーす");
  EXPECT_EQ(ch.programs[0]->hit, 0);
  // A cleared keyword marks nothing, even a programme with an empty word.
  ch.programs[0]->words = {"", "ニュース"};
  ch.MarkKeywordHits("ニュース");
  ch.MarkKeywordHits("");
  EXPECT_EQ(ch.programs[0]->hit, 0);
}

TEST(EpgProgram, TableDaysChannelsAndIterator) {
  CEpgTable t;
  EXPECT_EQ(t.GetDayCount(), 0u);
  EXPECT_EQ(t.GetDayAt(0), nullptr);
  EXPECT_EQ(t.GetDayDate(0), "");
  // A null day is allowed and gives an iterator without positions.
  CEpgIterator none(t.GetDayAt(0));
  EXPECT_EQ(none.Begin(), nullptr);
  EXPECT_FALSE(none.GetPosition());

  CEpgScanRecord a{"20240502", "ＮＨＫ総合", " 01 ", "0031", {}};
  CEpgScanRecord b{"20240501", "ＮＨＫ総合", " 01 ", "0031", {}};
  CEpgScanRecord c{"20240502", "ＮＨＫ総合", " 01 ", "0131", {}};
  t.AddProgram(a, Prog("0500", "0600"));
  // Added second but dated earlier, so it becomes day 0.
  t.AddProgram(b, Prog("0400", "0500"));
  t.AddProgram(a, Prog("0600", "2530"));
  t.AddProgram(c, Prog("0700", "0800"));
  ASSERT_EQ(t.GetDayCount(), 2u);
  EXPECT_EQ(t.GetDayDate(0), "20240501");
  CEpgDay* day = t.GetDayAt(1);
  ASSERT_EQ(day->channels.size(), 2u);  // the same name with another key is another channel
  day->ComputeSpan();
  EXPECT_EQ(day->GetFirstStart(), 300u);
  // The longest end of any channel counts: 2530 is 1530 minutes, although the channel added last
  // ends at 0800.
  EXPECT_EQ(day->GetLastEnd(), 1530u);

  CEpgIterator it(day);
  it.Begin();
  std::vector<std::string> seen;
  while (it.GetPosition()) {
    it.GetNext();
    // BeginPrograms has to follow each GetNext, since the program position belongs to the channel
    // just reached.
    it.BeginPrograms();
    while (it.GetProgramPosition()) seen.push_back(it.GetNextProgram()->text.str());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0500-0600", "0600-2530", "0700-0800"}));

  t.AddKeyword("a");
  t.AddKeyword("b");
  t.AddKeyword("a");
  EXPECT_EQ(t.keywords, (CWordList{"a", "b"}));
}

}  // namespace
