// The report list's header: items, rectangles and hit tests; clicks that become column
// clicks (or not, with LVS_NOSORTHEADER, also changed at run time); dividers dragged; sort
// marks; owner-drawn items; and a subclassed header that paints itself.
#include <gtest/gtest.h>

#include <map>

#include "platform/controls/list_view.h"
#include "platform/framework/tests/framework_fixture.h"
#include "platform/ui/screen.h"

namespace {

using fw::testing::FrameworkTest;

// Tests the header of a report list inside a running modal dialog, using messages, injected mouse
// input and captured screen pixels. The fixture registers a template with two lists, one of them
// with LVS_NOSORTHEADER, and each test hands its checks to CHeaderDlg as a script, after which the
// dialog ends with IDOK. The dialog records the notices, column clicks and draw requests it
// receives, so a script acts first and reads the records afterwards. Fill sets widths of 150, 60
// and 50, which fix the coordinates used throughout: the items start at 0, 150 and 210, and the
// last ends at 260.
constexpr UINT kHeaderDlg = 530;
enum { IDC_HEADER_LIST = 1000, IDC_PLAIN_LIST };

// Records a message and then passes it on, so the base class still sees everything, including the
// private message that starts the script.
class CHeaderDlg : public fw::testing::ScriptedDialog<CHeaderDlg> {
 public:
  CHeaderDlg() : ScriptedDialog(kHeaderDlg) {}
  std::vector<UINT> notices;  // WM_NOTIFY codes heard, in order
  std::vector<int> columnClicks;
  // Copies, because the structure behind lParam is the sender's and need not outlive the message.
  std::vector<DRAWITEMSTRUCT> drawn;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      notices.push_back(hdr->code);
      // The cast to NMLISTVIEW holds for this code; other notices carry other structures behind
      // the same NMHDR, so the code is checked first.
      if (hdr->code == LVN_COLUMNCLICK) columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
    }
    if (msg == WM_DRAWITEM) drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    return ScriptedDialog::WindowProc(msg, wp, lp);
  }
  ctl::ListView* List(int id = IDC_HEADER_LIST) { return ctl::ControlOf<ctl::ListView>(::GetDlgItem(m_hWnd, id)); }
  HWND HeaderOf(int id = IDC_HEADER_LIST) {
    return reinterpret_cast<HWND>(::SendMessage(::GetDlgItem(m_hWnd, id), LVM_GETHEADER, 0, 0));
  }
  // Counts since the dialog was created and over both lists, as nothing clears notices.
  // columnClicks, by contrast, is cleared between the steps of a script.
  int Heard(UINT code) const { return int(std::count(notices.begin(), notices.end(), code)); }
};

// A header that paints itself in one colour and erases nothing, as the report list's does.
class CFlatHeader : public CWnd {
 public:
  // Answering 1 to WM_ERASEBKGND reports the background as done. BeginPaint and EndPaint must both
  // run even for a plain fill: they validate the window, and without them WM_PAINT would keep
  // coming.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT r;
      ::GetClientRect(m_hWnd, &r);
      // The temporary brush lives until the end of this statement, so it outlasts the fill and is
      // freed right after it.
      FillRect(dc, &r, CBrush(RGB(0, 160, 0)));
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
};

class HeaderControls : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The base class has already passed on the address of table_; the dialog has to be in the
    // table before DoModal looks for kHeaderDlg.
    table_.dialogs.push_back(
        {kHeaderDlg,
         "見出し",
         300,
         200,
         {{WC_LISTVIEW, "", IDC_HEADER_LIST, 4, 4, 292, 90, WS_TABSTOP | LVS_REPORT, {}},
          {WC_LISTVIEW, "", IDC_PLAIN_LIST, 4, 100, 292, 90, WS_TABSTOP | LVS_REPORT | LVS_NOSORTHEADER, {}}}});
  }
  // The columns end at 260, short of the header's right end, which leaves the free stretch that
  // the tests probe at x 280.
  static void Fill(ctl::ListView* l) {
    l->InsertColumn(0, "番組", LVCFMT_LEFT, 150);
    l->InsertColumn(1, "分", LVCFMT_RIGHT, 60);
    l->InsertColumn(2, "局", LVCFMT_CENTER, 50);
    l->InsertItem(0, "ニュース", 30);
    l->InsertItem(1, "映画", 120);
  }
  // A point of the header, in screen coordinates.
  static POINT OnHeader(HWND header, int x, int y) {
    POINT p{x, y};
    ClientToScreen(header, &p);
    return p;
  }
  // Takes screen coordinates. WM_LBUTTONDOWN names the button in both calls, and the last argument
  // tells press from release. Pump delivers the input, so the caller can check the results at
  // once.
  static void ClickAt(POINT p) {
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
    Pump();
  }
  static gfx::Canvas Screen() {
    gfx::Canvas c;
    plat::ui::CaptureScreen(c);
    return c;
  }
  // The screen pixels of a rectangle of `h`'s client area that have colour `c`.
  static int CountColour(const gfx::Canvas& screen, HWND h, RECT r, COLORREF c) {
    // The capture covers the whole screen, so the client origin is added to each point. The right
    // and bottom edges of r are exclusive.
    POINT o{0, 0};
    ClientToScreen(h, &o);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += gfx::ColorFromPixel(screen.at(o.x + x, o.y + y)) == c;
    return n;
  }
};

TEST_F(HeaderControls, ItemsRectanglesAndHitTests) {
  CHeaderDlg dlg;
  dlg.script = [](CHeaderDlg& d) {
    Fill(d.List());
    HWND h = d.HeaderOf();
    // A failed ASSERT leaves just the script; the dialog still closes with IDOK, so DoModal
    // returns normally and the test ends.
    ASSERT_TRUE(h);
    EXPECT_EQ(::SendMessage(h, HDM_GETITEMCOUNT, 0, 0), 3);
    RECT r{};
    ASSERT_TRUE(::SendMessage(h, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{150, 0, 210, 24}));
    // Indices run from 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(::SendMessage(h, HDM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)));

    struct HitCase {
      POINT pt;
      int item;
      UINT flags;
    };
    // A divider belongs to the item on its left: 150 and 211 hit the dividers of items 0 and 1,
    // although 211 already lies inside item 2. 280 is past the last item, and y 30 is below a
    // header 24 pixels high.
    const HitCase cases[] = {{{10, 5}, 0, HHT_ONHEADER},   {{150, 5}, 0, HHT_ONDIVIDER}, {{180, 12}, 1, HHT_ONHEADER},
                             {{211, 5}, 1, HHT_ONDIVIDER}, {{240, 5}, 2, HHT_ONHEADER},  {{280, 5}, -1, HHT_NOWHERE},
                             {{10, -3}, -1, HHT_ABOVE},    {{10, 30}, -1, HHT_BELOW}};
    for (const HitCase& c : cases) {
      HDHITTESTINFO hit;
      hit.pt = c.pt;
      EXPECT_EQ(::SendMessage(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.pt.x << "," << c.pt.y;
      EXPECT_EQ(hit.iItem, c.item);
      EXPECT_EQ(hit.flags, c.flags) << c.pt.x << "," << c.pt.y;
    }

    // Items read and changed by message; a changed width moves the list's cells.
    char text[8] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(::SendMessage(h, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "分");
    EXPECT_EQ(item.cxy, 60);
    // The format holds other flags besides the alignment, so they are masked off before comparing.
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    // The mask names the width alone, so the item's text and alignment stay as they are.
    HDITEM wider;
    wider.mask = HDI_WIDTH;
    wider.cxy = 100;
    ASSERT_TRUE(::SendMessage(h, HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&wider)));
    EXPECT_EQ(d.List()->GetColumnWidth(0), 100);
    EXPECT_TRUE(d.Heard(HDN_ITEMCHANGING) && d.Heard(HDN_ITEMCHANGED)) << "the header's notices reach the dialog";
    RECT cell;
    ASSERT_TRUE(d.List()->GetSubItemRect(0, 1, LVIR_BOUNDS, &cell));
    // Column 1 begins where column 0 ends: at 100 now, at 150 before the change.
    EXPECT_EQ(cell.left, 100);
    EXPECT_EQ(cell.top, 24) << "rows start below the header";

    // A deleted item is a deleted column.
    EXPECT_TRUE(::SendMessage(h, HDM_DELETEITEM, 2, 0));
    EXPECT_EQ(d.List()->GetColumnCount(), 2);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(HeaderControls, ClicksBecomeColumnClicksUnlessTheListHasNoSortHeader) {
  CHeaderDlg dlg;
  dlg.script = [](CHeaderDlg& d) {
    Fill(d.List());
    Fill(d.List(IDC_PLAIN_LIST));
    ClickAt(OnHeader(d.HeaderOf(), 180, 12));
    ClickAt(OnHeader(d.HeaderOf(), 20, 12));
    // x 180 lies in item 1 (150 to 210) and x 20 in item 0, reported in the order clicked.
    EXPECT_EQ(d.columnClicks, (std::vector<int>{1, 0}));
    EXPECT_EQ(d.Heard(HDN_ITEMCLICK), 2);

    d.columnClicks.clear();
    // The same point that gave a column click in the other list, so the style alone makes the
    // difference.
    ClickAt(OnHeader(d.HeaderOf(IDC_PLAIN_LIST), 180, 12));
    EXPECT_TRUE(d.columnClicks.empty()) << "LVS_NOSORTHEADER: the header does not press";

    // The style taken away while the list runs: its header presses from then on.
    HWND plain = ::GetDlgItem(d.m_hWnd, IDC_PLAIN_LIST);
    ::SetWindowLong(plain, GWL_STYLE, ::GetWindowLong(plain, GWL_STYLE) & ~LONG(LVS_NOSORTHEADER));
    ClickAt(OnHeader(d.HeaderOf(IDC_PLAIN_LIST), 240, 12));
    EXPECT_EQ(d.columnClicks, (std::vector<int>{2}));

    // A press that leaves the item before the release is no click.
    d.columnClicks.clear();
    // The release at y 60 is well below the header's 24 pixels.
    POINT down = OnHeader(d.HeaderOf(), 20, 12), up = OnHeader(d.HeaderOf(), 20, 60);
    plat::ui::InjectMouseMove(down);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, down, true);
    plat::ui::InjectMouseMove(up);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, up, false);
    Pump();
    EXPECT_TRUE(d.columnClicks.empty());

    // LVS_NOCOLUMNHEADER: no header, the rows start at the top.
    HWND list = ::GetDlgItem(d.m_hWnd, IDC_HEADER_LIST);
    ::SetWindowLong(list, GWL_STYLE, ::GetWindowLong(list, GWL_STYLE) | LONG(LVS_NOCOLUMNHEADER));
    ::SendMessage(list, WM_NULL, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(d.HeaderOf()));
    RECT row;
    ASSERT_TRUE(d.List()->GetItemRect(0, &row, LVIR_BOUNDS));
    // Rows began at 24 while the header was shown.
    EXPECT_EQ(row.top, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(HeaderControls, DraggingADividerResizesTheColumn) {
  CHeaderDlg dlg;
  dlg.script = [](CHeaderDlg& d) {
    Fill(d.List());
    // Grabs the divider exactly at 150 and pulls it 40 pixels right, so column 0 should grow from
    // 150 to 190.
    POINT from = OnHeader(d.HeaderOf(), 150, 12), to = OnHeader(d.HeaderOf(), 190, 12);
    plat::ui::InjectMouseMove(from);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, from, true);
    plat::ui::InjectMouseMove(to);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, to, false);
    Pump();
    EXPECT_EQ(d.List()->GetColumnWidth(0), 190);
    // The next column keeps its width and moves along; it does not give up the 40 pixels.
    EXPECT_EQ(d.List()->GetColumnWidth(1), 60);
    EXPECT_EQ(d.Heard(HDN_BEGINTRACK), 1);
    EXPECT_EQ(d.Heard(HDN_ENDTRACK), 1);
    EXPECT_TRUE(d.columnClicks.empty()) << "a divider drag is no click";
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(HeaderControls, TheSizingCursorOverADividerAndWhileOneIsDragged) {
  CHeaderDlg dlg;
  dlg.script = [](CHeaderDlg& d) {
    Fill(d.List());  // dividers at 150, 210 and 260
    // The grab zone reaches to both sides of a divider: 146 and 214 are 4 pixels away and still
    // count, while 144, at 6 pixels, does not. The divider after the last column, at 260, can be
    // grabbed too.
    struct Case {
      int x;
      HCURSOR cursor;
    } cases[] = {{75, IDC_ARROW},  {150, IDC_SIZEWE}, {146, IDC_SIZEWE}, {214, IDC_SIZEWE},
                 {144, IDC_ARROW}, {180, IDC_ARROW},  {260, IDC_SIZEWE}, {280, IDC_ARROW}};
    for (const Case& c : cases) {
      plat::ui::InjectMouseMove(OnHeader(d.HeaderOf(), c.x, 12));
      EXPECT_EQ(::GetCursor(), c.cursor) << "at x " << c.x;
    }
    // Dragging a divider keeps the cursor even where the pointer runs ahead of the divider.
    POINT from = OnHeader(d.HeaderOf(), 150, 12);
    plat::ui::InjectMouseMove(from);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, from, true);
    // Delivers the press first, so that the header is already tracking when the pointer moves.
    Pump();
    plat::ui::InjectMouseMove(OnHeader(d.HeaderOf(), 100, 12));
    EXPECT_EQ(::GetCursor(), IDC_SIZEWE);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, OnHeader(d.HeaderOf(), 100, 12), false);
    Pump();
    EXPECT_EQ(d.List()->GetColumnWidth(0), 100);
    // 50 pixels from the divider, now at 100, with the button up: the sizing cursor must not
    // outlast the drag.
    plat::ui::InjectMouseMove(OnHeader(d.HeaderOf(), 50, 12));
    EXPECT_EQ(::GetCursor(), IDC_ARROW);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(HeaderControls, SortMarkShowsOnOneColumn) {
  CHeaderDlg dlg;
  dlg.script = [](CHeaderDlg& d) {
    ctl::ListView* l = d.List();
    Fill(l);
    HWND h = d.HeaderOf();
    // Without titles the only dark pixels of the header are the marks.
    for (int i = 0; i < 3; ++i) {
      HDITEM blank;
      blank.mask = HDI_TEXT;
      // pszText is not const because HDM_GETITEM writes through it; HDM_SETITEM just reads the
      // text.
      blank.pszText = const_cast<char*>("");
      ::SendMessage(h, HDM_SETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&blank));
    }
    struct MarkCase {
      int column;
      bool ascending;
    };
    // Run in sequence on one list, so each case also checks that the previous mark has gone;
    // column -1 removes the last one.
    for (MarkCase c : {MarkCase{2, true}, MarkCase{0, false}, MarkCase{1, true}, MarkCase{-1, true}}) {
      l->SetSortMark(c.column, c.ascending);
      ::UpdateWindow(h);
      gfx::Canvas screen = Screen();
      for (int i = 0; i < 3; ++i) {
        HDITEM item;
        item.mask = HDI_FORMAT;
        ::SendMessage(h, HDM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        // With the mark {0, false}, item 0 expects HDF_SORTDOWN and items 1 and 2 expect 0. Column
        // -1 matches no item, so all three expect 0.
        int expected = i != c.column ? 0 : c.ascending ? HDF_SORTUP : HDF_SORTDOWN;
        EXPECT_EQ(item.fmt & (HDF_SORTUP | HDF_SORTDOWN), expected) << "column " << i << " mark on " << c.column;
        // The arrow is drawn in the text colour at the item's right end.
        RECT r;
        ::SendMessage(h, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        // A strip 10 pixels wide near the right end, kept 4 pixels off the top and bottom. For
        // item 1, from 150 to 210, it spans x 194 to 204 and y 4 to 20.
        RECT mark{r.right - 16, r.top + 4, r.right - 6, r.bottom - 4};
        EXPECT_EQ(CountColour(screen, h, mark, ctl::theme::kText) > 0, expected != 0) << "column " << i;
      }
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(HeaderControls, OwnerDrawnItemsAndASubclassedHeaderPaintInsteadOfTheDefault) {
  CHeaderDlg dlg;
  dlg.script = [](CHeaderDlg& d) {
    Fill(d.List());
    HWND h = d.HeaderOf();
    HDITEM owner;
    owner.mask = HDI_FORMAT | HDI_LPARAM;
    owner.fmt = HDF_OWNERDRAW;
    owner.lParam = 77;
    ::SendMessage(h, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&owner));
    // Drops the draw requests of earlier paints, so the count below belongs to this update alone.
    d.drawn.clear();
    ::UpdateWindow(h);
    // Items 0 and 2 are still drawn by the header itself, so one request is expected. ASSERT
    // guards the indexing that follows.
    ASSERT_EQ(d.drawn.size(), 1u);
    EXPECT_EQ(d.drawn[0].CtlType, ODT_HEADER);
    EXPECT_EQ(d.drawn[0].itemID, 1u);
    EXPECT_EQ(d.drawn[0].itemData, 77u);
    EXPECT_EQ(d.drawn[0].rcItem.left, 150);

    CFlatHeader flat;
    ASSERT_TRUE(flat.SubclassWindow(h));
    ::InvalidateRect(h, nullptr, TRUE);
    ::UpdateWindow(h);
    RECT client;
    ::GetClientRect(h, &client);
    // Every client pixel must be green; one item drawn by the default painting would lower the
    // count.
    EXPECT_EQ(CountColour(Screen(), h, client, RGB(0, 160, 0)), client.right * client.bottom);
    // flat is a local and goes before the header window does, so the window has to be released
    // from it here.
    flat.UnsubclassWindow();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
