// The search result list: rows of the programmes the search pane's condition finds, in the
// order of their starts (hours past midnight on their own day), filled only by that pane.
#include "app/screens/guide/views/reserve_list_view.h"

#include <gtest/gtest.h>

#include "app/common/settings/settings_readers.h"
#include "app/screens/guide/views/tests/guide_fixture.h"
#include "app/screens/guide/views/list_ctrl_view.h"
#include "platform/controls/list_view.h"

namespace {

using namespace guideview;

TEST(SearchRows, OleDaysAndRowValues) {
  EXPECT_EQ(OleDaySerial(2004, 12, 15), 38336);  // as a spreadsheet counts it
  EXPECT_EQ(OleDaySerial(1899, 12, 30), 0);
  EXPECT_EQ(OleDaySerial(2000, 3, 1), 36586);
  EXPECT_EQ(RowValue("20041215", 0), 38336L * 3600);
  EXPECT_EQ(RowValue("20041215", 60), 38336L * 3600 + 150);
  // 25:30 of the 15th is 01:30 of the 16th, never before the day began.
  EXPECT_EQ(RowValue("20041215", 1530), RowValue("20041216", 90));
  EXPECT_GT(RowValue("20041215", 1530), RowValue("20041215", 1380));
}

class SearchListTest : public guidetest::GuideViewTest {
 protected:
  void SetUp() override {
    GuideViewTest::SetUp();
    MakeFrame(900, 500);
    guidetest::FillTable(doc_->m_EpgTable, {
                                               {"20240501", "A001", "2330", "2530", "映画 深夜"},
                                               {"20240501", "A001", "0500", "0600", "映画 朝"},
                                               {"20240501", "B002", "2000", "2100", "ニュース"},
                                               {"20240501", "B002", "2100", "2400", "映画 夜"},
                                               {"20240501", "B002", "2430", "2530", "映画 未明"},
                                               {"20240502", "A001", "0500", "0600", "映画 翌朝"},
                                           });
  }
  std::vector<std::string> Column(CReserveListView* list, int column) {
    std::vector<std::string> v;
    for (int i = 0; i < list->m_List.GetItemCount(); ++i) v.push_back(list->m_List.GetItemText(i, column));
    return v;
  }
};

// The condition pane stands in with a free-text condition of its own.
class TitleCondition : public CListCtrlView {
 public:
  void Match(const std::string& word) {
    m_ListStatus = kModeFreeText;
    m_Mode = 4;
    m_Word = word;
  }
};

TEST_F(SearchListTest, RowsInStartOrderWithTheirTexts) {
  CReserveListView* list = AddView<CReserveListView>({0, 0, 900, 300});
  auto* pane = AddView<TitleCondition>({0, 300, 900, 500}, 0xE901);
  pane->Match("映画");
  list->OnUpdate(pane, 0, nullptr);
  // 24:30 of the first is after its 23:30 and before 05:00 of the second.
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"映画 朝", "映画 夜", "映画 深夜", "映画 未明", "映画 翌朝"}));
  EXPECT_EQ(Column(list, 0),
            (std::vector<std::string>{"2024/05/01", "2024/05/01", "2024/05/01", "2024/05/01", "2024/05/02"}));
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"05:00", "21:00", "23:30", "24:30", "05:00"}));
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"06:00", "24:00", "25:30", "25:30", "06:00"}));
  EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"A001", "B002", "A001", "B002", "A001"}));
  EXPECT_EQ(list->m_List.GetNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_NE(list->m_List.GetExtendedStyle() & LVS_EX_CHECKBOXES, 0u);

  // Another view's update changes nothing; no match empties the list and selects nothing.
  list->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(list->m_List.GetItemCount(), 5);
  pane->Match("天気");
  list->OnUpdate(pane, 0, nullptr);
  EXPECT_EQ(list->m_List.GetItemCount(), 0);
  EXPECT_EQ(list->m_List.GetNextItem(-1, LVNI_SELECTED), -1);
}

// At their default widths the dates fit beside their check boxes, and every heading fits.
TEST_F(SearchListTest, DefaultWidthsShowTheDatesAndTheHeadings) {
  CReserveListView* list = AddView<CReserveListView>({0, 0, 900, 300});
  auto* pane = AddView<TitleCondition>({0, 300, 900, 500}, 0xE901);
  pane->Match("映画");
  list->OnUpdate(pane, 0, nullptr);
  Pump();
  CRect label;
  ASSERT_TRUE(list->m_List.GetItemRect(0, &label, LVIR_LABEL));
  EXPECT_GE(label.Width(), list->m_List.GetStringWidth(list->m_List.GetItemText(0, 0)) + 6);
  const char* const headings[] = {"開始日", "開始時刻", "終了時刻", "チャンネル", "タイトル名"};
  for (int c = 0; c < 5; ++c)
    EXPECT_GE(list->m_List.GetColumnWidth(c), list->m_List.GetStringWidth(headings[c]) + 12) << headings[c];
}

// Damaged stored widths (0x7FFFFFFF made the list's sum of widths overflow at every start)
// are clamped when read; a negative one counts as none.
TEST_F(SearchListTest, HugeStoredColumnWidthsAreClampedAndTheListShows) {
  const DWORD stored[] = {0x7FFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 5000, 77};
  for (int c = 0; c < 5; ++c)
    ASSERT_TRUE(settings::WriteUserDword(settings::kSection, ("m_ColumnWidth" + std::to_string(c)).c_str(), stored[c]));
  CReserveListView* list = AddView<CReserveListView>({0, 0, 900, 300});
  auto* pane = AddView<TitleCondition>({0, 300, 900, 500}, 0xE901);
  pane->Match("映画");
  list->OnUpdate(pane, 0, nullptr);
  Pump();
  EXPECT_EQ(list->m_List.GetColumnWidth(0), settings::kMaxColumnWidth);
  EXPECT_EQ(list->m_List.GetColumnWidth(1), settings::kMaxColumnWidth);
  EXPECT_GE(list->m_List.GetColumnWidth(2), list->m_List.GetStringWidth("終了時刻"));  // the default
  EXPECT_EQ(list->m_List.GetColumnWidth(3), settings::kMaxColumnWidth);
  EXPECT_EQ(list->m_List.GetColumnWidth(4), 77);
  EXPECT_EQ(list->m_List.GetItemCount(), 5);
}

TEST_F(SearchListTest, DoubleClickOnARowReservesItOnTheBoxOnlyTicks) {
  CReserveListView* list = AddView<CReserveListView>({0, 0, 900, 300});
  auto* pane = AddView<TitleCondition>({0, 300, 900, 500}, 0xE901);
  pane->Match("映画");
  list->OnUpdate(pane, 0, nullptr);
  Pump();
  CRect label, icon;
  list->m_List.GetItemRect(1, &label, LVIR_LABEL);
  list->m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  POINT at{label.left + 40, (label.top + label.bottom) / 2};
  ClientToScreen(list->m_List.m_hWnd, &at);
  DoubleClick(at);
  Pump();
  EXPECT_EQ(std::count(frame_->calls.begin(), frame_->calls.end(), "reserve row"), 1);
  frame_->calls.clear();
  POINT box{label.left - 8, (label.top + label.bottom) / 2};
  ClientToScreen(list->m_List.m_hWnd, &box);
  DoubleClick(box);
  Pump();
  EXPECT_TRUE(frame_->calls.empty()) << "the check box ticks, nothing is reserved";
}

}  // namespace
