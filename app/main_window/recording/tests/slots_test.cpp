// The slots outside the timeline: stopping a slot by tuner id, giving an armed one up, the
// busy answers and the record for the scheduler's comparisons; the reports to RCTVX.
#include <gtest/gtest.h>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/main_window/recording/remote_report.h"
#include "app/main_window/recording/tests/slots_fixture.h"
#include "platform/base/time.h"

namespace shelltest {
namespace {

SYSTEMTIME Today(int hour, int minute, int second = 0) {
  return plat::MakeSystemTime(2030, 5, 10, hour, minute, second);
}

class SlotsUnitTest : public SlotsTest {
 protected:
  // Tuner 1's reservation at 21:00 for 30 minutes armed at 20:58:30 (state 1, its timer on).
  void ArmTuner1() {
    SetZero(Today(21, 0));
    SetClock(Today(20, 58, 30));
    Book({kEpgTunerFirst, Today(21, 0), 30});
    DueCheck();
    ASSERT_EQ(slots_->State(0), 1);
    killed_.clear();
    log_.clear();
  }
};

// Only the ids of the tuners in use name a slot: the memo id and unknown ids change nothing
// (no slot, no timer), 0 stands for slot 0.
TEST_F(SlotsUnitTest, StopBySchedulerTunerId) {
  ArmTuner1();
  Book({kEpgTunerSecond, Today(21, 0), 30});
  DueCheck();
  ASSERT_EQ(slots_->State(1), 1);
  killed_.clear();
  for (int id : {8, 77, -1, 2}) slots_->StopReservationSlot(id);
  EXPECT_EQ(slots_->State(0), 1);
  EXPECT_EQ(slots_->State(1), 1);
  EXPECT_EQ(slots_->Slot(1).tunerId, 128);
  EXPECT_EQ(slots_->Slot(1).timerId, 1026u);
  EXPECT_TRUE(killed_.empty());
  EXPECT_EQ(RunningTimers(), (std::map<UINT_PTR, UINT>{{1025, 1000}, {1026, 1000}}));
  slots_->StopReservationSlot(128);
  EXPECT_EQ(slots_->State(1), 0);
  EXPECT_EQ(killed_, (std::vector<UINT_PTR>{1026}));
  slots_->StopReservationSlot(0);
  EXPECT_EQ(slots_->State(0), 0);
  EXPECT_TRUE(RunningTimers().empty());
}

// The close's answer Yes: the slot is idle and its timer stopped; the next tick of an idle
// slot's timer (one still queued) does nothing but stop it.
TEST_F(SlotsUnitTest, GivenUpSlotStopsItsTimer) {
  ArmTuner1();
  slots_->GiveUp(0);
  NoteStates();
  log_.clear();
  EXPECT_EQ(slots_->State(0), 0);
  EXPECT_TRUE(RunningTimers().empty());
  SetTimer(1025, 1000);
  Run(60);
  EXPECT_EQ(slots_->State(0), 0);
  EXPECT_TRUE(RunningTimers().empty());
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// Busy for the busy-time answer: an armed slot until its reservation's end; a tuner's own
// recording (one-touch) with no end, never the end a past reservation left in the slot.
TEST_F(SlotsUnitTest, BusyStatesTakeTheRealEnd) {
  SetZero(Today(21, 0));
  SetClock(Today(20, 58, 30));
  Book({kEpgTunerFirst, Today(21, 0), 2});
  DueCheck();
  auto busy = slots_->BusyStates();
  ASSERT_EQ(busy.size(), 2u);
  EXPECT_TRUE(busy[0].busy);
  ASSERT_TRUE(busy[0].end);
  EXPECT_EQ(plat::FormatSystemTime(*busy[0].end, "%H:%M:%S"), "21:02:00");
  EXPECT_FALSE(busy[1].busy);
  Run(240);  // recorded and stopped at 21:02
  ASSERT_EQ(slots_->State(0), 0);
  Pane(1).SetRecording(1);  // the user records from 21:02:30 on
  busy = slots_->BusyStates();
  EXPECT_TRUE(busy[0].busy);
  EXPECT_FALSE(busy[0].end) << "the slot's old end";
}

TEST_F(SlotsUnitTest, TunerBusyWithinMinutes) {
  SetZero(Today(21, 0));
  SetClock(Today(20, 40));
  EXPECT_EQ(slots_->IsTunerBusyWithin(15), 0);
  Book({kEpgTunerSecond, Today(21, 0), 30});
  DueCheck();
  EXPECT_EQ(slots_->IsTunerBusyWithin(15), 0) << "starts in 20 minutes";
  EXPECT_EQ(slots_->IsTunerBusyWithin(21), 1);
  SetClock(Today(20, 58, 30));
  DueCheck();
  ASSERT_EQ(slots_->State(1), 1);
  EXPECT_EQ(slots_->IsTunerBusyWithin(0), 1) << "armed";
  slots_->GiveUp(1);
  EXPECT_EQ(slots_->IsTunerBusyWithin(0), 0);
  EXPECT_EQ(slots_->IsTunerBusyWithin(2), 1) << "still the next reservation";
  dynamic_cast<FakePane*>(Video()->GetChildView(CVideoView::kCurrent))->toProgrammeEnd = 1;
  EXPECT_EQ(slots_->IsTunerBusyWithin(0), 1) << "recording to the programme's end";
}

TEST_F(SlotsUnitTest, RecordForTheSchedulersComparisons) {
  ArmTuner1();
  guide::OwnedReservation r;
  ASSERT_TRUE(slots_->FillReservationRecord(r.rec(), 0));
  EXPECT_EQ(plat::FormatSystemTime(guide::ToSystemTime(r.start()), "%Y-%m-%d %H:%M"), "2030-05-10 21:00");
  EXPECT_EQ(plat::FormatSystemTime(guide::ToSystemTime(r.end()), "%Y-%m-%d %H:%M"), "2030-05-10 21:30");
  EXPECT_EQ(r.rec().tunerId, kEpgTunerFirst);
  EXPECT_EQ(guide::FieldUtf8(r.rec().channelName), "NHK");
  EXPECT_EQ(r.rec().channel, 12);
  EXPECT_EQ(slots_->GetSlotState(1), 1);
  EXPECT_EQ(slots_->GetSlotState(2), 0);
  EXPECT_EQ(slots_->GetSlotState(3), 0);
}

// Where each quality records: DVD-RAM without space falls back by 4, DVD without space or a
// failed DVD start by 7 (index 8 with no DVD space gives 1), the disk qualities as they are.
TEST_F(SlotsUnitTest, DestinationFallbacks) {
  struct Case {
    int quality;  // 1-10
    bool dvdSpace;
    int dvdStarts;
    const char* recorded;
  } const cases[] = {
      {1, false, 0, "rec1 q0"}, {4, false, 0, "rec1 q3"},  {5, true, 1, "rec1 q4"},
      {5, false, 1, "rec1 q0"}, {6, false, 1, "rec1 q1"},  {7, true, 1, "rec1 q6"},
      {7, false, 1, "rec1 q2"}, {8, true, 1, "dvd1 q7"},   {8, false, 1, "rec1 q0"},
      {9, true, 1, "dvd1 q8"},  {9, false, 1, "rec1 q1"},  {9, true, 0, "dvd1 q8/rec1 q1"},
      {10, true, 1, "dvd1 q9"}, {10, false, 0, "rec1 q2"}, {10, true, 0, "dvd1 q9/rec1 q2"},
  };
  SYSTEMTIME start = Today(21, 0);
  for (const Case& c : cases) {
    SetZero(start);
    SetClock(plat::AddSeconds(start, -90));
    list_->dvdSpace = c.dvdSpace;
    Pane(1).dvdStarts = c.dvdStarts;
    Book({kEpgTunerFirst, start, 5, 12, "NHK", c.quality});
    DueCheck();
    log_.clear();
    Run(90);
    std::string recorded;
    for (const std::string& entry : log_) {
      const std::size_t at = entry.find(" rec1 ") != std::string::npos ? entry.find(" rec1 ") : entry.find(" dvd1 ");
      if (at == std::string::npos) continue;
      const std::string call = entry.substr(at + 1, 4) + entry.substr(entry.rfind(" q"), 3);
      recorded += (recorded.empty() ? "" : "/") + call;
    }
    EXPECT_EQ(recorded, c.recorded) << "quality " << c.quality << " space " << c.dvdSpace << " start " << c.dvdStarts;
    slots_->StopReservationSlot(kEpgTunerFirst);
    Pane(1).SetRecording(0);
    start = plat::AddMinutes(start, 10);
  }
}

// RCTVX, loaded by name: one line per report, the number with bit 31 and the flag.
TEST_F(SlotsUnitTest, RemoteReportsReachRctvx) {
  shell::NotifyRemoteReservation(static_cast<int>(0x80001234u));
  shell::NotifyRemoteReservationDone(static_cast<int>(0x81FFFFFFu));
  EXPECT_EQ(plat::testing::ReadFile(path("outside/rctvx.log")),
            "number=80001234 flag=1\n"
            "number=81FFFFFF flag=0\n");
}

}  // namespace
}  // namespace shelltest
