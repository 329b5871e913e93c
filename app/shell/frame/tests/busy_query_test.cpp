// The busy-time answer: the table of views, slots and asked times, and the question sent to
// the real main frame by another process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/frame/busy_query.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/tarvo_epg_app.h"
#include "app/shell/frame/tarvo_epg_view.h"
#include "app/video/view/video_view.h"
#include "outside/EpgPlanLink/plan_store.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"

namespace {

TEST(BusyQueryTest, AnswerBySlotsAndAskedTime) {
  struct Case {
    bool view, video;
    std::vector<SlotBusyState> slots;
    LPARAM minutes;
    int answer;
  };
  const Case cases[] = {
      {false, true, {}, 600, 2},                             // no main view
      {true, false, {}, 600, 2},                             // no video view
      {true, true, {}, 600, 1},                              // idle
      {true, true, {{false, 23 * 60 + 30}}, 60, 1},          // an idle slot never counts
      {true, true, {{true, 23 * 60 + 30}}, 1500, 2},         // 1500 is 01:00, before 23:30
      {true, true, {{true, 30}}, 1500, 1},                   // ends 00:30, not after 01:00
      {true, true, {{false, 0}, {true, 61}}, 1500, 2},       // the second tuner
      {true, true, {{true, 60}}, 1500, 1},                   // ending at the asked minute
      {true, true, {{true, 24 * 60}}, 24 * 60 * 3 + 59, 2},  // days are dropped
  };
  for (const Case& c : cases)
    EXPECT_EQ(BusyTimeAnswer(c.view, c.video, c.slots, c.minutes), c.answer)
        << c.minutes << " slots " << c.slots.size();
  EXPECT_EQ(AskedMinuteOfDay(1500), 60);
  EXPECT_EQ(AskedMinuteOfDay(1439), 1439);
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

}  // namespace
