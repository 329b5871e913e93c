// The report list in a dialog, driven by clicks: owner-drawn rows, check boxes as state
// images, sorting by item data, hit tests.
#include <gtest/gtest.h>

#include <set>

#include "platform/controls/list_view.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// Puts two report lists in one dialog and drives them from a script run during DoModal. The
// scripts read cell rectangles in client coordinates, turn them into screen points and inject the
// mouse there, then pump messages so that the list has reacted before anything is checked. What
// the lists tell their parent, item changes and draw requests, is kept in the dialog's public
// fields, which a script clears just before the action it wants to observe. The same four rows
// fill the lists in every test, so the expected order and indexes can be worked out from Fill.
constexpr UINT kListViewDlg = 520;
enum { IDC_VIEW_LIST = 1000, IDC_OWNER_LIST };

class CListDlg : public fw::testing::ScriptedDialog<CListDlg> {
 public:
  // Only the first list's changes are mapped; those of the owner-drawn list never reach `changes`.
  CListDlg() : ScriptedDialog(kListViewDlg) { MapNotify(LVN_ITEMCHANGED, IDC_VIEW_LIST, &CListDlg::OnItemChanged); }
  std::vector<NMLISTVIEW> changes;
  std::set<UINT> drawnRows;
  UINT selectedDrawState = 0;
  COLORREF drawTextColor = 0, drawBkColor = 0;
  // LVN_ITEMCHANGED passes an NMLISTVIEW whose first member is the NMHDR, which makes the cast
  // valid. The struct is copied because the sender's one need not outlive the call.
  void OnItemChanged(NMHDR* h, LRESULT*) { changes.push_back(*reinterpret_cast<NMLISTVIEW*>(h)); }
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override {
    if (id != IDC_OWNER_LIST) return;
    drawnRows.insert(dis->itemID);
    drawTextColor = GetTextColor(dis->hDC);
    // SetBkColor returns the colour it replaces, so this call reads the background the list had
    // set. Each row overwrites both colour fields, leaving those of the last row drawn.
    drawBkColor = ::SetBkColor(dis->hDC, 0);
    // Holds the index of the selected row that was drawn, not its state bits.
    if (dis->itemState & ODS_SELECTED) selectedDrawState = dis->itemID;
  }
  ctl::ListView* List(int id) { return ctl::ControlOf<ctl::ListView>(::GetDlgItem(m_hWnd, id)); }
};

class ListViews : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    table_.dialogs.push_back(
        {kListViewDlg,
         "一覧",
         300,
         200,
         {{WC_LISTVIEW, "", IDC_VIEW_LIST, 4, 4, 292, 90, WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, {}},
          {WC_LISTVIEW, "", IDC_OWNER_LIST, 4, 100, 292, 90, WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED, {}}}});
  }
  static void Fill(ctl::ListView* l) {
    l->InsertColumn(0, "番組", LVCFMT_LEFT, 150);
    l->InsertColumn(1, "分", LVCFMT_RIGHT, 60);
    // The item data equals the minutes shown in column 1, and 30, 120, 5, 45 is in neither rising
    // nor falling order, so either sort has to move rows.
    const std::pair<const char*, LPARAM> rows[] = {{"ニュース", 30}, {"映画", 120}, {"天気", 5}, {"ドラマ", 45}};
    for (int i = 0; i < 4; ++i) {
      l->InsertItem(i, rows[i].first, rows[i].second);
      l->SetItemText(i, 1, std::to_string(rows[i].second));
    }
  }
  // The centre of a cell, in screen coordinates.
  static POINT Cell(ctl::ListView* l, int row, int sub) {
    RECT r;
    EXPECT_TRUE(l->GetSubItemRect(row, sub, LVIR_BOUNDS, &r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(l->hwnd(), &p);
    return p;
  }
  static void ClickAt(POINT p) {
    plat::ui::InjectMouseMove(p);
    // WM_LBUTTONDOWN names the button in both calls; the last argument tells press from release.
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
    Pump();
  }
};

TEST_F(ListViews, ChecksSortingAndHitTests) {
  CListDlg dlg;
  dlg.script = [](CListDlg& d) {
    ctl::ListView* l = d.List(IDC_VIEW_LIST);
    l->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    Fill(l);
    // Hit tests: a cell's centre, the check box, below the rows.
    struct HitCase {
      int row, sub;
      UINT flags;
    };
    for (HitCase c :
         {HitCase{0, 0, LVHT_ONITEMLABEL}, HitCase{2, 1, LVHT_ONITEMLABEL}, HitCase{3, 0, LVHT_ONITEMLABEL}}) {
      ctl::ListHit hit;
      hit.pt = Cell(l, c.row, c.sub);
      ScreenToClient(l->hwnd(), &hit.pt);
      EXPECT_EQ(l->HitTest(hit), c.row);
      EXPECT_EQ(hit.iSubItem, c.sub);
      EXPECT_TRUE(hit.flags & c.flags);
    }
    RECT client;
    GetClientRect(l->hwnd(), &client);
    ctl::ListHit below;
    // Two pixels above the client's bottom edge, in the space the four rows leave free.
    below.pt = {10, client.bottom - 2};
    EXPECT_EQ(l->HitTest(below), -1);
    EXPECT_EQ(below.flags, UINT(LVHT_NOWHERE));

    // A click on the check box ticks it (state image 2) and tells the parent.
    RECT label;
    ASSERT_TRUE(l->GetItemRect(1, &label, LVIR_LABEL));
    // The check box lies left of the label, so eight pixels before the label's left edge falls on
    // it.
    POINT box{label.left - 8, (label.top + label.bottom) / 2};
    ClientToScreen(l->hwnd(), &box);
    // Filling the list may already have reported changes; only those of the click should count.
    d.changes.clear();
    ClickAt(box);
    EXPECT_TRUE(l->GetCheck(1));
    EXPECT_EQ(l->GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    bool told = false;
    // One click can bring several notifications, so it is enough that one of them takes row 1 from
    // state image 1 (unticked) to 2 (ticked).
    for (const NMLISTVIEW& n : d.changes)
      told |= n.iItem == 1 && (n.uOldState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(1) &&
              (n.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    EXPECT_TRUE(told);

    // A click on a row selects it alone (single selection).
    ClickAt(Cell(l, 3, 1));
    // Row 3 was clicked just before, so a count of 1 with row 0 found shows that the second click
    // replaced the first selection.
    ClickAt(Cell(l, 0, 0));
    EXPECT_EQ(l->GetSelectedCount(), 1);
    EXPECT_EQ(l->GetNextItem(-1, LVNI_SELECTED), 0);

    // Sorting by item data: the checks and the selection go with their rows.
    l->SortItems([](LPARAM a, LPARAM b, LPARAM desc) { return int(desc ? b - a : a - b); }, 0);
    // Rising data gives 5, 30, 45, 120: the ticked row 1 (120) ends at index 3 and the selected
    // row 0 (30) at index 1.
    std::vector<LPARAM> order;
    for (int i = 0; i < l->GetItemCount(); ++i) order.push_back(l->GetItemData(i));
    EXPECT_EQ(order, (std::vector<LPARAM>{5, 30, 45, 120}));
    EXPECT_EQ(l->GetItemText(3, 0), "映画");
    EXPECT_TRUE(l->GetCheck(3)) << "the tick went with 映画";
    EXPECT_EQ(l->GetNextItem(-1, LVNI_SELECTED), 1) << "the selection went with ニュース";
    // The last argument reaches the comparison as `desc`; 1 turns it into b - a, which puts 120
    // first.
    l->SortItems([](LPARAM a, LPARAM b, LPARAM desc) { return int(desc ? b - a : a - b); }, 1);
    EXPECT_EQ(l->GetItemData(0), 120);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ListViews, OwnerDrawnRowsAreDrawnByTheParentWithTheirState) {
  CListDlg dlg;
  dlg.script = [](CListDlg& d) {
    ctl::ListView* l = d.List(IDC_OWNER_LIST);
    Fill(l);
    l->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    d.drawnRows.clear();
    // No row has index 99, so finding 2 afterwards proves that row 2 was drawn as selected in this
    // very repaint.
    d.selectedDrawState = 99;
    l->Invalidate();
    // Paints before returning, so the recorded rows can be checked without pumping.
    UpdateWindow(l->hwnd());
    EXPECT_EQ(d.drawnRows, (std::set<UINT>{0, 1, 2, 3}));
    EXPECT_EQ(d.selectedDrawState, 2u);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// The list's own colours: the background under and beside the rows, the rows' text
// background, and the colours an owner-drawn row finds in its DC.
TEST_F(ListViews, OwnColoursPaintTheBackgroundAndTheRows) {
  CListDlg dlg;
  dlg.script = [](CListDlg& d) {
    ctl::ListView* l = d.List(IDC_VIEW_LIST);
    Fill(l);
    CListCtrl list;
    ASSERT_TRUE(list.SubclassWindow(l->hwnd()));
    EXPECT_TRUE(list.SetBkColor(RGB(10, 20, 30)));
    EXPECT_TRUE(list.SetTextColor(RGB(200, 0, 0)));
    EXPECT_TRUE(list.SetTextBkColor(RGB(40, 50, 60)));
    EXPECT_EQ(list.SendMessage(LVM_GETBKCOLOR), LRESULT(RGB(10, 20, 30)));
    UpdateWindow(l->hwnd());
    RECT row;
    l->GetItemRect(0, &row, LVIR_LABEL);
    RECT client;
    GetClientRect(l->hwnd(), &client);
    // The first point is near the label's right edge, away from its left-aligned text, and shows
    // the text background; the second is below the last row and shows the list's own background.
    POINT label{row.right - 2, row.top + 2}, below{client.right / 2, client.bottom - 4};
    ClientToScreen(l->hwnd(), &label);
    ClientToScreen(l->hwnd(), &below);
    EXPECT_EQ(ScreenAt(label.x, label.y), RGB(40, 50, 60));
    EXPECT_EQ(ScreenAt(below.x, below.y), RGB(10, 20, 30));
    // Detaches the wrapper from the control before `list` goes out of scope.
    list.UnsubclassWindow();

    ctl::ListView* owner = d.List(IDC_OWNER_LIST);
    Fill(owner);
    // These colours are seen through the parent: OnDrawItem reads them from the DC it is handed
    // for a row.
    owner->SetTextColor(RGB(1, 2, 3));
    owner->SetTextBkColor(RGB(4, 5, 6));
    owner->Invalidate();
    UpdateWindow(owner->hwnd());
    EXPECT_EQ(d.drawTextColor, RGB(1, 2, 3));
    EXPECT_EQ(d.drawBkColor, RGB(4, 5, 6));
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
