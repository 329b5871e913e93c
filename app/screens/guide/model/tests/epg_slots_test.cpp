/*
 * Checks how a day's programmes are spread over a chain of hour slots. Place cuts a programme at
 * the full hours and shares its height out by minutes; Retime then raises each slot to its tallest
 * cell, pads the lower cells and writes the resulting heights back to the programmes. The tests
 * look at the chain before or after Retime, so the same slot can show 24 at first and its real
 * height later.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/screens/guide/model/epg_slots.h"

namespace {

using namespace guide;

// The day works with plain pointers, so owned holds the programmes and, being declared first, is
// destroyed after day. The unique_ptr keeps each address stable while the vector grows.
struct Fixture {
  std::vector<std::unique_ptr<CEpgProgram>> owned;
  CEpgDaySlots day{"20240501"};
  CEpgProgram* Add(const char* station, const char* start, const char* end, std::uint32_t height) {
    auto p = std::make_unique<CEpgProgram>();
    p->start = start;
    p->end = end;
    p->startHour = std::uint8_t((start[0] - '0') * 10 + start[1] - '0');
    p->startMinute = std::uint8_t((start[2] - '0') * 10 + start[3] - '0');
    // Times and height must be set before Place, which splits the programme by them.
    p->height = height;
    owned.push_back(std::move(p));
    day.Place(station, owned.back().get());
    return owned.back().get();
  }
  // "start:height" of every slot.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Slots() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> v;
    for (const CEpgHourSlot* s = day.GetFirstHourSlot(); s; s = s->GetNext())
      v.emplace_back(s->GetStart(), s->GetHeight());
    return v;
  }
  // (share, minutes) pieces of a station, slot by slot.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Pieces(const std::string& station) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> v;
    for (const CEpgHourSlot* s = day.GetFirstHourSlot(); s; s = s->GetNext())
      for (const auto& c : s->Cells())
        if (c.stationName == station)
          for (const auto& e : c.entries) v.emplace_back(e.share, e.minutes);
    return v;
  }
};

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST(HourSlots, Splits) {
  {
    Fixture f;
    CEpgProgram* p = f.Add("A", "1000", "1030", 40);
    f.day.Retime();
    EXPECT_EQ(f.Slots(), (Pairs{{600, 40}}));
    EXPECT_EQ(p->height, 40u);
  }
  {
    Fixture f;
    // Thirty minutes fall on each side of 1100, so the height of 60 splits into 30 and 30.
    f.Add("A", "1030", "1130", 60);
    EXPECT_EQ(f.Pieces("A"), (Pairs{{30, 30}, {30, 30}}));
  }
  {
    Fixture f;
    // 0940 to 1210 is 150 minutes with a height of 150, so each piece's share equals its minutes:
    // 20, 60, 60 and 10.
    f.Add("A", "0940", "1210", 150);
    EXPECT_EQ(f.Pieces("A"), (Pairs{{20, 20}, {60, 60}, {60, 60}, {10, 10}}));
    // Retime has not run, so the slots still show 24 although a piece of 60 is in them.
    EXPECT_EQ(f.Slots(), (Pairs{{540, 24}, {600, 24}, {660, 24}, {720, 24}}));
  }
  {
    Fixture f;  // start == end: zero minutes, no division
    CEpgProgram* p = f.Add("A", "1000", "1000", 30);
    EXPECT_EQ(f.Pieces("A"), (Pairs{{30, 0}}));
    f.day.Retime();
    EXPECT_EQ(f.Slots(), (Pairs{{600, 30}}));
    EXPECT_EQ(p->height, 30u);
  }
}

TEST(HourSlots, GrowAndPad) {
  Fixture f;
  CEpgProgram* a1 = f.Add("A", "1000", "1020", 10);
  CEpgProgram* a2 = f.Add("A", "1020", "1100", 20);
  // B needs 50 while A's two programmes need 10 + 20 = 30, which leaves 20 to hand out in A's
  // cell.
  CEpgProgram* b = f.Add("B", "1000", "1100", 50);
  f.day.Retime();
  EXPECT_EQ(f.Slots(), (Pairs{{600, 50}}));
  // a1: 10/20 = 0.5 is not more than 50 * 20 / 60 = 16.7: not full, so it grows by 20.
  EXPECT_EQ(a1->height, 30u);
  EXPECT_EQ(a2->height, 20u);
  EXPECT_EQ(b->height, 50u);
  // A's shares now add up to 30 + 20 = 50, the slot's height; the whole pad went to the first
  // programme.
  EXPECT_EQ(f.Pieces("A"), (Pairs{{30, 20}, {20, 40}}));
}

// More programmes of a channel in an hour than a cell keeps in itself, and more stations
// than the day's name table first holds: the entries keep their order and the pad, the
// cells their names.
TEST(HourSlots, ManyProgrammesAndStations) {
  Fixture f;
  std::vector<CEpgProgram*> a;
  for (const char* start : {"1000", "1010", "1020", "1030", "1040", "1050"}) {
    std::string end = start;
    // Raising the tens digit adds ten minutes; 1050 would become 1060, which the next line turns
    // into 1100.
    end[2] = char(end[2] + 1);
    a.push_back(f.Add("A", start, end == "1060" ? "1100" : end.c_str(), 10));
  }
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("ステーション" + std::to_string(i));
  for (const std::string& n : names) f.Add(n.c_str(), "1000", "1100", 90);
  f.day.Retime();
  EXPECT_EQ(f.Slots(), (Pairs{{600, 90}}));
  // The six programmes add up to 60 in a slot of 90, and the missing 30 all goes to the first: 10
  // + 30 = 40.
  EXPECT_EQ(f.Pieces("A"), (Pairs{{40, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}));
  EXPECT_EQ(a[0]->height, 40u);
  EXPECT_EQ(a[5]->height, 10u);
  const auto& cells = f.day.GetFirstHourSlot()->Cells();
  ASSERT_EQ(cells.size(), 41u);
  EXPECT_EQ(cells[0].stationName, "A");
  // Cells stand in the order in which stations were first placed; A came first, hence i + 1.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(cells[i + 1].stationName, names[i]);
  EXPECT_EQ(f.Pieces(names.back()), (Pairs{{90, 60}}));
}

TEST(HourSlots, GapsAndEarlierStarts) {
  {
    Fixture f;
    f.Add("A", "0800", "0900", 30);
    // Walking on from 0800 creates the slots for 0900 and 1000, which stay without cells at 24
    // even after Retime.
    f.Add("A", "1100", "1200", 30);
    f.day.Retime();
    EXPECT_EQ(f.Slots(), (Pairs{{480, 30}, {540, 24}, {600, 24}, {660, 30}}));
    EXPECT_TRUE(f.day.GetFirstHourSlot()->GetNext()->Cells().empty());
  }
  {
    Fixture f;
    f.Add("A", "0800", "0830", 30);
    // An earlier start puts a slot in front of the chain without filling the hours between.
    f.Add("A", "0500", "0530", 30);
    EXPECT_EQ(f.Slots(), (Pairs{{300, 24}, {480, 24}}));  // a gap until something crosses it
    f.Add("B", "0500", "0700", 60);
    EXPECT_EQ(f.Slots(), (Pairs{{300, 24}, {360, 24}, {480, 24}}));
  }
  {
    // A later programme walks from the first slot across the gap, as every placement does,
    // whatever was placed last.
    Fixture f;
    f.Add("A", "0800", "0830", 30);
    f.Add("A", "0900", "0930", 30);
    f.Add("B", "0500", "0530", 30);
    // The chain is 300, 480, 540 here. The walk to 1000 starts at 300, so it fills in 360 and 420
    // before it adds 600.
    f.Add("C", "1000", "1030", 30);
    EXPECT_EQ(f.Slots(), (Pairs{{300, 24}, {360, 24}, {420, 24}, {480, 24}, {540, 24}, {600, 24}}));
    // This slot exists by now, so C's pieces come out in slot order, not in the order of placing.
    f.Add("C", "0600", "0630", 30);
    f.Add("C", "1100", "1130", 30);
    EXPECT_EQ(f.Pieces("C"), (Pairs{{30, 30}, {30, 30}, {30, 30}}));
  }
}

TEST(HourSlots, AllDayAndChannelOffset) {
  {
    Fixture f;
    auto p = std::make_unique<CEpgProgram>();
    p->allDay = 1;
    p->end = "2400";
    p->height = 33;
    // A filler alone creates no slot, and Retime leaves its height as it was.
    f.day.Place("A", p.get());
    f.day.Retime();
    EXPECT_EQ(f.day.GetFirstHourSlot(), nullptr);
    EXPECT_EQ(p->height, 33u);
  }
  Fixture f;
  for (const char* h : {"0500", "0600", "0700", "0800", "0900", "1000", "1100"}) {
    std::string end = h;
    end[1] = char(end[1] + 1);
    // For 0900 the raised digit is the character after '9', a colon, so the end is put right here.
    if (end == "0:00") end = "1000";
    f.Add("A", h, end == "0:00" ? "1000" : end.c_str(), 30);
  }
  f.Add("B", "1200", "1300", 40);
  auto filler = std::make_unique<CEpgProgram>();
  filler->allDay = 1;
  filler->end = "2400";
  f.day.Place("C", filler.get());
  f.day.Retime();
  const CEpgHourSlot* first = f.day.GetFirstHourSlot();
  // B starts in the eighth slot, below seven slots of 30 each.
  EXPECT_EQ(first->GetChannelOffset("B"), 7u * 30u);
  EXPECT_EQ(first->GetChannelOffset("A"), 0u);
  EXPECT_EQ(first->GetTotalHeight(), 7u * 30u + 40u);
  // The filler spans the chain from its first slot, and every slot has a cell for it.
  EXPECT_EQ(filler->start, "0500");
  EXPECT_EQ(filler->end, "1300");
  // The filler gets the height of the whole chain, 7 * 30 + 40 = 250.
  EXPECT_EQ(filler->height, 250u);
  EXPECT_EQ(first->GetChannelOffset("C"), 0u);
  // A station without a cell gives the full height, the same as running off the end of the chain.
  EXPECT_EQ(first->GetChannelOffset("nobody"), 250u);
}

TEST(HourSlots, MeasuredHeight) {
  MonospaceMeasurer m;
  CEpgProgram p;
  const GuideCellMetrics metrics = GuideMetricsForFontSize(0);  // 176 wide, 18 high
  EXPECT_EQ(MeasureProgramHeight(p, m, metrics), 26u);          // one line + 8
  p.text = std::string(40, 'x');                                // 40 * 9 = 360 px over 149 px: three lines
  // 360 / 149 is about 2.4, rounded up to three lines: 3 * 18 + 8 = 62.
  EXPECT_EQ(MeasureProgramHeight(p, m, metrics), 3u * 18u + 8u);
  p.text = "x";
  p.detail = "detail";
  // One line alone would give 26; the detail lifts it to the least height of 39, which the other
  // font size shares.
  EXPECT_EQ(MeasureProgramHeight(p, m, metrics), 39u);
  EXPECT_EQ(MeasureProgramHeight(p, m, GuideMetricsForFontSize(2)), 39u);
  p.detail = "";
  // Without a detail that least height does not apply, and the smaller font's single line counts.
  EXPECT_EQ(MeasureProgramHeight(p, m, GuideMetricsForFontSize(2)), 20u);
}

}  // namespace
