// The busy-time answer: the table of views, slots and asked times, and the question sent to
// the real main frame by another process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/frame/busy_query.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/screens/video/view/video_view.h"
#include "include/epgplanlink.h"
#include "outside/EpgPlanLink/plan_store.h"
#include "platform/base/time.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"

namespace {

// Slots busy until a date and time (or with no end), asked at a minute of day from `now`.
TEST(BusyQueryTest, AnswerBySlotsAndAskedTime) {
  using shell::SlotBusy;
  auto at = [](int day, int hour, int minute, int second = 0) { return plat::MakeSystemTime(2030, 5, day, hour, minute, second); };
  struct Case {
    const char* what;
    bool view, video;
    SYSTEMTIME now;
    std::vector<SlotBusy> slots;
    LPARAM minutes;
    int answer;
  };
  const Case cases[] = {
      {"no main view", false, true, at(10, 12, 0), {}, 600, 2},
      {"no video view", true, false, at(10, 12, 0), {}, 600, 2},
      {"idle", true, true, at(10, 12, 0), {}, 600, 1},
      {"an idle slot never counts", true, true, at(10, 0, 30), {{false, at(10, 23, 30)}}, 60, 1},
      {"1500 is 01:00, before 23:30", true, true, at(10, 0, 40), {{true, at(10, 23, 30)}}, 1500, 2},
      {"ends 00:30, not after 01:00", true, true, at(10, 0, 10), {{true, at(10, 0, 30)}}, 1500, 1},
      {"the second tuner", true, true, at(10, 0, 50), {{false, {}}, {true, at(10, 1, 1)}}, 1500, 2},
      {"ending at the asked minute", true, true, at(10, 0, 50), {{true, at(10, 1, 0)}}, 1500, 1},
      {"days are dropped", true, true, at(10, 23, 0), {{true, at(11, 1, 0)}}, 24 * 60 * 3 + 59, 2},
      // A recording from 23:00 to 00:30 the next day.
      {"over midnight, asked 23:50", true, true, at(10, 23, 10), {{true, at(11, 0, 30)}}, 23 * 60 + 50, 2},
      {"over midnight, asked 00:20", true, true, at(10, 23, 10), {{true, at(11, 0, 30)}}, 20, 2},
      {"over midnight, asked 00:40", true, true, at(10, 23, 10), {{true, at(11, 0, 30)}}, 40, 1},
      {"over midnight, asked a minute just past", true, true, at(10, 23, 50, 30), {{true, at(11, 0, 30)}},
       23 * 60 + 50, 2},
      {"over midnight, asked after midnight", true, true, at(11, 0, 5), {{true, at(11, 0, 30)}}, 23 * 60 + 50, 2},
      {"a negative time is a time of day too", true, true, at(10, 23, 10), {{true, at(11, 0, 30)}}, -30, 2},
      {"a one-touch recording has no end", true, true, at(10, 12, 0), {{true, std::nullopt}}, 11 * 60 + 59, 2},
      {"ended yesterday", true, true, at(10, 12, 0), {{true, at(9, 23, 30)}}, 12 * 60, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BusyTimeAnswer(c.view, c.video, c.slots, c.now, c.minutes), c.answer) << c.what;
  EXPECT_EQ(AskedMinuteOfDay(1500), 60);
  EXPECT_EQ(AskedMinuteOfDay(1439), 1439);
  // The asked minute lies within twelve hours of now.
  const struct {
    SYSTEMTIME now;
    LPARAM minutes;
    SYSTEMTIME asked;
  } times[] = {
      {at(10, 12, 0), 0, at(11, 0, 0)},     // twelve hours ahead
      {at(10, 12, 0, 1), 0, at(11, 0, 0)},  // 11:59:59 ahead
      {at(10, 11, 59), 0, at(10, 0, 0)},    // 11:59 back
      {at(10, 23, 10), 20, at(11, 0, 20)},
      {at(11, 0, 10), 23 * 60 + 50, at(10, 23, 50)},
      {at(10, 0, 0), -30, at(9, 23, 30)},
  };
  for (const auto& t : times)
    EXPECT_EQ(plat::FormatSystemTime(AskedTime(t.now, t.minutes), "%Y-%m-%d %H:%M:%S"),
              plat::FormatSystemTime(t.asked, "%Y-%m-%d %H:%M:%S"))
        << t.minutes;
}

class BusyQueryProcessTest : public plat::testing::WindowTest {
 protected:
  int Ask(int wParam, int lParam) {
    return RunWhilePumping({BuildDir() + "/tests/busy_probe", std::to_string(wParam), std::to_string(lParam)});
  }
};

// A frame with its main view but no video view cannot take a recording: 2, and the
// scheduler is not asked. With the video view (and no busy slot) the answer is 1 and the
// question goes on to the scheduler.
TEST_F(BusyQueryProcessTest, AnotherProcessAsksAFrameWithoutVideoView) {
  CTarvoEPGApp app;
  {
    ASSERT_TRUE(app.OpenMainDocument());  // the frame and the view, as the program makes them
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(app.m_pView, nullptr);
    CVideoView* const video = app.m_pView->m_pVideoView;
    ASSERT_NE(video, nullptr);
    int error = 0;
    auto store = planlink::PlanStore::Open(&error);
    ASSERT_TRUE(store);
    app.m_pView->m_pVideoView = nullptr;  // as a view whose video view could not be made
    EXPECT_EQ(Ask(3, 1290), 12);
    EXPECT_FALSE(store->GetValue("confirm_wparam")) << "passed to the scheduler";
    EXPECT_FALSE(store->GetValue("confirm_lparam")) << "passed to the scheduler";
    app.m_pView->m_pVideoView = video;
    EXPECT_EQ(Ask(3, 1290), 11);
    store = planlink::PlanStore::Open(&error);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetValue("confirm_lparam").value_or(-1), 1290) << "not passed to the scheduler";
    frame->DestroyWindow();
  }
  // The frame gone (its end posted the quit message), nobody answers.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  EXPECT_EQ(Ask(3, 1290), 1);
}

// Another process asks while slot 0 is armed for a recording from 23:00 to 00:30 the next
// day, the clock at 23:10: busy at 23:50 and at 00:20, free at 00:40.
TEST_F(BusyQueryProcessTest, ARecordingOverMidnightIsBusyUntilItsEnd) {
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2030, 5, 10, 23, 10, 0)));
  guide::OwnedReservation r;
  r.start() = guide::ToBlock(plat::MakeSystemTime(2030, 5, 10, 23, 0, 0));
  r.end() = guide::ToBlock(plat::MakeSystemTime(2030, 5, 11, 0, 30, 0));
  r.rec().tunerId = kEpgTunerFirst;
  r.rec().quality = kEpgQualityHddStandard;
  r.rec().period = kEpgPeriodOnce;
  r.rec().channel = 4;
  ASSERT_EQ(EpgPlanLink_AddReservation(&r.rec()), 0);
  CTarvoEPGApp app;
  {
    ASSERT_TRUE(app.OpenMainDocument());
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(app.m_pView->m_pReservedList, nullptr);
    guide::ReservationBook& book = app.m_pView->m_pReservedList->Book();
    book.RefreshReservations();
    book.FindNextReservations();
    frame->StartSlotIfIdle(0);
    ASSERT_NE(frame->GetSlotState(1), 0);
    EXPECT_EQ(Ask(0, 23 * 60 + 50), 12);
    EXPECT_EQ(Ask(0, 20), 12);
    EXPECT_EQ(Ask(0, 40), 11);
    frame->DestroyWindow();
  }
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  plat::SetTestClock(std::nullopt);
}

}  // namespace
