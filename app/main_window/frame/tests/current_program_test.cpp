// The programme broadcast now on a channel: the day it lies in (late-night programmes count
// for the day they are listed in), the channel by its number, the programme covering now.
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window/frame/current_program.h"

namespace {

// Two channels (4 and 8) on 2026-12-17 and one (4) on 2026-12-18; times as in the files.
class CurrentProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add("20261217", " 04 ", "朝の番組", "0100", "0500");  // same-day early morning
    Add("20261217", " 04 ", "昼の番組", "1200", "1300");
    Add("20261217", " 04 ", "深夜の番組", "2500", "2630");  // 01:00-02:30 of the 18th
    Add("20261217", " 08 ", "八の番組", "1200", "1400");
    Add("20261218", " 04 ", "翌日の番組", "0500", "0600");
    for (std::size_t i = 0; i < table.GetDayCount(); ++i) table.GetDayAt(i)->ComputeSpan();
  }
  void Add(const char* date, const char* number, const char* title, const char* start, const char* end) {
    guide::CEpgScanRecord r;
    r.date = date;
    r.numberText = number;
    r.stationName = number;
    r.stationKey = number;
    auto p = std::make_unique<guide::CEpgProgram>();
    p->text = title;
    p->start = start;
    p->end = end;
    p->startHour = std::uint8_t((start[0] - '0') * 10 + (start[1] - '0'));
    p->startMinute = std::uint8_t((start[2] - '0') * 10 + (start[3] - '0'));
    table.AddProgram(r, std::move(p));
  }
  guide::CEpgTable table;
};

TEST_F(CurrentProgramTest, FindsTheProgrammeOnTheAir) {
  struct Case {
    WORD day, hour, minute;
    int channel;
    const char* date;   // of the day found; null: nothing
    const char* title;  // null: no programme at that time
  } cases[] = {
      {17, 12, 30, 4, "20261217", "昼の番組"},
      {17, 13, 30, 8, "20261217", "八の番組"},
      {17, 12, 59, 4, "20261217", "昼の番組"},
      {17, 13, 0, 4, "20261217", nullptr},       // the end is not part of a programme
      {18, 1, 30, 4, "20261217", "深夜の番組"},  // not the 17th's early morning
      {18, 2, 30, 4, "20261217", nullptr},       // the 17th's last minute: its channel, no programme
      {18, 3, 0, 4, nullptr, nullptr},           // the 17th is over, the 18th begins at 05:00
      {18, 5, 30, 4, "20261218", "翌日の番組"},
      {17, 0, 30, 4, nullptr, nullptr},  // before the first day begins
      {17, 12, 0, 9, nullptr, nullptr},  // no such channel
      {19, 12, 0, 4, nullptr, nullptr},  // every day over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.day << " " << c.hour << ":" << c.minute << " ch " << c.channel);
    SYSTEMTIME now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = c.day;
    now.wHour = c.hour;
    now.wMinute = c.minute;
    const shell::CurrentProgram found = shell::FindCurrentProgram(table, c.channel, now);
    if (!c.date) {
      EXPECT_EQ(found.day, nullptr);
      EXPECT_EQ(found.channel, nullptr);
      EXPECT_EQ(found.program, nullptr);
      continue;
    }
    ASSERT_NE(found.day, nullptr);
    EXPECT_EQ(found.day->date, c.date);
    ASSERT_NE(found.channel, nullptr);
    if (c.title) {
      ASSERT_NE(found.program, nullptr);
      EXPECT_EQ(found.program->text, c.title);
    } else {
      EXPECT_EQ(found.program, nullptr);
    }
  }
}

}  // namespace
