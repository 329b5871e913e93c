/*
 * Table-driven checks of the video view's decision functions: small inputs go in, and the returned
 * number or action is compared with the expected one. The front panel tests differ, because their
 * call returns nothing they use; the result is read back from a state file under the machine
 * folder. That is why they need a fixture and why the order of sends matters there, while the
 * other tests keep no state between rows.
 */
#include "app/screens/video/view/facade_logic.h"

#include <gtest/gtest.h>

#include "platform/base/machine_root.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using video::MediaKeyAction;

// Capabilities matter at 9 alone: any bit of 0x1C00 leads on to 14, while 0x2200 shares no bit
// with that mask and wraps to 1. Once at 14 the walk goes 15, 16, 1 whatever the capabilities.
// S/PDIF decides the step after 2: 5 with it, 7 without. Values outside the cycle, such as 0, 3,
// -1 and 17, restart at 1.
TEST(DvdAudioOutput, CycleWithAndWithoutSpdifAndCapabilities) {
  struct Case {
    int current;
    bool spdif;
    int caps;
    int next;
  } const cases[] = {
      {1, false, 0, 2},       {2, true, 0, 5},       {2, false, 0, 7},         {5, false, 0, 7},
      {7, true, 0, 8},        {8, true, 0, 9},       {9, false, 0, 1},         {9, true, 0x2200, 1},
      {9, false, 0x0400, 14}, {9, false, 0x0800, 14}, {9, false, 0x1000, 14}, {9, false, 0x1C00, 14}, {14, false, 0, 15},
      {15, false, 0, 16},     {16, true, 0x1C00, 1}, {0, false, 0, 1},         {3, true, 0, 1},
      {-1, false, 0, 1},      {17, false, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(video::NextDvdAudioOutput(c.current, c.spdif, c.caps), c.next)
        << c.current << " spdif " << c.spdif << " caps " << c.caps;
}

// The inverse of the DVD pane's index-to-level table.
TEST(RatingCode, LevelToIndex) {
  // The position in this array is the expected index, so level 6 must give 3.
  const int levels[] = {1, 3, 4, 6, 7, 8};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(video::RatingIndexForLevel(levels[i]), i);
  // The gaps 2 and 5 and the values beyond both ends give -1, which stays distinct from index 0,
  // the answer for level 1.
  for (int level : {-1, 0, 2, 5, 9, 255}) EXPECT_EQ(video::RatingIndexForLevel(level), -1) << level;
}

// The engine tunes by key; the user sees the number. Inputs are their own code.
TEST(ChannelNumber, ByTuningKeyEquality) {
  chtable::CChannelTable channels;
  channels.Add({"NHK", 1, 27, 0});
  channels.Add({"E", 2, 0x10000 | 27, 0});  // another entry with the same low 16 bits
  channels.Add({"TBS", 6, 22, 0});
  // A key of -1 equals 0xFFFFFFFF once unsigned, yet looking that up must give 0 and not channel
  // 9.
  channels.Add({"unknown", 9, -1, 0});
  EXPECT_EQ(video::ChannelNumberForEngineChannel(27, channels), 1u);
  EXPECT_EQ(video::ChannelNumberForEngineChannel(0x10000 | 27, channels), 2u);
  EXPECT_EQ(video::ChannelNumberForEngineChannel(22, channels), 6u);
  // A key missing from the table gives 0, unlike the input codes below, which are also missing but
  // come back unchanged.
  EXPECT_EQ(video::ChannelNumberForEngineChannel(23, channels), 0u);
  EXPECT_EQ(video::ChannelNumberForEngineChannel(0xFFFFFFFFu, channels), 0u);
  EXPECT_EQ(video::ChannelNumberForEngineChannel(0x40001, channels), 0x40001u);
  EXPECT_EQ(video::ChannelNumberForEngineChannel(0x50001, channels), 0x50001u);
}

// Command 14 is the one that depends on state: it pauses only in play state 2 with the mini flag
// set, and plays in the other combinations listed.
TEST(MediaKeys, CommandToOperation) {
  struct Case {
    int command, playState;
    bool mini;
    MediaKeyAction action;
  } const cases[] = {
      {11, 1, false, MediaKeyAction::SkipDown}, {12, 1, false, MediaKeyAction::SkipUp},
      {13, 2, true, MediaKeyAction::Stop},      {14, 2, true, MediaKeyAction::Pause},
      {14, 2, false, MediaKeyAction::Play},     {14, 1, true, MediaKeyAction::Play},
      {14, 3, true, MediaKeyAction::Play},      {10, 1, false, MediaKeyAction::None},
      {15, 2, true, MediaKeyAction::None},      {46, 2, true, MediaKeyAction::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(video::MediaKeyFor(c.command, c.playState, c.mini), c.action) << c.command << "/" << c.playState;
}

// The count still being found (left from before) is not the answer: it starts at 0, so only
// the driver or the machine's setting make two tuners.
TEST(TunerCount, FoundAtCreationAndAnswered) {
  // Two tuners need TV, a second tuner, and either the reset flag or a machine setting of 2. With
  // a setting of 0 and no reset the answer stays 1.
  struct Case {
    bool tv, second, reset;
    int machine;
    int created;
  } const cases[] = {
      {true, false, true, 2, 1}, {true, true, false, 0, 1}, {true, true, true, 0, 2},
      {true, true, false, 2, 2}, {true, true, false, 1, 1}, {false, true, false, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(video::TunerCountAtCreation(c.tv, c.second, c.reset, c.machine), c.created)
        << c.second << c.reset << c.machine;
  // A false first argument gives 0 whatever the counts. Otherwise a nonzero second argument wins,
  // as 1 does over 2, and 0 falls back to the third.
  EXPECT_EQ(video::TunerCountAnswer(false, 2, 2), 0);
  EXPECT_EQ(video::TunerCountAnswer(true, 0, 2), 2);
  EXPECT_EQ(video::TunerCountAnswer(true, 1, 2), 1);
}

class FrontPanel : public plat::testing::MachineRootTest {
 protected:
  std::string State() { return plat::testing::ReadFile(plat::MachineFolder("run/lcd") + "/state"); }
};

TEST_F(FrontPanel, RecordKindPicksTheDisplayCall) {
  struct Case {
    video::FrontPanelRecord record;
    int mode;
    const char* shows;
  } const cases[] = {
      {{1, 2, 0, 7, 0}, 1, "show=value\nstate=0\na=7\nb=0\n"},
      {{2, 2, 0, 12, 3.5}, 1, "show=tv\nstate=2\na=12\nb=1\nposition=3.500\n"},
      {{3, 2, 4, 255, 1.0}, 1, "show=tvrec\nstate=2\na=4\nb=255\nposition=1.000\n"},
      {{4, 1, 0, 0, 61.0}, 4, "show=file\nstate=1\na=0\nb=0\nposition=61.000\n"},
      {{5, 3, 0, 4, 9.0}, 2, "show=dvd\nstate=3\na=4\nb=0\nposition=9.000\n"},
      {{6, 2, 0, 11, 2.0}, 3, "show=cd\nstate=2\na=11\nb=0\nposition=2.000\n"},
      {{2, 2, 0, 12, 3.5}, 5, "show=idle\n"},
      {{7, 2, 0, 12, 3.5}, 1, "show=idle\n"},
      {{0, 0, 0, 0, 0}, 1, "show=idle\n"},
  };
  // rfind with position 0 is a prefix test, so the state file may hold further lines after the
  // expected ones.
  for (const Case& c : cases) {
    video::SendFrontPanel(&c.record, c.mode);
    EXPECT_EQ(State().rfind(c.shows, 0), 0u) << c.record.kind << " in mode " << c.mode << ":\n" << State();
    // Leaves the TV display in the file, so the idle rows that follow one another cannot pass on
    // what the previous row wrote.
    video::SendFrontPanel(&cases[1].record, 1);  // something else in between
  }
  // The loop ended on the TV display, so idle here must come from the null record.
  video::SendFrontPanel(nullptr, 1);
  EXPECT_EQ(State().rfind("show=idle\n", 0), 0u);
}

}  // namespace
