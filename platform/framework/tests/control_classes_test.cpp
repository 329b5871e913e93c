// The control classes on a dialog's controls: each attached with SubclassDlgItem changes its
// control through its members; owner drawing, custom draw and command notices of a control
// reach a derived class's own object instead of the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/common_controls.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// The ids count up without gaps from 1000, and the first test relies on it: it walks from
// IDC_BUTTON (1000) to IDC_SCROLL (1012) as plain integers and expects a window for each. A new id
// inside that span needs a control in the template; the owner-drawn ones sit after it, at 1013 to
// 1015.
enum {
  IDC_BUTTON = 1000,
  IDC_STATIC,
  IDC_EDIT,
  IDC_COMBO,
  IDC_LISTBOX,
  IDC_LIST_VIEW,
  IDC_HEADER,
  IDC_TREE,
  IDC_SLIDER,
  IDC_SPIN,
  IDC_PROGRESS,
  IDC_TAB,
  IDC_SCROLL,
  IDC_OWNER_BUTTON,
  IDC_OWNER_COMBO,
  IDC_OWNER_LIST
};

// One control of each kind, and owner-drawn ones.
fw::DialogTemplate Controls() {
  // Each control row gives class, text, id, position, size, style and initial strings. Only the
  // owner-drawn combo box is given strings, so that a test can select item 1 ("two") without
  // adding anything first.
  return {0,
          "controls",
          400,
          260,
          {{WC_BUTTON, "check", IDC_BUTTON, 4, 4, 60, 12, WS_TABSTOP | BS_AUTOCHECKBOX, {}},
           {WC_STATIC, "", IDC_STATIC, 70, 4, 20, 20, SS_ICON, {}},
           {WC_EDIT, "", IDC_EDIT, 100, 4, 80, 12, WS_TABSTOP, {}},
           {WC_COMBOBOX, "", IDC_COMBO, 190, 4, 80, 60, WS_TABSTOP | CBS_DROPDOWNLIST, {}},
           {WC_LISTBOX, "", IDC_LISTBOX, 280, 4, 80, 40, WS_TABSTOP | LBS_NOTIFY, {}},
           {WC_LISTVIEW, "", IDC_LIST_VIEW, 4, 50, 180, 60, WS_TABSTOP | LVS_REPORT, {}},
           {WC_HEADER, "", IDC_HEADER, 190, 50, 160, 12, 0, {}},
           {WC_TREEVIEW, "", IDC_TREE, 190, 66, 100, 50, WS_TABSTOP, {}},
           {TRACKBAR_CLASS, "", IDC_SLIDER, 4, 116, 120, 16, WS_TABSTOP, {}},
           {UPDOWN_CLASS, "", IDC_SPIN, 130, 116, 10, 14, 0, {}},
           {PROGRESS_CLASS, "", IDC_PROGRESS, 150, 116, 80, 10, 0, {}},
           {WC_TABCONTROL, "", IDC_TAB, 240, 116, 120, 30, WS_TABSTOP, {}},
           {WC_SCROLLBAR, "", IDC_SCROLL, 4, 140, 120, 10, SBS_HORZ, {}},
           {WC_BUTTON, "draw", IDC_OWNER_BUTTON, 4, 160, 60, 14, WS_TABSTOP | BS_OWNERDRAW, {}},
           {WC_COMBOBOX,
            "",
            IDC_OWNER_COMBO,
            70,
            160,
            80,
            60,
            WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
            {"one", "two"}},
           {WC_LISTVIEW, "", IDC_OWNER_LIST, 160, 160, 180, 60, WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED, {}}}};
}

// The dialog; what reaches it is recorded, to show what a control's object took instead.
class CHostDlg : public CDialog {
 public:
  // These two handlers are the rivals of the control objects: while an object handles the same
  // notice by reflection, their counters must stay at zero, and once no object claims it they must
  // rise.
  CHostDlg() {
    MapCommand(IDC_BUTTON, &CHostDlg::OnButton);
    MapNotify(NM_CUSTOMDRAW, IDC_SLIDER, &CHostDlg::OnSliderDraw);
  }
  std::vector<int> drawn;  // control ids of WM_DRAWITEM that reached the dialog
  int buttonCommands = 0;
  int sliderDraws = 0;
  // Just the id is kept, which is enough to tell whose drawing ended up here.
  void OnDrawItem(int id, DRAWITEMSTRUCT*) override { drawn.push_back(id); }
  void OnButton() { ++buttonCommands; }
  void OnSliderDraw(NMHDR*, LRESULT*) { ++sliderDraws; }
};

class ControlClasses : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    dlg_.SetTemplate(Controls());
    // A failed assertion here skips the test body, but TearDown still runs; that is why TearDown
    // checks the handle before it destroys the dialog.
    ASSERT_TRUE(dlg_.Create(0));
  }
  void TearDown() override {
    // The dialog goes before the base fixture is torn down, the reverse of the order in SetUp.
    if (dlg_.m_hWnd) dlg_.DestroyWindow();
    FrameworkTest::TearDown();
  }
  HWND Item(int id) const { return ::GetDlgItem(dlg_.m_hWnd, id); }
  template <class T>
  T* Ctl(int id) const {
    // Gives the control's own implementation object behind the handle. Tests set a value through a
    // wrapper member and read it here, so a wrapper that merely remembered the value itself would
    // not pass.
    return ctl::ControlOf<T>(Item(id));
  }
  // Paints the dialog and its controls now.
  void Repaint() {
    ::RedrawWindow(dlg_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // RDW_UPDATENOW has the painting done before RedrawWindow returns; pumping then deals with
    // whatever is still queued, so callers can check records and pixels straight away.
    Pump();
  }
  // Being a fixture member, the dialog outlives the control objects declared in test bodies: those
  // are destroyed first, while the dialog window still exists, and TearDown destroys it
  // afterwards.
  CHostDlg dlg_;
};

// Attaches an object of class T to the dialog's control `id`, runs `use` on it and lets it go.
template <class T>
void With(CWnd& dlg, int id, const std::function<void(T&)>& use) {
  // The object lives just for this call. Its destructor lets go of the control on return, so a
  // later case or test step can attach another object to the same handle.
  T obj;
  // A failure here leaves this function only, not the test that called it, so the caller has to
  // look at HasFatalFailure itself.
  ASSERT_TRUE(obj.SubclassDlgItem(id, &dlg));
  EXPECT_EQ(CWnd::FromHandlePermanent(obj.m_hWnd), &obj);
  use(obj);
}

TEST_F(ControlClasses, EachClassChangesItsControlThroughSubclassDlgItem) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // The lambdas capture by reference and run in table order within this test, so the fixture and
  // its dialog are still there when they are called. They share one dialog, so what a case does to
  // its control remains for the later ones.
  const Case cases[] = {
      {"CButton",
       [&] {
         With<CButton>(dlg_, IDC_BUTTON, [&](CButton& b) {
           b.SetCheck(BST_CHECKED);
           EXPECT_EQ(Ctl<ctl::Button>(IDC_BUTTON)->GetCheck(), BST_CHECKED);
           EXPECT_EQ(b.GetCheck(), BST_CHECKED);
           // The check state is examined before this line because the style change turns the check
           // box into an owner-drawn button.
           b.SetButtonStyle(BS_OWNERDRAW);
           EXPECT_EQ(Ctl<ctl::Button>(IDC_BUTTON)->Type(), BS_OWNERDRAW);
           EXPECT_EQ(b.GetButtonStyle(), BS_OWNERDRAW);
         });
       }},
      {"CStatic",
       [&] {
         With<CStatic>(dlg_, IDC_STATIC, [&](CStatic& s) {
           HICON icon = LoadIcon(nullptr, IDI_WARNING);
           // SetIcon returns the icon it replaces, which is null because the template gave the
           // static control none.
           EXPECT_EQ(s.SetIcon(icon), nullptr);
           EXPECT_EQ(Ctl<ctl::Static>(IDC_STATIC)->Icon(), icon);
           EXPECT_EQ(s.GetIcon(), icon);
         });
       }},
      {"CEdit",
       [&] {
         With<CEdit>(dlg_, IDC_EDIT, [&](CEdit& e) {
           e.SetWindowText("録画予約");
           e.LimitText(30);
           // Positions count characters, not bytes. The range 1 to 3 covers the middle two of the
           // four characters, so replacing it with "x" leaves the first, "x" and the last.
           e.SetSel(1, 3);
           int start = -1, end = -1;
           e.GetSel(start, end);
           EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
           e.ReplaceSel("x");
           EXPECT_EQ(e.GetWindowText(), "録x約");
           EXPECT_EQ(Ctl<ctl::Edit>(IDC_EDIT)->GetLimitText(), 30u);
           EXPECT_TRUE(e.SetReadOnly());
           EXPECT_TRUE(Ctl<ctl::Edit>(IDC_EDIT)->IsReadOnly());
         });
       }},
      {"CComboBox",
       [&] {
         With<CComboBox>(dlg_, IDC_COMBO, [&](CComboBox& c) {
           for (const char* s : {"ニュース", "映画", "天気"}) c.AddString(s);
           c.SetItemData(2, 77);
           // Starting at -1 searches from the top of the list. The strings keep the order they
           // were added in, so the third is found at index 2, and SetCurSel returns the index it
           // selected.
           EXPECT_EQ(c.SetCurSel(c.FindStringExact(-1, "天気")), 2);
           EXPECT_EQ(Ctl<ctl::ComboBox>(IDC_COMBO)->GetCurSel(), 2);
           EXPECT_EQ(c.GetLBText(1), "映画");
           EXPECT_EQ(c.GetItemData(2), 77u);
           // DeleteString returns how many items are left, not the index removed: three minus one
           // is 2.
           EXPECT_EQ(c.DeleteString(0), 2);
           EXPECT_EQ(c.GetCount(), 2);
           c.ResetContent();
           EXPECT_EQ(Ctl<ctl::ComboBox>(IDC_COMBO)->GetCount(), 0);
         });
       }},
      {"CListBox",
       [&] {
         With<CListBox>(dlg_, IDC_LISTBOX, [&](CListBox& l) {
           l.AddString("a");
           // Inserting at 0 pushes "a" down to index 1, so the data value 5 set next belongs to
           // "a", and deleting "b" later leaves one item.
           l.InsertString(0, "b");
           l.SetItemData(1, 5);
           EXPECT_EQ(l.SetCurSel(1), 1);
           EXPECT_EQ(Ctl<ctl::ListBox>(IDC_LISTBOX)->GetCurSel(), 1);
           EXPECT_EQ(l.GetText(0), "b");
           EXPECT_EQ(l.GetItemData(1), 5u);
           EXPECT_EQ(l.DeleteString(0), 1);
           EXPECT_EQ(l.GetCount(), 1);
         });
       }},
      {"CListCtrl",
       [&] {
         With<CListCtrl>(dlg_, IDC_LIST_VIEW, [&](CListCtrl& l) {
           l.InsertColumn(0, "番組", LVCFMT_LEFT, 100);
           l.InsertColumn(1, "分", LVCFMT_RIGHT, 40);
           // Each row gets values derived from its index, so a mix-up between rows shows: row 3
           // has "30" in column 1 and row 4 carries the data 104.
           for (int i = 0; i < 10; ++i) {
             l.InsertItem(i, "row" + std::to_string(i));
             l.SetItemText(i, 1, std::to_string(i * 10));
             l.SetItemData(i, DWORD_PTR(100 + i));
           }
           auto* ctl = Ctl<ctl::ListView>(IDC_LIST_VIEW);
           EXPECT_EQ(ctl->GetItemCount(), 10);
           EXPECT_EQ(ctl->GetItemText(3, 1), "30");
           EXPECT_EQ(l.GetItemData(4), 104u);
           // The return value is the previous extended style, 0 on a fresh list; the new one is
           // read from the control on the next line.
           EXPECT_EQ(l.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
           EXPECT_EQ(ctl->GetExtendedStyle(), LVS_EX_FULLROWSELECT);
           EXPECT_TRUE(l.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
           // Starting at -1 includes row 0 in the search, which then stops at the first selected
           // row.
           EXPECT_EQ(l.GetNextItem(-1, LVNI_SELECTED), 2);
           CHeaderCtrl* header = l.GetHeaderCtrl();
           ASSERT_NE(header, nullptr);
           EXPECT_EQ(header->m_hWnd, ctl->GetHeader());
           EXPECT_EQ(header->GetItemCount(), 2);
           // FALSE asks for the whole row, not part of it. Ten rows do not fit in this list, so
           // showing row 9 must scroll it and the top index rises above 0.
           EXPECT_TRUE(l.EnsureVisible(9, FALSE));
           EXPECT_GT(ctl->GetTopIndex(), 0);
           RECT cell{}, row{};
           ASSERT_TRUE(l.GetSubItemRect(9, 1, LVIR_BOUNDS, &cell));
           ASSERT_TRUE(l.GetItemRect(9, &row, LVIR_BOUNDS));
           // Column 1 starts where column 0 ends, at its width of 100, as the list is not scrolled
           // sideways.
           EXPECT_EQ(cell.left, 100);
           EXPECT_EQ(cell.top, row.top);
           // Deletion comes last because it shifts the rows up: afterwards row 9, measured just
           // above, no longer exists.
           EXPECT_TRUE(l.DeleteItem(0));
           EXPECT_EQ(l.GetItemCount(), 9);
         });
       }},
      {"CHeaderCtrl",
       [&] {
         HDITEM add;
         // The mask names the fields that count, here width and format; the item gets no text. It
         // is inserted through the control itself, before any wrapper is attached.
         add.mask = HDI_WIDTH | HDI_FORMAT;
         add.cxy = 60;
         add.fmt = HDF_LEFT;
         Ctl<ctl::Header>(IDC_HEADER)->InsertItem(0, add);
         With<CHeaderCtrl>(dlg_, IDC_HEADER, [&](CHeaderCtrl& h) {
           HDITEM item;
           // With the format alone in the mask, SetItem leaves the width as it is, which the 60
           // checked below confirms. Reading the format first keeps its alignment bits when the
           // sort arrow is added.
           item.mask = HDI_FORMAT;
           ASSERT_TRUE(h.GetItem(0, &item));
           item.fmt |= HDF_SORTDOWN;
           ASSERT_TRUE(h.SetItem(0, &item));
           EXPECT_EQ(Ctl<ctl::Header>(IDC_HEADER)->ItemFormat(0) & HDF_SORTDOWN, HDF_SORTDOWN);
           RECT r{};
           ASSERT_TRUE(h.GetItemRect(0, &r));
           EXPECT_EQ(r.right - r.left, 60);
         });
       }},
      {"CTreeCtrl",
       [&] {
         With<CTreeCtrl>(dlg_, IDC_TREE, [&](CTreeCtrl& t) {
           HTREEITEM top = t.InsertItem("ドラマ");
           HTREEITEM child = t.InsertItem("時代劇", top);
           t.SetItemData(child, 0x4231);
           EXPECT_TRUE(t.SelectItem(child));
           EXPECT_EQ(Ctl<ctl::TreeView>(IDC_TREE)->GetSelectedItem(), child);
           EXPECT_EQ(t.GetChildItem(t.GetRootItem()), child);
           EXPECT_EQ(t.GetParentItem(child), top);
           EXPECT_EQ(t.GetItemData(t.GetSelectedItem()), 0x4231u);
           EXPECT_EQ(t.GetItemText(child), "時代劇");
           t.SetBkColor(RGB(255, 255, 255));
           EXPECT_EQ(Ctl<ctl::TreeView>(IDC_TREE)->GetBkColor(), RGB(255, 255, 255));
           // This ends the life of both item handles, so nothing may use `top` or `child` after
           // it.
           EXPECT_TRUE(t.DeleteAllItems());
           EXPECT_EQ(t.GetCount(), 0u);
         });
       }},
      {"CSliderCtrl",
       [&] {
         With<CSliderCtrl>(dlg_, IDC_SLIDER, [&](CSliderCtrl& s) {
           s.SetRange(0, 200, TRUE);
           s.SetPos(50);
           EXPECT_EQ(Ctl<ctl::Trackbar>(IDC_SLIDER)->GetPos(), 50);
           EXPECT_EQ(s.GetRangeMax(), 200);
           RECT channel{}, thumb{};
           s.GetChannelRect(&channel);
           s.GetThumbRect(&thumb);
           EXPECT_EQ(channel, Ctl<ctl::Trackbar>(IDC_SLIDER)->GetChannelRect());
           EXPECT_EQ(thumb, Ctl<ctl::Trackbar>(IDC_SLIDER)->GetThumbRect());
           // Two empty rectangles would also compare equal, so this makes sure the thumb
           // comparison above means something.
           EXPECT_FALSE(thumb.empty());
         });
       }},
      {"CSpinButtonCtrl",
       [&] {
         With<CSpinButtonCtrl>(dlg_, IDC_SPIN, [&](CSpinButtonCtrl& s) {
           s.SetRange(1, 9);
           s.SetPos(4);
           EXPECT_EQ(Ctl<ctl::Spin>(IDC_SPIN)->GetPos(), 4);
           int lo = 0, hi = 0;
           s.GetRange(lo, hi);
           EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1, 9));
           CWnd* edit = dlg_.GetDlgItem(IDC_EDIT);
           s.SetBuddy(edit);
           // The buddy is compared by window handle, since the control stores a window and not the
           // CWnd object passed in.
           EXPECT_EQ(Ctl<ctl::Spin>(IDC_SPIN)->GetBuddy(), edit->m_hWnd);
         });
       }},
      {"CProgressCtrl",
       [&] {
         With<CProgressCtrl>(dlg_, IDC_PROGRESS, [&](CProgressCtrl& p) {
           p.SetRange(0, 10);
           // SetPos returns the position before the call, still 0, so the new value 7 is read from
           // the control instead.
           EXPECT_EQ(p.SetPos(7), 0);
           EXPECT_EQ(Ctl<ctl::Progress>(IDC_PROGRESS)->GetPos(), 7);
         });
       }},
      {"CTabCtrl",
       [&] {
         With<CTabCtrl>(dlg_, IDC_TAB, [&](CTabCtrl& t) {
           t.InsertItem(0, "一般");
           t.InsertItem(1, "録画");
           // SetCurSel returns the tab selected before. That is 0, not -1, because the first tab
           // inserted becomes the current one.
           EXPECT_EQ(t.SetCurSel(1), 0);
           EXPECT_EQ(Ctl<ctl::Tab>(IDC_TAB)->GetCurSel(), 1);
           EXPECT_EQ(t.GetItemCount(), 2);
           RECT r{};
           EXPECT_TRUE(t.GetItemRect(1, &r));
         });
       }},
      {"CScrollBar",
       [&] {
         With<CScrollBar>(dlg_, IDC_SCROLL, [&](CScrollBar& s) {
           s.SetScrollRange(0, 50);
           s.SetScrollPos(20);
           // SB_CTL says that the window is itself the scroll bar, not a window that has one along
           // its edge.
           EXPECT_EQ(::GetScrollPos(Item(IDC_SCROLL), SB_CTL), 20);
           int lo = -1, hi = -1;
           s.GetScrollRange(&lo, &hi);
           EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 50));
           SCROLLINFO si;
           // SIF_POS limits the call to the position, so the range 0 to 50 stays. The return value
           // is the position after the call, 30.
           si.fMask = SIF_POS;
           si.nPos = 30;
           EXPECT_EQ(s.SetScrollInfo(&si), 30);
           EXPECT_EQ(s.GetScrollPos(), 30);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    // An assertion that fails inside a case leaves only its lambda or With; without this check the
    // loop would go on to the next case.
    if (HasFatalFailure()) return;
  }
  // Every object has let go of its control: the controls stay, without an object.
  for (int id = IDC_BUTTON; id <= IDC_SCROLL; ++id) {
    EXPECT_TRUE(::IsWindow(Item(id)));
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(id)), nullptr);
  }
}

TEST_F(ControlClasses, ToolTipCtrlIsMadeWithCreateAndKeepsItsTools) {
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&dlg_, TTS_ALWAYSTIP));
  auto* ctl = ctl::ControlOf<ctl::ToolTip>(tip.m_hWnd);
  ASSERT_NE(ctl, nullptr);
  CWnd* button = dlg_.GetDlgItem(IDC_BUTTON);
  RECT area{0, 0, 10, 10};
  EXPECT_TRUE(tip.AddTool(button, "ボタン"));
  // A tool is known by its window together with its id. This one covers only a rectangle of the
  // dialog under id 7, and the same pair is needed to delete it below.
  EXPECT_TRUE(tip.AddTool(&dlg_, "区域", &area, 7));
  EXPECT_EQ(ctl->ToolCount(), 2);
  // The return value is the former width; -1 means that no limit was set.
  EXPECT_EQ(tip.SetMaxTipWidth(200), -1);
  EXPECT_EQ(ctl->GetMaxTipWidth(), 200);
  tip.DelTool(button);
  tip.DelTool(&dlg_, 7);
  EXPECT_EQ(ctl->ToolCount(), 0);
}

// A control class that draws itself: records what reached its DrawItem.
template <class Base>
class COwnDrawn : public Base {
 public:
  // Holds copies, because the structure passed to DrawItem belongs to the message being handled.
  // The device context in a copy must not be used later; the tests read just the type, the id and
  // the window.
  std::vector<DRAWITEMSTRUCT> draws;
  void DrawItem(DRAWITEMSTRUCT* dis) override { draws.push_back(*dis); }
};

TEST_F(ControlClasses, OwnerDrawingReachesTheDerivedControlNotTheDialog) {
  COwnDrawn<CButton> button;
  COwnDrawn<CComboBox> combo;
  COwnDrawn<CListCtrl> list;
  struct Case {
    const char* name;
    // Both pointers refer to the three local objects above, which is how one loop can check
    // classes with different bases.
    CWnd* obj;
    std::vector<DRAWITEMSTRUCT>* draws;
    int id;
    UINT type;
  };
  const Case cases[] = {
      {"button", &button, &button.draws, IDC_OWNER_BUTTON, ODT_BUTTON},
      {"combo box", &combo, &combo.draws, IDC_OWNER_COMBO, ODT_COMBOBOX},
      {"report list", &list, &list.draws, IDC_OWNER_LIST, ODT_LISTVIEW},
  };
  // All three are attached before the first Repaint; a control still without its object then would
  // send its drawing to the dialog and spoil the check that nothing arrived there.
  for (const Case& c : cases) ASSERT_TRUE(c.obj->SubclassDlgItem(c.id, &dlg_)) << c.name;
  combo.SetCurSel(1);
  list.InsertColumn(0, "番組", LVCFMT_LEFT, 100);
  list.InsertItem(0, "ニュース");
  list.InsertItem(1, "映画");
  Repaint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.draws->empty());
    EXPECT_EQ(c.draws->back().CtlType, c.type);
    EXPECT_EQ(c.draws->back().CtlID, UINT(c.id));
    EXPECT_EQ(c.draws->back().hwndItem, c.obj->m_hWnd);
  }
  // The exact count holds because the list is painted once after its rows are added. A second
  // Repaint before this line would add two more records.
  EXPECT_EQ(list.draws.size(), 2u);  // one per row
  EXPECT_TRUE(dlg_.drawn.empty());

  // Without an object of its own, the control's owner drawing goes to the dialog again.
  button.UnsubclassWindow();
  Repaint();
  // This searches for the id and does not compare the whole record, so the number of times the
  // button was drawn does not matter.
  EXPECT_NE(std::find(dlg_.drawn.begin(), dlg_.drawn.end(), IDC_OWNER_BUTTON), dlg_.drawn.end());
}

// A trackbar that draws itself by custom draw, as a skinned slider does.
class CDrawnSlider : public CSliderCtrl {
 public:
  // The mapping is made in the constructor, so it is in place before the object is attached and
  // sees the first paint.
  CDrawnSlider() { MapReflectNotify(NM_CUSTOMDRAW, &CDrawnSlider::OnCustomDraw); }
  std::vector<std::pair<DWORD, DWORD_PTR>> stages;
  void OnCustomDraw(NMHDR* hdr, LRESULT* result) {
    // The cast works because NMCUSTOMDRAW begins with the NMHDR that every notice carries.
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
    stages.push_back({cd->dwDrawStage, cd->dwItemSpec});
    *result = cd->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
  }
};

TEST_F(ControlClasses, CustomDrawReachesTheDerivedControlNotTheDialog) {
  CDrawnSlider slider;
  ASSERT_TRUE(slider.SubclassDlgItem(IDC_SLIDER, &dlg_));
  Repaint();
  ASSERT_FALSE(slider.stages.empty());
  EXPECT_EQ(slider.stages.front().first, CDDS_PREPAINT);
  // Its answer counted: the control asked about each part.
  auto asked = [&](DWORD_PTR part) {
    return std::count(slider.stages.begin(), slider.stages.end(), std::make_pair(CDDS_ITEMPREPAINT, part)) > 0;
  };
  EXPECT_TRUE(asked(TBCD_CHANNEL));
  EXPECT_TRUE(asked(TBCD_THUMB));
  // The dialog maps this same notice for this same id, so zero shows that the control's object was
  // asked first and its handler ended the matter.
  EXPECT_EQ(dlg_.sliderDraws, 0);

  // A plain slider object maps nothing: the dialog's own handler gets the notices.
  slider.UnsubclassWindow();
  CSliderCtrl plain;
  ASSERT_TRUE(plain.SubclassDlgItem(IDC_SLIDER, &dlg_));
  Repaint();
  EXPECT_GT(dlg_.sliderDraws, 0);
}

// A slider that asks for each part's post-paint and may take the focus bit away, as a
// skinned slider does to draw over the parts and hide the focus frame.
class CPostPaintSlider : public CSliderCtrl {
 public:
  CPostPaintSlider() { MapReflectNotify(NM_CUSTOMDRAW, &CPostPaintSlider::OnCustomDraw); }
  std::vector<std::pair<DWORD, DWORD_PTR>> stages;
  // Switched on between two paints, so that the same slider can be compared with and without its
  // focus frame.
  bool dropFocus = false;
  void OnCustomDraw(NMHDR* hdr, LRESULT* result) {
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
    stages.push_back({cd->dwDrawStage, cd->dwItemSpec});
    // The bit is cleared in the control's own notice structure, which the control reads again
    // after the handler returns. The answer below then asks for part notices at the start and for
    // a post-paint notice for each part.
    if (dropFocus) cd->uItemState &= ~CDIS_FOCUS;
    *result = cd->dwDrawStage == CDDS_PREPAINT       ? CDRF_NOTIFYITEMDRAW
              : cd->dwDrawStage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYPOSTPAINT
                                                     : CDRF_DODEFAULT;
  }
};

TEST_F(ControlClasses, SliderPartsPostPaintAndTheFocusFrameFollowsThePrePaintState) {
  CPostPaintSlider slider;
  ASSERT_TRUE(slider.SubclassDlgItem(IDC_SLIDER, &dlg_));
  // Without the focus there would be no frame in the first picture either, and the pixel
  // comparison at the end would find no difference.
  slider.SetFocus();
  Repaint();
  using Stage = std::pair<DWORD, DWORD_PTR>;
  // One full paint: the control first, then each part's pre-paint directly followed by its
  // post-paint, the channel before the thumb so that the thumb ends up on top.
  std::vector<Stage> expected{{CDDS_PREPAINT, 0},
                              {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
                              {CDDS_ITEMPOSTPAINT, TBCD_CHANNEL},
                              {CDDS_ITEMPREPAINT, TBCD_THUMB},
                              {CDDS_ITEMPOSTPAINT, TBCD_THUMB}};
  // This must be fatal: with fewer than five records, stepping back five from the end would leave
  // the vector.
  ASSERT_GE(slider.stages.size(), expected.size());
  // Only the last five count, since taking the focus may already have caused an earlier paint.
  EXPECT_EQ(std::vector<Stage>(slider.stages.end() - 5, slider.stages.end()), expected);

  // The focus frame runs along the client edge; without the focus bit it is not drawn.
  RECT r;
  ::GetWindowRect(slider.m_hWnd, &r);
  // Taken while the frame is drawn, at the left edge and two pixels down; the same point is read
  // again after the repaint without the focus bit.
  COLORREF framed = ScreenAt(r.left, r.top + 2);
  slider.dropFocus = true;
  Repaint();
  EXPECT_NE(ScreenAt(r.left, r.top + 2), framed);
}

// A check box that acts on its own clicks, as a mixer switch does.
class CSelfClickingButton : public CButton {
 public:
  CSelfClickingButton() { MapReflectCommand(BN_CLICKED, &CSelfClickingButton::OnClicked); }
  int clicks = 0;
  void OnClicked() { ++clicks; }
};

TEST_F(ControlClasses, ReflectedCommandsReachTheControlAndOthersTheDialog) {
  {
    // The block ends this object's life before `plain` is attached to the same check box.
    CSelfClickingButton own;
    ASSERT_TRUE(own.SubclassDlgItem(IDC_BUTTON, &dlg_));
    Click(own.m_hWnd);
    Pump();
    EXPECT_EQ(own.clicks, 1);
    EXPECT_EQ(own.GetCheck(), BST_CHECKED);  // the control's own handling still ran
    EXPECT_EQ(dlg_.buttonCommands, 0);
  }
  CButton plain;
  ASSERT_TRUE(plain.SubclassDlgItem(IDC_BUTTON, &dlg_));
  Click(plain.m_hWnd);
  Pump();
  // Exactly 1: this click arrived, and the earlier one, taken by the control's own object, was not
  // passed on as well.
  EXPECT_EQ(dlg_.buttonCommands, 1);

  // A control made with Create reflects the same way.
  CSelfClickingButton made;
  ASSERT_TRUE(made.Create("made", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 330, 90, 360), &dlg_, 1200));
  EXPECT_NE(ctl::ControlOf<ctl::Button>(made.m_hWnd), nullptr);
  Click(made.m_hWnd);
  Pump();
  EXPECT_EQ(made.clicks, 1);
}

// A report list made with Create makes its header while it is being made: the header is
// the list's child, not a second window of the list's object, so the list paints its own
// rows, and its object may go before the window.
TEST_F(ControlClasses, AReportListMadeWithCreateKeepsItsObjectToItself) {
  // Held by pointer so that the test can destroy the object at a moment it chooses, while the
  // dialog is still open.
  auto list = std::make_unique<CListCtrl>();
  ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 330, 310, 372), &dlg_, 1201));
  list->SetBkColor(RGB(10, 200, 30));
  list->InsertColumn(0, "番組", LVCFMT_LEFT, 100);
  list->InsertItem(0, "ニュース");
  // The handle is asked for by message, so the check that no object owns the header does not
  // involve the CHeaderCtrl that GetHeaderCtrl would return.
  HWND header = reinterpret_cast<HWND>(list->SendMessage(LVM_GETHEADER));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(header), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(list->m_hWnd), list.get());
  Repaint();
  // The list is 300 by 42, from 10 to 310 and 330 to 372. At x 200 the point lies right of the
  // 100-wide column, and at y 35 it is under the header yet inside the list, so it must show the
  // background colour.
  POINT below{200, 35};  // beside the row
  ClientToScreen(list->m_hWnd, &below);
  EXPECT_EQ(ScreenAt(below.x, below.y), RGB(10, 200, 30));
  // The handle is saved first because the object cannot be asked for it after the reset.
  HWND h = list->m_hWnd;
  list.reset();
  Pump();
  // Destroying the object of a window made with Create destroys the window too, unlike a control
  // attached with SubclassDlgItem, which stays.
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(ControlClasses, MembersOfAnObjectWithoutAControlAnswerFailure) {
  CListCtrl list;
  CSliderCtrl slider;
  CComboBox combo;
  EXPECT_EQ(list.InsertItem(0, "x"), -1);
  EXPECT_EQ(list.GetHeaderCtrl(), nullptr);
  // The rectangle starts out non-empty, so finding it empty afterwards proves that the call
  // cleared it and did not just return.
  RECT r{1, 1, 2, 2};
  slider.GetThumbRect(&r);
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  // Attached to a control of another kind: the same.
  ASSERT_TRUE(list.SubclassDlgItem(IDC_TREE, &dlg_));
  // Attaching succeeds whatever the kind of control; it is the members that find no list view
  // behind the handle and answer as if there were no control.
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_FALSE(list.SetItemText(0, 0, "x"));
}

}  // namespace
