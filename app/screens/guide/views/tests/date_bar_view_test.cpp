// The date bar: which days it shows, its captions from a real calendar, the arrows, the day
// change through the whole guide, and the arrow keys.
#include "app/screens/guide/views/date_bar_view.h"

#include <gtest/gtest.h>

#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/tests/guide_fixture.h"
#include "platform/framework/dialog.h"
#include "platform/resources/resources.h"

namespace {

using namespace guideview;
using guidetest::GuideViewTest;

TEST(DateBarLayout, VisibleCountAndFirstVisibleDay) {
  struct Case {
    int length, arrow, button, visible, selected, first;
  };
  const Case cases[] = {
      {2 * 20 + 8 + 5 * (64 + 6), 20, 64, 5, 6, 2},      // room for five, day 6 selected: days 2 to 6
      {2 * 20 + 8 + 5 * (64 + 6) - 1, 20, 64, 4, 6, 3},  // a pixel short of the fifth
      {2 * 20 + 8 + 5 * (64 + 6), 20, 64, 5, 4, 0},
      {30, 20, 64, 0, 0, 1},  // no room: as the rule gives
      {100000, 20, 64, 40, 39, 0},  // never more than the forty buttons
  };
  for (const Case& c : cases) {
    const int visible = DateBarVisibleCount(c.length, c.arrow, c.button);
    EXPECT_EQ(visible, c.visible) << c.length;
    EXPECT_EQ(DateBarFirstVisible(c.selected, visible), c.first) << c.length;
  }
}

TEST(DateBarCaption, FromTheCalendar) {
  EXPECT_EQ(WeekdayText("20041215"), "(水)");  // a Wednesday
  EXPECT_EQ(DateButtonCaption("20041215", 3), "12/15 (水)\tAlt+3");
  EXPECT_EQ(DateButtonText("12/15 (水)\tAlt+3"), "12/15(水)");
  EXPECT_EQ(DateButtonText("Date0"), "Date0");
  EXPECT_EQ(WeekdayText("20240229"), "(木)");
  EXPECT_EQ(WeekdayText("20230229"), "");
  EXPECT_EQ(WeekdayText("2024"), "");
}

class DateBarTest : public GuideViewTest {
 protected:
  void SetUp() override {
    GuideViewTest::SetUp();
    BindDesign("TarvoRes00");
    MakeFrame(1000, 600);
  }
  // The bar's length for exactly `n` buttons of the design.
  int LengthFor(CDateBarView* bar, int n) {
    CRect a, b;
    bar->m_Arrow[0].GetWindowRect(&a);
    bar->m_Buttons[0].GetWindowRect(&b);
    return 2 * a.Width() + 8 + n * (b.Width() + 6);
  }
  std::vector<std::string> Shown(CDateBarView* bar) {
    std::vector<std::string> v;
    for (auto& b : bar->m_Buttons)
      if (b.m_hWnd && b.IsWindowVisible()) v.push_back(DateButtonText(b.GetWindowText()));
    return v;
  }
};

// A week from January 28th crosses the month's end; day 6 is selected on a bar with room for five.
TEST_F(DateBarTest, AWeekOverAMonthEnd) {
  BuildSample(2024, 1, 28, 7, 2);
  ASSERT_EQ(doc_->m_EpgTable.GetDayCount(), 7u);
  app_->m_CurrentEpgDay = 6;
  CDateBarView* bar = AddView<CDateBarView>({0, 0, 400, 40}, 0xE900, 1);
  bar->MoveWindow(CRect(0, 0, LengthFor(bar, 5), 40));
  Pump();
  EXPECT_EQ(bar->m_VisibleCount, 5);
  EXPECT_EQ(bar->m_FirstVisible, 2);
  EXPECT_EQ(Shown(bar), (std::vector<std::string>{"01/30(火)", "01/31(水)", "02/01(木)", "02/02(金)", "02/03(土)"}));
  EXPECT_TRUE(bar->m_Arrow[0].IsWindowEnabled());
  EXPECT_FALSE(bar->m_Arrow[1].IsWindowEnabled());
  EXPECT_EQ(bar->m_Buttons[4].m_Mode, 1) << "the selected day's button is pressed";
  EXPECT_EQ(bar->m_Buttons[3].m_Mode, 0);
  EXPECT_EQ(app_->m_EpgDayCount, 7);

  // Back by one, then the first day: the grid follows.
  CProgramListView* grid = AddView<CProgramListView>({0, 100, 600, 500});
  Click(bar->m_Arrow[0].m_hWnd);
  Pump();
  EXPECT_EQ(bar->m_FirstVisible, 1);
  EXPECT_TRUE(bar->m_Arrow[1].IsWindowEnabled());
  Click(bar->m_Arrow[0].m_hWnd);
  Pump();
  EXPECT_EQ(bar->m_FirstVisible, 0);
  EXPECT_FALSE(bar->m_Arrow[0].IsWindowEnabled());
  const GridSelection before = grid->GetSelection();
  Click(bar->m_Buttons[0].m_hWnd);
  Pump();
  EXPECT_EQ(app_->m_CurrentEpgDay, 0);
  EXPECT_EQ(bar->m_Buttons[0].m_Mode, 1);
  SelectedProgram p;
  ASSERT_EQ(grid->GetSelectedProgram(p), 1);
  EXPECT_EQ(p.date, "20240128") << "the grid shows the chosen day";
  EXPECT_EQ(grid->GetSelection().name, before.name) << "on the channel selected before";
}

TEST_F(DateBarTest, NoDaysHidesEveryButtonAndDisablesBothArrows) {
  CDateBarView* bar = AddView<CDateBarView>({0, 0, 800, 40}, 0xE900, 1);
  Pump();
  EXPECT_TRUE(Shown(bar).empty());
  EXPECT_FALSE(bar->m_Arrow[0].IsWindowEnabled());
  EXPECT_FALSE(bar->m_Arrow[1].IsWindowEnabled());
}

TEST_F(DateBarTest, AHeldArrowKeyMovesTheFocusOnce) {
  BuildSample(2024, 5, 1, 3, 1);
  CDateBarView* bar = AddView<CDateBarView>({0, 0, 800, 40}, 0xE900, 1);
  CButton below[2];
  below[0].Create("a", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 60, 800, 90), frame_, 801);
  below[1].Create("b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 100, 800, 130), frame_, 802);
  Pump();
  bar->m_Buttons[0].SetFocus();
  plat::ui::InjectKey(VK_DOWN, true);
  plat::ui::InjectKey(VK_DOWN, true, true);  // held: repeats
  plat::ui::InjectKey(VK_DOWN, true, true);
  plat::ui::InjectKey(VK_DOWN, false);
  Pump();
  EXPECT_EQ(GetFocus(), below[0].m_hWnd);
  below[0].DestroyWindow();
  below[1].DestroyWindow();
}

// A date button's tip is the part after the line feed of the string numbered as the button.
// Over a date button the frame's status prompt says "日付を変更します"; moving on to the next
// day keeps it; once the pointer has left the bar the idle prompt comes back.
TEST_F(DateBarTest, TheStatusPromptWhileThePointerIsOverADay) {
  BuildSample(2024, 5, 1, 7, 1);
  CDateBarView* bar = AddView<CDateBarView>({0, 0, 800, 40}, 0xE900, 1);
  Pump();
  const std::string idle = "idle " + std::to_string(AFX_IDS_IDLEMESSAGE);
  frame_->prompts.clear();
  plat::ui::InjectMouseMove(Centre(bar->m_Buttons[0].m_hWnd));
  fw::RunModalLoop([&] { return !frame_->prompts.empty(); });
  plat::ui::InjectMouseMove(Centre(bar->m_Buttons[1].m_hWnd));
  fw::RunModalLoop([&] { return frame_->prompts.size() >= 2; });
  const POINT below = Centre(bar->m_Buttons[1].m_hWnd);
  plat::ui::InjectMouseMove({below.x, below.y + 200});
  fw::RunModalLoop([&] { return !frame_->prompts.empty() && frame_->prompts.back() == idle; });
  EXPECT_EQ(frame_->prompts, (std::vector<std::string>{"日付を変更します", "日付を変更します", idle}));
}

TEST_F(DateBarTest, TipsAreTheTextAfterTheLineFeedOfEachButtonsString) {
  static const plat::res::StringEntry strings[] = {{1003, "三日目を表示します\n三日目"}, {1004, "改行のない文"}};
  static const plat::res::Table table{"datebar-test", nullptr, 0, strings, std::size(strings)};
  plat::res::JoinChain(&table);
  BuildSample(2024, 5, 1, 7, 1);
  CDateBarView* bar = AddView<CDateBarView>({0, 0, 800, 40}, 0xE900, 1);
  Pump();
  auto shownTip = [] {
    HWND shown = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [&shown](HWND w) -> BOOL {
      char c[64] = {};
      GetClassName(w, c, sizeof c);
      if (std::string(c) == "tooltips_class32" && IsWindowVisible(w)) shown = w;
      return shown == nullptr;
    });
    return shown;
  };
  auto tipFor = [&](int i) {
    POINT p = Centre(bar->m_Buttons[i].m_hWnd);
    plat::ui::InjectMouseMove({p.x, p.y + 60});  // off the bar first: the tip hides
    fw::RunModalLoop([&] { return shownTip() == nullptr; });
    plat::ui::InjectMouseMove(p);
    fw::RunModalLoop([&] { return shownTip() != nullptr; });
    return shownTip() ? GetWindowTextString(shownTip()) : std::string();
  };
  EXPECT_EQ(tipFor(2), "三日目");
  EXPECT_EQ(tipFor(3), "改行のない文");
  plat::res::LeaveChain(&table);
  EXPECT_EQ(tipFor(0), "日付変更") << "the program's own text without a string";
}

}  // namespace
