// The hour column: one caption per hour slot, as tall as the slot, following the grid.
#include "app/screens/guide/views/time_view.h"

#include <gtest/gtest.h>

#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/tests/guide_fixture.h"

namespace {

using namespace guideview;

class TimeViewTest : public guidetest::GuideViewTest {
 protected:
  void SetUp() override {
    GuideViewTest::SetUp();
    MakeFrame(640, 480);
  }
};

// The last figure of each row comes back as that slot's height, and the tops are the running sum
// of the heights above: 0, then 0 + 50 = 50, then 50 + 30 = 80, with 150 as the whole content.
// Starts past midnight wrap in the caption, so 2400 reads "00" and 2500 reads "01".
TEST_F(TimeViewTest, OneLabelPerSlotFromLateEveningPastMidnight) {
  guidetest::FillTable(doc_->m_EpgTable, {{"20240501", "A001", "2300", "2400", "A23", 50},
                                          {"20240501", "A001", "2400", "2500", "A24", 30},
                                          {"20240501", "A001", "2500", "2600", "A25", 70}});
  CTimeView* hours = AddView<CTimeView>({0, 0, 30, 300});
  ASSERT_EQ(hours->m_Labels.size(), 3u);
  const char* const texts[] = {"23", "00", "01"};
  const int tops[] = {0, 50, 80}, heights[] = {50, 30, 70};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(hours->m_Labels[i]->GetWindowText(), texts[i]);
    CRect r;
    // The rectangle comes in screen coordinates and is turned into the column's own before its top
    // is compared.
    hours->m_Labels[i]->GetWindowRect(&r);
    hours->ScreenToClient(&r);
    EXPECT_EQ(r.top, tops[i]);
    EXPECT_EQ(r.Height(), heights[i]);
    EXPECT_EQ(r.Width(), 30);
  }
  EXPECT_EQ(hours->GetTotalSize().cy, 150);
}

TEST_F(TimeViewTest, FollowsTheGridDownAndNothingElse) {
  guidetest::FillTable(doc_->m_EpgTable, {});
  // Fifteen hours of 60 make content taller than the 300 high views, so a scroll by 130 is not cut
  // short at the end.
  for (int h = 5; h < 20; ++h) {
    char s[8], e[8];
    std::snprintf(s, sizeof s, "%02d00", h % 100);
    std::snprintf(e, sizeof e, "%02d00", (h + 1) % 100);
    guidetest::FillTable(doc_->m_EpgTable, {{"20240501", "A001", s, e, "番組", 60}});
  }
  app_->m_Time = 300;
  CTimeView* hours = AddView<CTimeView>({0, 0, 30, 300});
  CProgramListView* grid = AddView<CProgramListView>({30, 0, 330, 300});
  // Only the grid is told to scroll; the column's position is read afterwards without any call to
  // it.
  grid->ScrollBy(0, 130);
  EXPECT_EQ(hours->GetScrollPosition().y, 130);
  CRect first;
  hours->m_Labels[0]->GetWindowRect(&first);
  hours->ScreenToClient(&first);
  // The first label was created at 0, so after the scroll it lies 130 above the client area.
  EXPECT_EQ(first.top, -130) << "the labels move with the column";
  Pump();
  EXPECT_FALSE(hours->IsWindowEnabled()) << "the column takes no input";
}

}  // namespace
