// The programme grid: its columns and cells, the selection and the arrow keys, the restore
// after a new layout, the scrolling and the windows in sight.
#include "app/screens/guide/views/program_list_view.h"

#include <gtest/gtest.h>

#include "app/screens/guide/views/tests/guide_fixture.h"
#include "platform/framework/basic_controls.h"

namespace {

using namespace guideview;
using guidetest::GuideViewTest;
using guidetest::Prog;

// Three channels from 19:00: A by the hour, B with 19:30-21:00, C one long programme.
void EveningDay(guide::CEpgTable& t, const char* date = "20240501") {
  guidetest::FillTable(t, {
                              {date, "A001", "1900", "2000", "A19"},
                              {date, "A001", "2000", "2100", "A20", 40, "detail"},
                              {date, "A001", "2100", "2200", "A21"},
                              {date, "B002", "1900", "1930", "B19"},
                              {date, "B002", "1930", "2100", "B1930"},
                              {date, "B002", "2100", "2200", "B21"},
                              {date, "C003", "1900", "2200", "C19"},
                          });
}

class GridTest : public GuideViewTest {
 protected:
  void SetUp() override {
    GuideViewTest::SetUp();
    MakeFrame(640, 520);
    doc_->m_ChannelColumnWidth = 100;
    // A tab stop on each side of the grid, for the focus that leaves it.
    const struct {
      RECT r;
      UINT id;
    } around[] = {{{10, 100, 60, 400}, 901}, {{560, 100, 620, 400}, 902}, {{100, 10, 500, 40}, 903},
                  {{100, 470, 500, 500}, 904}};
    for (const auto& a : around) {
      buttons_.push_back(std::make_unique<CButton>());
      buttons_.back()->Create("b", WS_CHILD | WS_VISIBLE | WS_TABSTOP, a.r, frame_, a.id);
    }
  }
  void TearDown() override {
    for (auto& b : buttons_)
      if (b->m_hWnd) b->DestroyWindow();
    GuideViewTest::TearDown();
  }
  CProgramListView* Grid(const RECT& r = {100, 100, 500, 400}) { return AddView<CProgramListView>(r); }
  HWND Button(UINT id) const { return GetDlgItem(frameWnd_, int(id)); }
  std::vector<std::unique_ptr<CButton>> buttons_;
};

TEST_F(GridTest, ColumnsFollowTheHourSlotLayout) {
  EveningDay(doc_->m_EpgTable);
  CProgramListView* g = Grid();
  ASSERT_EQ(g->m_Columns.size(), 3u);
  EXPECT_EQ(g->m_ChannelCount, 3);
  const guide::CEpgHourSlot* slot = doc_->m_EpgTable.GetFirstHourSlot(0);
  for (std::size_t k = 0; k < 3; ++k) {
    const CProgramColumn& c = *g->m_Columns[k];
    EXPECT_EQ(c.m_X, int(k) * 100);
    EXPECT_EQ(c.m_Cells.front().top, int(slot->GetChannelOffset(c.m_ChannelName)));
    // Every column ends with the day (within the layout's rounding of split heights).
    EXPECT_NEAR(c.m_Y, int(slot->GetTotalHeight()), 2);
  }
  EXPECT_EQ(g->GetTotalSize().cx, 300);
  EXPECT_EQ(g->GetTotalSize().cy, int(slot->GetTotalHeight()));
  EXPECT_EQ(g->m_Columns[0]->m_Cells[1].minuteText, "00");
  EXPECT_EQ(g->m_Columns[1]->m_Cells[1].minuteText, "30");
}

TEST_F(GridTest, ArrowKeysMoveTheSelectionOrPassTheFocusOn) {
  EveningDay(doc_->m_EpgTable);
  CProgramListView* g = Grid();
  struct Case {
    int minute, column;
    UINT key;
    int wantMinute, wantColumn;
    UINT focusTo;  // the button the focus leaves to, 0 when it stays in the grid
  };
  const Case cases[] = {
      {1200, 0, VK_RIGHT, 1170, 1, 0},    // 20:00 into the programme 19:30-21:00
      {1200, 1, VK_RIGHT, 1140, 2, 0},    // 19:30 into C's 19:00-22:00
      {1200, 1, VK_LEFT, 1140, 0, 0},     // 19:30 into A's 19:00
      {1200, 0, VK_LEFT, 1200, 0, 901},   // the first column: out to the left
      {1200, 2, VK_RIGHT, 1140, 2, 902},  // the last column: out to the right
      {1200, 0, VK_DOWN, 1260, 0, 0},
      {1260, 0, VK_DOWN, 1260, 0, 904},  // the last programme stays selected
      {1200, 0, VK_UP, 1140, 0, 0},
      {1140, 0, VK_UP, 1140, 0, 903},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.minute << " column " << c.column << " key " << c.key);
    g->RestoreSelection(c.minute, c.column, "");
    Pump();
    ASSERT_TRUE(IsChild(g->m_hWnd, GetFocus())) << "the selected cell has the focus";
    Key(c.key);
    Pump();
    const GridSelection s = g->GetSelection();
    EXPECT_EQ(s.minute, c.wantMinute);
    EXPECT_EQ(s.column, c.wantColumn);
    EXPECT_EQ(s.name, g->m_Columns[std::size_t(c.wantColumn)]->m_ChannelName);
    if (c.focusTo) EXPECT_EQ(GetFocus(), Button(c.focusTo));
    else EXPECT_TRUE(IsChild(g->m_hWnd, GetFocus()));
  }
}

TEST_F(GridTest, RestoreTakesTheNameFirstElseTheIndexClampedToTheLastColumn) {
  EveningDay(doc_->m_EpgTable);
  CProgramListView* g = Grid();
  struct Case {
    const char* name;
    int index, wantColumn;
  };
  const Case cases[] = {{"B002", 0, 1}, {"", 1, 1}, {"gone", 1, 1}, {"gone", 7, 2}, {"", 3, 2}, {"C003", 9, 2}};
  for (const Case& c : cases) {
    g->RestoreSelection(1200, c.index, c.name);
    EXPECT_EQ(g->GetSelection().column, c.wantColumn) << c.name << " " << c.index;
    int selected = 0;
    for (auto& col : g->m_Columns) selected += col->GetSelectedCell() >= 0;
    EXPECT_EQ(selected, 1) << "one selection in the grid";
  }
}

TEST_F(GridTest, ADayChangeRestoresTheSelectionByChannelName) {
  EveningDay(doc_->m_EpgTable, "20240501");
  // The next day lists the channels in another order and lacks B.
  guidetest::FillTable(doc_->m_EpgTable, {{"20240502", "C003", "0500", "0600", "C5"},
                                          {"20240502", "A001", "0500", "0530", "A5"},
                                          {"20240502", "A001", "0530", "0600", "A530"}});
  app_->m_Time = 1200;
  app_->m_Channel = 1;
  app_->m_ChannelName = "A001";
  CProgramListView* g = Grid();
  EXPECT_EQ(g->GetSelection(), (GridSelection{1200, 0, "A001"}));
  app_->m_CurrentEpgDay = 1;
  app_->m_Time = 330;
  g->OnInitialUpdate();
  EXPECT_EQ(g->GetSelection(), (GridSelection{330, 1, "A001"}));
  app_->m_ChannelName = "B002";  // not on this day: the index, clamped
  app_->m_Channel = 5;
  g->OnInitialUpdate();
  EXPECT_EQ(g->GetSelection(), (GridSelection{330, 1, "A001"}));
  app_->m_Channel = 0;
  g->OnInitialUpdate();
  EXPECT_EQ(g->GetSelection(), (GridSelection{300, 0, "C003"}));
}

// Only all-day programmes: channels but no hour slots, so no columns and an empty grid.
TEST_F(GridTest, ADayOfOnlyAllDayProgrammesShowsAnEmptyGrid) {
  guidetest::FillTable(doc_->m_EpgTable,
                       {{"20240501", "A001", "", "2400", "放送休止"}, {"20240501", "B002", "", "2400", "放送休止"}});
  app_->m_Channel = 3;
  CProgramListView* g = Grid();
  EXPECT_EQ(g->m_ChannelCount, 2);
  EXPECT_TRUE(g->m_Columns.empty());
  EXPECT_EQ(g->GetSelection(), GridSelection{});
  SelectedProgram p;
  EXPECT_EQ(g->GetSelectedProgram(p), 0);
  g->RestoreSelection(600, 1, "A001");
  g->MoveSelection(VK_RIGHT);
  EXPECT_EQ(g->LiveCellCount(), 0);
}

TEST_F(GridTest, TheSelectedProgrammeForTheReservation) {
  EveningDay(doc_->m_EpgTable);
  CProgramListView* g = Grid();
  g->RestoreSelection(1230, 1, "");
  SelectedProgram p;
  ASSERT_EQ(g->GetSelectedProgram(p), 1);
  EXPECT_EQ(p.date, "20240501");
  EXPECT_EQ(p.channel, "B002");
  EXPECT_EQ(p.start, 1170u);
  EXPECT_EQ(p.end, 1260u);
  EXPECT_EQ(p.title, "B1930");
}

TEST_F(GridTest, ClickSelectsAndDoubleClickEnterAndSpaceReserve) {
  EveningDay(doc_->m_EpgTable);
  CProgramListView* g = Grid();
  g->RestoreSelection(1140, 0, "");
  Pump();
  HWND c21 = g->m_Columns[0]->m_Cells[2].cell->m_hWnd;
  Click(c21);
  Pump();
  EXPECT_EQ(g->GetSelection(), (GridSelection{1260, 0, "A001"}));
  EXPECT_EQ(g->m_Columns[0]->m_Cells[0].selected, 0) << "one selection";
  HWND b = g->m_Columns[1]->m_Cells[1].cell->m_hWnd;
  DoubleClick(Centre(b));
  Pump();
  EXPECT_EQ(g->GetSelection(), (GridSelection{1170, 1, "B002"}));
  EXPECT_EQ(std::count(frame_->calls.begin(), frame_->calls.end(), "reserve"), 1);
  Key(VK_RETURN);
  Key(VK_SPACE);
  Pump();
  EXPECT_EQ(std::count(frame_->calls.begin(), frame_->calls.end(), "reserve"), 3);
  EXPECT_EQ(GetFocus(), b) << "the focus comes back";
  // Command 174 switches between the table and the search list, not from the automatic reservations.
  g->SendMessage(WM_COMMAND, CProgramListView::kCmdMode);
  g->SendMessage(WM_COMMAND, CProgramListView::kCmdMode);
  frame_->mode = 2;
  g->SendMessage(WM_COMMAND, CProgramListView::kCmdMode);
  EXPECT_EQ(std::count(frame_->calls.begin(), frame_->calls.end(), "mode 1"), 1);
  EXPECT_EQ(std::count(frame_->calls.begin(), frame_->calls.end(), "mode 0"), 1);
  EXPECT_EQ(frame_->mode, 2);
}

TEST(GridScroll, TargetsStayWithinTheContent) {
  struct Case {
    int position, d, content, client, want;
  };
  const Case cases[] = {
      {0, 50, 1000, 400, 50},   {580, 50, 1000, 400, 600}, {10, -50, 1000, 400, 0},
      {0, 50, 300, 400, 0},  // content narrower than the window: never negative
      {0, -5, 300, 400, 0},     {600, 0, 1000, 400, 600},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollTarget(c.position, c.d, c.content, c.client), c.want)
        << c.position << " + " << c.d << " in " << c.content << "/" << c.client;
}

// Forty channels of hourly programmes, each 60 pixels high, from 05:00.
void BusyDay(guide::CEpgTable& t) {
  for (int ch = 0; ch < 40; ++ch) {
    char station[16];
    std::snprintf(station, sizeof station, "%04d", 1000 + ch);
    for (int h = 5; h < 29; ++h) {
      char s[16], e[16];
      std::snprintf(s, sizeof s, "%02d00", h);
      std::snprintf(e, sizeof e, "%02d00", h + 1);
      guidetest::FillTable(t, {{"20240501", station, s, e, "番組", 60}});
    }
  }
}

TEST_F(GridTest, TheWheelScrollsTheGridFromTheFocusedCellAndItsCellsFollow) {
  BusyDay(doc_->m_EpgTable);
  app_->m_Time = 300;
  CProgramListView* g = Grid();
  const POINT at{100 + 50, 100 + 40};
  HWND first = WindowFromPoint(at);
  ASSERT_NE(dynamic_cast<CProgramCell*>(CWnd::FromHandlePermanent(first)), nullptr);
  ::SetFocus(first);
  const int y0 = g->GetScrollPosition().y;
  // Three lines a notch; a line is a tenth of the grid's 300 pixels.
  Wheel({5, 5}, -2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(g->GetScrollPosition().y, y0 + 2 * 3 * 30);
  auto* cell = dynamic_cast<CProgramCell*>(CWnd::FromHandlePermanent(WindowFromPoint(at)));
  ASSERT_NE(cell, nullptr) << "the cells in sight have windows at the new position";
  const int row = (y0 + 180 + 40 - int(g->m_Columns[0]->m_Cells[0].top)) / 60;
  EXPECT_EQ(cell->m_pProgram, g->m_Columns[0]->m_Cells[std::size_t(row)].program);
  Wheel({5, 5}, WHEEL_DELTA);
  Pump();
  EXPECT_EQ(g->GetScrollPosition().y, y0 + 90);
}

TEST_F(GridTest, OnlyTheCellsInSightHaveWindows) {
  BusyDay(doc_->m_EpgTable);
  app_->m_Time = 300;
  CProgramListView* g = Grid();
  ASSERT_EQ(g->m_Columns.size(), 40u);
  // 400 x 300 pixels: 4 columns of 5 cells in sight.
  EXPECT_LE(g->LiveCellCount(), 4 * 6 + 1);
  EXPECT_GE(g->LiveCellCount(), 4 * 5);
  g->ScrollBy(1550, 600);
  EXPECT_EQ(g->GetScrollPosition().x, 1550);
  EXPECT_LE(g->LiveCellCount(), 5 * 6 + 1) << "the selected cell keeps its window";
  // The cell under a point of the grid is the programme there.
  const POINT at{100 + 70, 100 + 150};  // content (1620, 750): column 16, 18:00 (13 hours x 60 - ...)
  HWND under = WindowFromPoint(at);
  auto* cell = dynamic_cast<CProgramCell*>(CWnd::FromHandlePermanent(under));
  ASSERT_NE(cell, nullptr);
  const int column = 1620 / 100, row = (750 - int(g->m_Columns[16]->m_Cells[0].top)) / 60;
  EXPECT_EQ(cell->m_pProgram, g->m_Columns[std::size_t(column)]->m_Cells[std::size_t(row)].program);
}

}  // namespace
