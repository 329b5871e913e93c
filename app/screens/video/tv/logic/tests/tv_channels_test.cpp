/*
 * Checks the choice of what the TV pane tunes against a four-entry channel table: the key for a
 * code, the neighbouring channels in both directions, and the cycle of the input button. The
 * functions under test keep no state, so each expectation stands alone and their order is free.
 * Failing table rows print the shown number or the row's label.
 */
#include "app/screens/video/tv/logic/tv_channels.h"

#include <gtest/gtest.h>

namespace {

using video::tv::InputStep;

// The numbers have gaps, so a neighbour is found by its place in the table and not by adding one.
// Each key is the number plus 100, which shows at once whether a result is a number or a key.
chtable::CChannelTable Table() {
  chtable::CChannelTable t;
  t.Add({"One", 1, 101, 0});
  t.Add({"Three", 3, 103, 0});
  t.Add({"Five", 5, -1, 0});  // no key
  t.Add({"Eight", 8, 108, 0});
  return t;
}

TEST(SelectChannel, KeyForCode) {
  const auto t = Table();
  const chtable::CChannelTable empty;
  EXPECT_EQ(video::tv::SelectChannel(3, t), 103);
  EXPECT_EQ(video::tv::SelectChannel(0x10003, t), 103);  // only the low 16 bits count
  // 0x40002 and 0x50001 have no entry in the table; they come back unchanged because input codes
  // are answered before the lookup.
  EXPECT_EQ(video::tv::SelectChannel(0x40002, t), 0x40002);
  EXPECT_EQ(video::tv::SelectChannel(0x50001, t), 0x50001);
  // Nothing to tune: the caller answers failure.
  EXPECT_EQ(video::tv::SelectChannel(5, t), std::nullopt);
  EXPECT_EQ(video::tv::SelectChannel(9, t), std::nullopt);
  EXPECT_EQ(video::tv::SelectChannel(1, empty), std::nullopt);
}

TEST(SkipUpDown, StepAndWrap) {
  const auto t = Table();
  const chtable::CChannelTable empty;
  struct Case {
    int shown;
    std::optional<int> up, down;  // SkipUp (channel down), SkipDown (channel up)
  } const cases[] = {
      {1, 8, 3},                        // first: channel down wraps to the last
      {8, 5, 1},                        // last: channel up wraps to the first; an entry without key is taken
      {3, 1, 5},                        //
      {5, std::nullopt, std::nullopt},  // the shown number has no key
      {9, std::nullopt, std::nullopt},  // not in the table
      {0x40001, std::nullopt, std::nullopt},
      {0x50002, std::nullopt, std::nullopt},
  };
  // Both directions are checked from the same shown number. From 8, the last of four entries,
  // `SkipDown` wraps to index 0 and gives 1, while `SkipUp` gives 5.
  for (const Case& c : cases) {
    EXPECT_EQ(video::tv::SkipUp(c.shown, t), c.up) << c.shown;
    EXPECT_EQ(video::tv::SkipDown(c.shown, t), c.down) << c.shown;
  }
  EXPECT_EQ(video::tv::SkipUp(1, empty), std::nullopt);
  EXPECT_EQ(video::tv::SkipDown(1, empty), std::nullopt);
}

TEST(NextInput, Cycles) {
  struct Case {
    const char* what;
    int source, composite, svideo;
    bool noSVideo;
    int lastTuner;
    InputStep want;
  } const cases[] = {
      {"tuner to V1", 3, 2, 0, false, 3, {InputStep::kSelect, 0x40001}},
      {"V1 to V2", 0x40001, 2, 0, false, 3, {InputStep::kSelect, 0x40002}},
      {"V2 back to the tuner", 0x40002, 2, 0, false, 3, {InputStep::kSelect, 3}},
      {"V2 to S1", 0x40002, 2, 1, false, 3, {InputStep::kSelect, 0x50001}},
      {"V2 on a model without S-video", 0x40002, 2, 1, true, 3, {InputStep::kSelect, 3}},
      {"S1 to S2", 0x50001, 2, 2, false, 3, {InputStep::kSelect, 0x50002}},
      {"S2 to a tuner never shown", 0x50002, 2, 2, false, 0, {InputStep::kNextChannel, 0}},
      {"tuner to S1 without composite", 3, 0, 1, false, 3, {InputStep::kSelect, 0x50001}},
      {"tuner without inputs", 3, 0, 1, true, 3, {InputStep::kNothing, 0}},
      {"tuner with no inputs at all", 3, 0, 0, false, 3, {InputStep::kNothing, 0}},
  };
  for (const Case& c : cases) {
    // For V2 to S1 the input number is 2, and 2 + 1 exceeds the two composite inputs, so the step
    // moves on to 0x50001 as one S-video input exists.
    const InputStep s = video::tv::NextInput(c.source, c.composite, c.svideo, c.noSVideo, c.lastTuner);
    EXPECT_EQ(s.kind, c.want.kind) << c.what;
    EXPECT_EQ(s.code, c.want.code) << c.what;
  }
}

}  // namespace
