// The report list: row colours by state and draw flags, grid lines, the current row kept on
// its row when rows go, sort bars in the header, the arrow-key lock and its one release
// notice, and the design's list colours.
#include <gtest/gtest.h>

#include "app/common/kit/lists/report_list_ctrl.h"
#include "app/common/kit/lists/tests/lists_fixture.h"
#include "include/tarvores.h"

namespace {

using liststest::ListsTest;

constexpr COLORREF kBack = RGB(30, 40, 50);
constexpr COLORREF kHeaderBack = RGB(60, 60, 90);
constexpr COLORREF kText = RGB(240, 240, 0);
constexpr COLORREF kGrid = RGB(0, 200, 0);
constexpr UINT kListId = 1134;
constexpr const char* kSquare = "■■";  // full-width squares: their middles are solid text colour

class ReportListTest : public ListsTest {
 protected:
  void MakeList(CReportListCtrl& list, DWORD extraStyle = 0) {
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                LVS_OWNERDRAWFIXED | extraStyle,
                            RECT{10, 10, 410, 210}, host_.get(), kListId));
    list.SetColors(kBack, kHeaderBack, kText, kGrid);
    list.InsertColumn(0, "番組", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "ch", LVCFMT_RIGHT, 60);
    list.InsertColumn(2, "時間", LVCFMT_LEFT, 80);
    for (int i = 0; i < 5; ++i) {
      list.InsertItem(i, kSquare);
      list.SetItemText(i, 1, "1");
      list.SetItemText(i, 2, "");
    }
  }
  CRect Row(CReportListCtrl& list, int i) {
    CRect r;
    list.GetItemRect(i, &r, LVIR_BOUNDS);
    return r;
  }
  // The middle of the first square of row i's label.
  CPoint TextPoint(CReportListCtrl& list, int i) {
    CRect label;
    list.GetItemRect(i, &label, LVIR_LABEL);
    return {label.left + 2 + 2 + 6, (label.top + label.bottom) / 2};
  }
  // Whether a focus rectangle runs along the row's top edge (some pixel there is not the fill).
  bool HasFocusRect(const gfx::Canvas& screen, CReportListCtrl& list, int i, COLORREF fill) {
    CRect r = Row(list, i);
    for (int x = r.left + 130; x < r.left + 170; ++x)
      if (At(screen, list, x, r.top) != fill) return true;
    return false;
  }
};

TEST_F(ReportListTest, RowColoursFollowSelectionCurrentRowFocusAndDrawFlags) {
  CReportListCtrl list;
  MakeList(list);
  list.SetFocus();
  struct Case {
    const char* what;
    UINT state;
    bool current;
    UINT flags;
    COLORREF fill;
    COLORREF text;
    bool focusRect;
  } cases[] = {
      {"plain", 0, false, 0, kBack, kText, false},
      {"selected", LVIS_SELECTED, false, 0, CReportListCtrl::kSelectedBackground, kText, false},
      {"current", 0, true, 0, CReportListCtrl::kCurrentBackground, RGB(255, 255, 255), false},
      {"selected current", LVIS_SELECTED, true, 0, CReportListCtrl::kSelectedBackground, kText, false},
      {"focused", LVIS_FOCUSED, false, 0, kBack, kText, true},
      {"focused as selected", LVIS_FOCUSED, false, CReportListCtrl::kFocusAsSelected,
       CReportListCtrl::kSelectedBackground, kText, false},
      {"focused without rectangle", LVIS_FOCUSED, false, CReportListCtrl::kNoFocusRect, kBack, kText, false},
      {"focused current", LVIS_FOCUSED, true, 0, CReportListCtrl::kCurrentBackground, RGB(255, 255, 255), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetCurrentItem(c.current ? 1 : -1);
    list.SetDrawFlags(c.flags);
    if (c.state) list.SetItemState(1, c.state, c.state);
    list.Invalidate();
    Pump();
    const gfx::Canvas screen = Capture();
    const CRect r = Row(list, 1);
    EXPECT_EQ(At(screen, list, r.left + 110, r.top + 4), c.fill);  // first column, right of the text
    EXPECT_EQ(At(screen, list, r.left + 200, r.top + 4), c.fill);  // third column
    const CPoint t = TextPoint(list, 1);
    EXPECT_EQ(At(screen, list, t.x, t.y), c.text);
    EXPECT_EQ(HasFocusRect(screen, list, 1, c.fill), c.focusRect);
    // The other rows keep the list's colours.
    EXPECT_EQ(At(screen, list, r.left + 110, Row(list, 3).top + 4), kBack);
  }
}

TEST_F(ReportListTest, GridLinesCloseEveryRowAndCell) {
  CReportListCtrl list;
  MakeList(list);
  Pump();
  CRect r = Row(list, 2);
  EXPECT_NE(At(list, r.left + 1, r.top + 8), kGrid);
  EXPECT_NE(At(list, r.left + 60, r.bottom - 1), kGrid);
  list.SetDrawFlags(CReportListCtrl::kGridLines);
  list.Invalidate();
  Pump();
  r = Row(list, 2);
  EXPECT_EQ(At(list, r.left + 1, r.top + 8), kGrid);       // the row's left edge
  EXPECT_EQ(At(list, r.left + 60, r.bottom - 1), kGrid);   // its bottom line
  EXPECT_EQ(At(list, r.left + 150, r.bottom - 1), kGrid);  // a cell's bottom line
  EXPECT_EQ(At(list, r.left + 259, r.top + 8), kGrid);     // the closing line at the last cell's right
  EXPECT_EQ(At(list, r.left + 100, r.top + 8), kBack);     // no line between the cells
}

TEST_F(ReportListTest, TheCurrentRowStaysOnItsRowWhenRowsGo) {
  struct Case {
    int current, deleted, after;
  } cases[] = {
      {2, 2, -1},  // the current row goes: no current row
      {2, 0, 1},   // a row above: the same row, one place up
      {2, 3, 2},   // a row below: unchanged
      {-1, 0, -1},
      {0, 0, -1},
      {4, 1, 3},
  };
  CReportListCtrl list;
  MakeList(list);
  for (const Case& c : cases) {
    while (list.GetItemCount() < 5) list.InsertItem(list.GetItemCount(), kSquare);
    for (int i = 0; i < 5; ++i) list.SetItemData(i, DWORD_PTR(100 + i));
    list.SetCurrentItem(c.current);
    const DWORD_PTR marked = c.current >= 0 ? list.GetItemData(c.current) : 0;
    ASSERT_TRUE(list.DeleteItem(c.deleted));
    EXPECT_EQ(list.GetCurrentItem(), c.after) << c.current << " " << c.deleted;
    if (c.after >= 0) {
      EXPECT_EQ(list.GetItemData(c.after), marked);
    }
  }
  list.SetCurrentItem(1);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetCurrentItem(), -1);
}

TEST_F(ReportListTest, SortBarsMarkOneColumnAtTopOrBottom) {
  CReportListCtrl list;
  MakeList(list);
  CReportHeaderCtrl& header = list.GetReportHeader();
  ASSERT_NE(header.m_hWnd, nullptr);
  auto bars = [&](int column) {
    CRect r;
    header.GetItemRect(column, &r);
    Pump();
    const int x = (r.left + r.right) / 2;
    const COLORREF bar = CReportHeaderCtrl::kSortBarColor;
    return std::pair<bool, bool>{At(header, x, r.top) == bar, At(header, x, r.bottom - 1) == bar};
  };
  using Bars = std::pair<bool, bool>;  // top, bottom
  list.SetSortArrow(2, +1);
  EXPECT_EQ(bars(2), Bars(false, true));
  EXPECT_EQ(bars(0), Bars(false, false));
  EXPECT_EQ(bars(1), Bars(false, false));
  list.SetSortArrow(1, -1);
  EXPECT_EQ(bars(1), Bars(true, false));
  EXPECT_EQ(bars(2), Bars(false, false));
  list.SetSortArrow(1, 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(bars(c), Bars(false, false)) << c;
  // The header's own colours around the bars.
  CRect r;
  header.GetItemRect(0, &r);
  EXPECT_EQ(At(header, r.right - 8, r.top + 4), kHeaderBack);
}

// While an arrow key is held the list moves but the program may not select; the owner page
// hears once, at the release.
TEST_F(ReportListTest, AHeldArrowKeyLocksSelectionAndTellsThePageOnceOnRelease) {
  struct Page : CWnd {
    Page() {
      MapMessage(WM_APP_LIST_ARROW_UP, &Page::OnArrowUp);
    }
    LRESULT OnArrowUp(WPARAM wp, LPARAM lp) {
      ++count;
      EXPECT_EQ(wp, 0u);
      EXPECT_EQ(lp, 0);
      return 0;
    }
    int count = 0;
  } page;
  ASSERT_TRUE(page.CreateEx(0, fw::kDialogClass, "", WS_CHILD, RECT{0, 0, 1, 1}, host_.get(), 7));
  CReportListCtrl list;
  MakeList(list);
  list.SetOwnerPage(&page);
  list.SetFocus();
  plat::ui::InjectKey(VK_DOWN, true);
  Pump();
  EXPECT_TRUE(list.IsLocked());
  EXPECT_FALSE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), 0u);
  plat::ui::InjectKey(VK_DOWN, true, true);
  plat::ui::InjectKey(VK_DOWN, true, true);
  Pump();
  EXPECT_EQ(page.count, 0);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);  // the list itself still moves
  plat::ui::InjectKey(VK_DOWN, false);
  Pump();
  EXPECT_FALSE(list.IsLocked());
  EXPECT_EQ(page.count, 1);
  EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
  // Without an owner page nothing locks.
  list.SetOwnerPage(nullptr);
  plat::ui::InjectKey(VK_UP, true);
  Pump();
  EXPECT_FALSE(list.IsLocked());
  plat::ui::InjectKey(VK_UP, false);
  Pump();
  EXPECT_EQ(page.count, 1);
}

// Colours come from the bound design: list colours 1, 3, 5 for the rows, 2, 3, 4 for the header.
TEST_F(ReportListTest, TakesTheDesignsListColours) {
  for (int design = 0; design < 3; ++design) {
    SCOPED_TRACE(design);
    LoadDesign(design);
    COLORREF c[5] = {};
    ASSERT_TRUE(app_->m_Skin.pfnGetTarvoColorForList(nullptr, &c[0], &c[1], &c[2], &c[3], &c[4]));
    CReportListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, RECT{10, 10, 410, 210},
                            host_.get(), kListId));
    list.InsertColumn(0, "番組", LVCFMT_LEFT, 120);
    list.InsertItem(0, kSquare);
    Pump();
    CRect r;
    list.GetItemRect(0, &r, LVIR_BOUNDS);
    EXPECT_EQ(At(list, r.left + 110, r.top + 4), c[0]);
    EXPECT_EQ(At(list, 200, 150), c[0]);  // below the rows
    CRect label;
    list.GetItemRect(0, &label, LVIR_LABEL);
    EXPECT_EQ(At(list, label.left + 10, (label.top + label.bottom) / 2), c[2]);
    EXPECT_EQ(list.GetReportHeader().m_Background, c[1]);
    EXPECT_EQ(list.GetReportHeader().m_LineColor, c[3]);
    list.DestroyWindow();
  }
}

// The title tip: over a cell whose text is cut, at the cell, with the cell's whole text;
// none over a text that fits or right of the columns; a key hides it.
TEST_F(ReportListTest, TheTitleTipShowsCutTextsOnly) {
  CReportListCtrl list;
  MakeList(list);
  list.SetItemText(2, 0, "クローズアップ現代・特集のお知らせ");
  list.SetItemText(2, 2, "19:00-19:30ですが長い");
  list.SetFocus();
  Pump();
  ZTitleTip* tip = list.GetTitleTip();
  ASSERT_NE(tip, nullptr);
  auto moveTo = [&](int x, int y) {
    POINT p{x, y};
    ClientToScreen(list.m_hWnd, &p);
    plat::ui::InjectMouseMove(p);
    Pump();
  };
  const CRect row = Row(list, 2);
  moveTo(60, row.top + 8);
  ASSERT_TRUE(tip->IsWindowVisible());
  CRect tipRect, label;
  tip->GetWindowRect(&tipRect);
  list.GetItemRect(2, &label, LVIR_LABEL);
  list.ClientToScreen(&label);
  EXPECT_EQ(tipRect.left, label.left + 1);
  EXPECT_EQ(tipRect.top, label.top - 2);  // the cell one pixel up, and its top line
  // Leaving the text hides it; the list hears the move.
  moveTo(60, Row(list, 4).top + 8);
  EXPECT_FALSE(tip->IsWindowVisible());
  // A text that fits: no tip; the third column's long text: a tip there.
  moveTo(150, row.top + 8);
  EXPECT_FALSE(tip->IsWindowVisible());
  moveTo(220, row.top + 8);
  ASSERT_TRUE(tip->IsWindowVisible());
  tip->GetWindowRect(&tipRect);
  CRect cell;
  list.GetSubItemRect(2, 2, LVIR_BOUNDS, &cell);
  list.ClientToScreen(&cell);
  EXPECT_EQ(tipRect.left, cell.left + 1);
  // A key hides it (and still reaches the list).
  Key(VK_DOWN);
  Pump();
  EXPECT_FALSE(tip->IsWindowVisible());
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
  // Right of the columns: nothing.
  moveTo(300, row.top + 8);
  EXPECT_FALSE(tip->IsWindowVisible());
}

}  // namespace
