// The report list's window bars: shown while rows or columns overflow, and scrolling by a
// click on their arrows, the wheel, the keys and LVM_ENSUREVISIBLE, the bars and the header
// following.
#include <gtest/gtest.h>

#include "platform/controls/geometry.h"
#include "platform/controls/list_view.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

constexpr UINT kScrollDlg = 532;
constexpr int IDC_SCROLL_LIST = 1000;

class CScrollDlg : public fw::testing::ScriptedDialog<CScrollDlg> {
 public:
  CScrollDlg() : ScriptedDialog(kScrollDlg) {}
  ctl::ListView* List() { return ctl::ControlOf<ctl::ListView>(::GetDlgItem(m_hWnd, IDC_SCROLL_LIST)); }
};

class ListViewScrolling : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    table_.dialogs.push_back({kScrollDlg,
                              "スクロール",
                              300,
                              120,
                              {{WC_LISTVIEW, "", IDC_SCROLL_LIST, 4, 4, 292, 90, WS_TABSTOP | LVS_REPORT, {}}}});
  }
  // Twelve rows under two columns 500 pixels wide in all: more than the list shows.
  static void Fill(ctl::ListView* l) {
    l->InsertColumn(0, "番組", LVCFMT_LEFT, 300);
    l->InsertColumn(1, "分", LVCFMT_RIGHT, 200);
    for (int i = 0; i < 12; ++i) l->InsertItem(i, "番組 " + std::to_string(i), i);
  }
  static void ClickAt(POINT p) {
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
    Pump();
  }
  // The bottom-right corner of the client area and of the window, on the screen.
  static void Corners(HWND h, POINT* client, RECT* window) {
    RECT c;
    GetClientRect(h, &c);
    *client = {c.right, c.bottom};
    ClientToScreen(h, client);
    GetWindowRect(h, window);
  }
  static SCROLLINFO Bar(HWND h, int bar) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(h, bar, &si));
    return si;
  }
};

TEST_F(ListViewScrolling, BarsFollowTheRowsAndColumnsAndScrollTheList) {
  CScrollDlg dlg;
  dlg.script = [](CScrollDlg& d) {
    ctl::ListView* l = d.List();
    HWND h = l->hwnd();
    HWND header = l->GetHeader();
    Fill(l);
    RECT client;
    GetClientRect(h, &client);
    POINT corner;
    RECT window;
    Corners(h, &corner, &window);
    ASSERT_LT(corner.x, window.right) << "a vertical bar at the right";
    ASSERT_LT(corner.y, window.bottom) << "a horizontal bar at the bottom";
    const int page = l->GetCountPerPage();
    EXPECT_EQ(page, (client.bottom - ctl::Header::kHeight) / ctl::ListView::kRowHeight);
    SCROLLINFO v = Bar(h, SB_VERT), hz = Bar(h, SB_HORZ);
    EXPECT_EQ((std::vector<int>{v.nMin, v.nMax, int(v.nPage), v.nPos}), (std::vector<int>{0, 11, page, 0}));
    EXPECT_EQ((std::vector<int>{hz.nMax, int(hz.nPage), hz.nPos}), (std::vector<int>{499, int(client.right), 0}));

    // The down arrow of the vertical bar: a row down, the rows and the bar follow.
    ClickAt({corner.x + 3, corner.y - 3});
    EXPECT_EQ(l->GetTopIndex(), 1);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 1);
    RECT row;
    l->GetItemRect(1, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, ctl::Header::kHeight) << "row 1 is the first shown";

    // The wheel: three rows a notch, never past the last page.
    POINT middle{(window.left + corner.x) / 2, (window.top + corner.y) / 2};
    plat::ui::InjectMouseMove(middle);
    plat::ui::InjectWheel(middle, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(l->GetTopIndex(), 4);
    plat::ui::InjectWheel(middle, -3 * WHEEL_DELTA);
    Pump();
    EXPECT_EQ(l->GetTopIndex(), 12 - page);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 12 - page);

    // Keys move the focus row into view; LVM_ENSUREVISIBLE brings a row back.
    ::SetFocus(h);
    Key(VK_HOME);
    Pump();
    EXPECT_EQ(l->GetTopIndex(), 0);
    Key(VK_END);
    Pump();
    EXPECT_EQ(l->GetTopIndex(), 12 - page);
    ::SendMessage(h, LVM_ENSUREVISIBLE, 2, FALSE);
    EXPECT_EQ(l->GetTopIndex(), 2);
    EXPECT_EQ(Bar(h, SB_VERT).nPos, 2);

    // The right arrow of the horizontal bar and the right key: the cells and the header
    // move left together.
    ClickAt({corner.x - 3, corner.y + 3});
    Key(VK_RIGHT);
    Pump();
    const int shifted = Bar(h, SB_HORZ).nPos;
    EXPECT_GT(shifted, 0);
    RECT cell;
    l->GetSubItemRect(2, 1, LVIR_BOUNDS, &cell);
    EXPECT_EQ(cell.left, 300 - shifted);
    RECT hr;
    ::SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&hr));
    POINT headerItem{hr.left, 0};
    MapWindowPoints(header, h, &headerItem, 1);
    EXPECT_EQ(headerItem.x, cell.left) << "the header's column 1 stays over its cells";
    ctl::ListHit hit;
    hit.pt = {cell.left + 2, cell.top + 2};
    EXPECT_EQ(l->HitTest(hit), 2);
    EXPECT_EQ(hit.iSubItem, 1);

    // The report list's flat-bar set-up works on the same bars: thinner, still scrolling.
    ASSERT_TRUE(InitializeFlatSB(h));
    FlatSB_SetScrollProp(h, WSB_PROP_CXVSCROLL, 10, TRUE);
    FlatSB_SetScrollProp(h, WSB_PROP_VSTYLE, FSB_REGULAR_MODE, TRUE);
    Corners(h, &corner, &window);
    EXPECT_EQ(window.right - corner.x, 10);
    const int before = l->GetTopIndex();
    ClickAt({corner.x + 3, corner.y - 3});
    EXPECT_EQ(l->GetTopIndex(), before + 1);

    // Narrow columns and few rows: both bars go and the list starts at the top left again.
    l->SetColumnWidth(0, 100);
    l->SetColumnWidth(1, 100);
    for (int i = 11; i >= 3; --i) l->DeleteItem(i);
    Corners(h, &corner, &window);
    EXPECT_EQ(corner.x, window.right);
    EXPECT_EQ(corner.y, window.bottom);
    EXPECT_EQ(l->GetTopIndex(), 0);
    l->GetSubItemRect(0, 1, LVIR_BOUNDS, &cell);
    EXPECT_EQ(cell.left, 100);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Columns of any width, as damaged settings may give them (0x7FFFFFFF), are kept within
// bounds: the sums of their widths, the bars, the cells and the hit test never overflow.
TEST_F(ListViewScrolling, ColumnsOfAnyWidthNeverOverflowTheList) {
  CScrollDlg dlg;
  dlg.script = [](CScrollDlg& d) {
    ctl::ListView* l = d.List();
    HWND h = l->hwnd();
    l->InsertColumn(0, "番組", LVCFMT_LEFT, 0x7FFFFFFF);
    l->InsertColumn(1, "分", LVCFMT_RIGHT, 0x7FFFFFFF);
    l->InsertColumn(2, "局", LVCFMT_LEFT, -5);
    for (int i = 0; i < 3; ++i) l->InsertItem(i, "番組 " + std::to_string(i), i);
    l->SetColumnWidth(2, 0x7FFFFFFF);
    Pump();
    EXPECT_EQ(l->GetColumnWidth(0), ctl::kMaxItemWidth);
    EXPECT_EQ(l->GetColumnWidth(2), ctl::kMaxItemWidth);
    EXPECT_EQ(Bar(h, SB_HORZ).nMax, 3 * ctl::kMaxItemWidth - 1);
    ::SetFocus(h);
    ::SendMessage(h, WM_HSCROLL, SB_RIGHT, 0);
    Pump();
    RECT client, cell;
    GetClientRect(h, &client);
    const int x = Bar(h, SB_HORZ).nPos;
    EXPECT_EQ(x, 3 * ctl::kMaxItemWidth - client.right);
    ASSERT_TRUE(l->GetSubItemRect(1, 2, LVIR_BOUNDS, &cell));
    EXPECT_EQ(cell.left, 2 * ctl::kMaxItemWidth - x);
    ctl::ListHit hit;
    hit.pt = {client.right - 2, cell.top + 2};
    EXPECT_EQ(l->HitTest(hit), 1);
    EXPECT_EQ(hit.iSubItem, 2);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
