// The state machine on a timeline: reservations in the scheduler, the list's due check at
// the moments a case names, then the clock moved on second by second with the slot timers
// firing. Each entry is the second (counted from the first reservation's start) and what
// happened: a slot's new state ("s1=2"), a pane's call, or the frame's part ("up" with the
// quality index, "lcd", "remote").
#include <gtest/gtest.h>

#include "app/main_window/recording/tests/slots_fixture.h"
#include "platform/base/time.h"

namespace shelltest {
namespace {

SYSTEMTIME OnDay(int day, int hour, int minute, int second = 0) {
  return plat::MakeSystemTime(2030, 5, day, hour, minute, second);
}

// One case: what is booked, when the due check runs, how the fakes behave and the log that must
// result. Bookings and dueChecks need at least one entry each, because the test takes the front of
// both.
struct Timeline {
  const char* what;
  std::vector<Booking> bookings;
  // The overlapping case needs two checks: its second start is at +60, which is not yet due at -90
  // but is armed at -30.
  std::vector<int> dueChecks;  // seconds from the first start, ascending
  // Events after this second are not seen. 0 is enough for a recording that begins at -5, while
  // 125 also covers the stop of a two-minute one at +120.
  int until;                   // the last second run
  struct Machine {
    // One answer for both places that ask: Prepare for DVD-RAM and Tune for DVD.
    bool dvdSpace = true;
    // Shows up in the log as the f1 or f0 behind a hard disk recording.
    bool firstFolderHasRoom = true;
    // 0 makes StartRecording fall back to the hard disk, so the log then holds a dvd entry and a
    // rec entry in the same second.
    int dvdStarts = 1;  // the panes' answer to a DVD start
    // The number of stop calls that leave the pane recording: 2 gives stops at +120, +121 and
    // +122, with the slot idle after the third.
    int stopsRefused = 0;
    // Applies to the second pane alone and makes state 1 stop that tuner before the slot moves on.
    int tuner2Records = 0;  // tuner 2 records already
  } machine;
  // Compared as a whole, so an extra entry, a missing one or a changed order fails the case.
  Log expected;
};

// GoogleTest finds this by argument type and prints the case's description instead of its raw
// bytes; it has to stay in the namespace of Timeline.
void PrintTo(const Timeline& t, std::ostream* os) { *os << t.what; }

// WithParamInterface adds just the parameter, since SlotsTest already brings the test base class
// with it.
class SlotTimelineTest : public SlotsTest, public ::testing::WithParamInterface<Timeline> {};

TEST_P(SlotTimelineTest, Runs) {
  const Timeline& c = GetParam();
  const SYSTEMTIME zero = c.bookings.front().start;
  // Has to come before SetClock, which computes the log's time text as the distance from this
  // zero.
  SetZero(zero);
  // Booked while the clock still stands at the fixture's noon, before a slot is armed.
  for (const Booking& b : c.bookings) Book(b);
  list_->dvdSpace = c.machine.dvdSpace;
  list_->firstFolderHasRoom = c.machine.firstFolderHasRoom;
  Pane(1).dvdStarts = Pane(2).dvdStarts = c.machine.dvdStarts;
  // Refused stops are set up for the first pane only; cases that use them book tuner 1.
  Pane(1).stopsRefused = c.machine.stopsRefused;
  Pane(2).SetRecording(c.machine.tuner2Records);
  int at = c.dueChecks.front();
  // Jumps straight to the first check. No slot is armed yet, so no timer is skipped on the way.
  SetClock(plat::AddSeconds(zero, at));
  for (int check : c.dueChecks) {
    // In the first round the difference is 0, so the check follows at once; later rounds let the
    // timers fire up to the check's second.
    Run(check - at);
    at = check;
    DueCheck();
  }
  // Plays the seconds after the last check, in which the slots run on their timers alone: from -90
  // to 125 that is 215 steps.
  Run(c.until - at);
  EXPECT_EQ(log_, c.expected) << c.what;
}

// Ends at +120. The channel is left to Booking's default, which the log prints in hexadecimal as
// C, that is 12.
const Booking kTuner1At2100{kEpgTunerFirst, OnDay(10, 21, 0), 2};

// The usual times follow from the intervals: -41, then 2 s to -39, 30 s to -9 and 4 s to -5.
// States are noted after a due check or a tick has returned, so passing states stay unseen: armed
// at +10, a slot shows s1=2 without s1=1, and back to back it goes from 5 to 2 at +120 although it
// was 0 and 1 in between. For the same reason "remote" stands before s1=0. Cases are named by
// number because GoogleTest names take no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotTimelineTest,
    ::testing::Values(
        Timeline{"armed 90 s before the start: prepared at -41 s, up at -39 s, tuned at -9 s, recording at -5 s",
                 {kTuner1At2100},
                 {-90},
                 125,
                 {},
                 {"-90 s1=1", "-41 s1=2", "-39 up 0", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q0 f1", "-5 s1=5", "+120 stop1", "+120 s1=0"}},
        Timeline{"the second tuner's own recording stops for the composite input",
                 {{kEpgTunerSecond, OnDay(10, 21, 0), 2, 17, "コンポジット入力"}},
                 {-90},
                 0,
                 {.tuner2Records = 1},
                 {"-90 s2=1", "-41 stop2", "-41 s2=2", "-39 up 0", "-39 lcd", "-39 s2=3", "-9 tune2 40000", "-9 s2=4",
                  "-5 rec2 20300510-2100-v1-02.mpg q0 f1", "-5 s2=5"}},
        Timeline{"both tuners at once: the second tunes when the first has started",
                 {kTuner1At2100, {kEpgTunerSecond, OnDay(10, 21, 0), 2, 5, "S端子入力"}},
                 {-90},
                 0,
                 {},
                 {"-90 s1=1", "-90 s2=1", "-41 s1=2", "-41 s2=2", "-39 up 0", "-39 lcd", "-39 s1=3", "-39 up 0",
                  "-39 lcd", "-39 s2=3", "-9 tune1 C", "-9 s1=4", "-5 rec1 20300510-2100-12-01.mpg q0 f1", "-5 s1=5",
                  "-5 tune2 50000", "-5 s2=4", "-1 rec2 20300510-2100-s1-02.mpg q0 f1", "-1 s2=5"}},
        Timeline{"overlapping on the two tuners",
                 {kTuner1At2100, {kEpgTunerSecond, OnDay(10, 21, 1), 2, 3}},
                 {-90, -30},
                 180,
                 {},
                 {"-90 s1=1",
                  "-41 s1=2",
                  "-39 up 0",
                  "-39 lcd",
                  "-39 s1=3",
                  "-30 s2=1",
                  "-9 tune1 C",
                  "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q0 f1",
                  "-5 s1=5",
                  "+19 s2=2",
                  "+21 up 0",
                  "+21 lcd",
                  "+21 s2=3",
                  "+51 tune2 3",
                  "+51 s2=4",
                  "+55 rec2 20300510-2101-03-02.mpg q0 f1",
                  "+55 s2=5",
                  "+120 stop1",
                  "+120 s1=0",
                  "+180 stop2",
                  "+180 s2=0"}},
        Timeline{"back to back on one tuner: the next is picked before the end and armed at it",
                 {kTuner1At2100, {kEpgTunerFirst, OnDay(10, 21, 2), 2, 4}},
                 {-90},
                 245,
                 {},
                 {"-90 s1=1",
                  "-41 s1=2",
                  "-39 up 0",
                  "-39 lcd",
                  "-39 s1=3",
                  "-9 tune1 C",
                  "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q0 f1",
                  "-5 s1=5",
                  "+120 stop1",
                  "+120 s1=2",
                  "+122 up 0",
                  "+122 lcd",
                  "+122 s1=3",
                  "+152 tune1 4",
                  "+152 s1=4",
                  "+156 rec1 20300510-2102-04-01.mpg q0 f1",
                  "+156 s1=5",
                  "+240 stop1",
                  "+240 s1=0"}},
        Timeline{"over midnight: named by its start, stopped the next day",
                 {{kEpgTunerFirst, OnDay(10, 23, 59), 2, 12}},
                 {-90},
                 125,
                 {},
                 {"-90 s1=1", "-41 s1=2", "-39 up 0", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 rec1 20300510-2359-12-01.mpg q0 f1", "-5 s1=5", "+120 stop1", "+120 s1=0"}},
        Timeline{"armed late (the program started after the start): state 1 passes at once",
                 {kTuner1At2100},
                 {10},
                 50,
                 {},
                 {"+10 s1=2", "+12 up 0", "+12 lcd", "+12 s1=3", "+42 tune1 C", "+42 s1=4",
                  "+46 rec1 20300510-2100-12-01.mpg q0 f1", "+46 s1=5"}},
        Timeline{"DVD without space: the hard disk at the same grade, in the folder chosen for it",
                 {{kEpgTunerFirst, OnDay(10, 21, 0), 2, 12, "NHK", kEpgQualityDvdHigh}},
                 {-90},
                 0,
                 {.dvdSpace = false, .firstFolderHasRoom = false},
                 {"-90 s1=1", "-41 s1=2", "-39 up 8", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q1 f0", "-5 s1=5"}},
        Timeline{"DVD start failed: the hard disk at the same grade, the folder chosen again",
                 {{kEpgTunerFirst, OnDay(10, 21, 0), 2, 12, "NHK", kEpgQualityDvdLong}},
                 {-90},
                 0,
                 {.firstFolderHasRoom = false, .dvdStarts = 0},
                 {"-90 s1=1", "-41 s1=2", "-39 up 9", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 dvd1 20300510-2100-12-01.mpg q9", "-5 rec1 20300510-2100-12-01.mpg q2 f0", "-5 s1=5"}},
        Timeline{"DVD recording started",
                 {{kEpgTunerFirst, OnDay(10, 21, 0), 2, 12, "NHK", kEpgQualityDvdStandard}},
                 {-90},
                 0,
                 {},
                 {"-90 s1=1", "-41 s1=2", "-39 up 7", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 dvd1 20300510-2100-12-01.mpg q7", "-5 s1=5"}},
        Timeline{"DVD-RAM without space: the hard disk from the preparing step on",
                 {{kEpgTunerFirst, OnDay(10, 21, 0), 2, 12, "NHK", kEpgQualityRamLong}},
                 {-90},
                 0,
                 {.dvdSpace = false},
                 {"-90 s1=1", "-41 s1=2", "-39 up 2", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q2 f1", "-5 s1=5"}},
        Timeline{"DVD-RAM with space",
                 {{kEpgTunerFirst, OnDay(10, 21, 0), 2, 12, "NHK", kEpgQualityRamStandard}},
                 {-90},
                 0,
                 {},
                 {"-90 s1=1", "-41 s1=2", "-39 up 4", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q4 f1", "-5 s1=5"}},
        Timeline{"the stop is tried each second while the pane keeps recording",
                 {kTuner1At2100},
                 {-90},
                 125,
                 {.stopsRefused = 2},
                 {"-90 s1=1", "-41 s1=2", "-39 up 0", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
                  "-5 rec1 20300510-2100-12-01.mpg q0 f1", "-5 s1=5", "+120 stop1", "+121 stop1", "+122 stop1",
                  "+122 s1=0"}},
        Timeline{
            "a remote booking is reported at its end",
            {{kEpgTunerFirst, OnDay(10, 21, 0), 2, static_cast<int>(0x80000000u | (12u << 25) | 0x1234u)}},
            {-90},
            125,
            {},
            {"-90 s1=1", "-41 s1=2", "-39 up 0", "-39 lcd", "-39 s1=3", "-9 tune1 C", "-9 s1=4",
             "-5 rec1 20300510-2100-12-01.mpg q0 f1", "-5 s1=5", "+120 stop1", "+120 remote 80001234", "+120 s1=0"}}),
    [](const ::testing::TestParamInfo<Timeline>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace shelltest
