// The tree view: building and walking the tree, item data, deletion, selection and branches
// by program, keys and mouse, with the notices the parent hears.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/tree_view.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// A copy of one "it happened" notice. The text is held as a string, so a record stays readable
// after its item is deleted or the tree is destroyed.
struct Heard {
  UINT code;
  UINT action;
  std::string item;  // the new item's text (TVN_SELCHANGED), the item (TVN_ITEMEXPANDED)
  LPARAM data;
};
std::vector<Heard> gHeard;
// The questions (TVN_SELCHANGING: "old>new"; TVN_ITEMEXPANDING: "+item" / "-item") and the answer.
std::vector<std::string> gAsked;
// The answer TreeOwnerProc gives to both questions: true refuses the change. It outlives a test,
// so SetUp puts it back to false.
bool gRefuse = false;
std::vector<UINT> gAskedHow;  // TVN_SELCHANGING's action

// Splits the notices in two. The -ING questions go to gAsked and are answered with gRefuse; the
// -ED reports go to gHeard and their result is 0. A test can therefore tell a change that was
// asked about from one that took place.
LRESULT TreeOwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(lp);
    auto* tree = ctl::ControlOf<ctl::TreeView>(nm->hdr.hwndFrom);
    if (nm->hdr.code == TVN_SELCHANGING) {
      // At this moment the selection has not moved, so both names come from the notice. A missing
      // item gives an empty text: clearing the selection from 海外 is logged as "海外>".
      gAsked.push_back(tree->GetItemText(nm->itemOld.hItem) + ">" + tree->GetItemText(nm->itemNew.hItem));
      gAskedHow.push_back(nm->action);
      return gRefuse;
    }
    if (nm->hdr.code == TVN_ITEMEXPANDING) {
      gAsked.push_back((nm->action == TVE_EXPAND ? "+" : "-") + tree->GetItemText(nm->itemNew.hItem));
      return gRefuse;
    }
    if (nm->hdr.code == TVN_SELCHANGED || nm->hdr.code == TVN_ITEMEXPANDED) {
      auto* tree = ctl::ControlOf<ctl::TreeView>(nm->hdr.hwndFrom);
      gHeard.push_back({nm->hdr.code, nm->action, tree->GetItemText(nm->itemNew.hItem), nm->itemNew.lParam});
    }
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Each test gets a fresh tree of seven items with every branch closed and nothing selected. The
// notice logs are globals because the window procedure has no access to the fixture.
class TreeViewTest : public FrameworkTest {
 public:
  void SetUp() override {
    FrameworkTest::SetUp();
    WNDCLASS wc;
    wc.lpszClassName = "TreeTestOwner";
    wc.lpfnWndProc = &TreeOwnerProc;
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "TreeTestOwner", "o", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, nullptr, 0, nullptr);
    // The height matters to the tests: ten rows fit, which the scrolling test sees as its page
    // size, and the three root rows leave bare background below them.
    treeWnd_ = CreateWindowEx(
        0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
        10, 10, 200, 202, owner_, 1126, nullptr);
    tree_ = ctl::ControlOf<ctl::TreeView>(treeWnd_);
    ASSERT_NE(tree_, nullptr);
    // ニュース {国内, 海外 {欧州}}, ドラマ, スポーツ {野球}
    news_ = tree_->InsertItem("ニュース", TVI_ROOT, TVI_LAST, 0x012A);
    sports_ = tree_->InsertItem("スポーツ", TVI_ROOT, TVI_LAST, 0x032A);
    // Added after スポーツ but placed behind ニュース by passing that item as the insert-after handle, so
    // the root order differs from the order of the calls.
    drama_ = tree_->InsertItem("ドラマ", TVI_ROOT, news_, 0x022A);
    world_ = tree_->InsertItem("海外", news_, TVI_LAST, 0x0102);
    // TVI_FIRST puts 国内 ahead of 海外, which is already there.
    home_ = tree_->InsertItem("国内", news_, TVI_FIRST, 0x0101);
    europe_ = tree_->InsertItem("欧州", world_, TVI_LAST, 0x0103);
    baseball_ = tree_->InsertItem("野球", sports_, TVI_LAST, 0x0301);
    // Cleared after the tree is built, so the counts in the tests start at zero whatever the
    // building sent.
    gHeard.clear();
    gAsked.clear();
    gAskedHow.clear();
    gRefuse = false;
  }
  void TearDown() override {
    // The tree is a child of the owner and is destroyed with it.
    DestroyWindow(owner_);
    FrameworkTest::TearDown();
  }
  std::string Sel() const { return tree_->GetItemText(tree_->GetSelectedItem()); }
  // Takes client coordinates of the tree and converts its own copy to the screen coordinates that
  // injection needs. The last argument of InjectMouseButton tells press (true) from release
  // (false); the message stays WM_LBUTTONDOWN for both. A double click is two such pairs with no
  // Pump between them.
  void ClickAt(POINT client, bool twice = false) {
    ClientToScreen(treeWnd_, &client);
    plat::ui::InjectMouseMove(client);
    for (int n = 0; n < (twice ? 2 : 1); ++n) {
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, client, true);
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, client, false);
    }
    Pump();
  }
  HWND owner_ = nullptr, treeWnd_ = nullptr;
  ctl::TreeView* tree_ = nullptr;
  HTREEITEM news_{}, drama_{}, sports_{}, home_{}, world_{}, europe_{}, baseball_{};
};

TEST_F(TreeViewTest, WalksTheTreeInInsertionOrder) {
  EXPECT_EQ(tree_->GetCount(), 7u);
  struct Case {
    HTREEITEM from;
    UINT code;
    HTREEITEM to;
  };
  // Null is expected at each end: before the first sibling, after the last, above a root item and
  // below a leaf. TVGN_CARET is null because nothing has been selected yet. With ニュース closed, the
  // visible row after it is ドラマ, not its child 国内.
  const Case cases[] = {
      {nullptr, TVGN_ROOT, news_},
      {news_, TVGN_NEXT, drama_},
      {drama_, TVGN_NEXT, sports_},
      {sports_, TVGN_NEXT, nullptr},
      {drama_, TVGN_PREVIOUS, news_},
      {news_, TVGN_PREVIOUS, nullptr},
      {news_, TVGN_CHILD, home_},
      {home_, TVGN_NEXT, world_},
      {world_, TVGN_CHILD, europe_},
      {europe_, TVGN_PARENT, world_},
      {home_, TVGN_PARENT, news_},
      {news_, TVGN_PARENT, nullptr},
      {drama_, TVGN_CHILD, nullptr},
      {nullptr, TVGN_CARET, nullptr},
      // Closed branches hide their children from the rows.
      {news_, TVGN_NEXTVISIBLE, drama_},
      {drama_, TVGN_PREVIOUSVISIBLE, news_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tree_->GetItemText(c.from) + " code " + std::to_string(c.code));
    EXPECT_EQ(tree_->GetNextItem(c.from, c.code), c.to);
  }
  // The value passed to InsertItem is the item data until SetItemData replaces it.
  EXPECT_EQ(tree_->GetItemData(world_), 0x0102);
  EXPECT_TRUE(tree_->SetItemData(world_, 77));
  EXPECT_EQ(tree_->GetItemData(world_), 77);
  EXPECT_TRUE(tree_->ItemHasChildren(news_));
  EXPECT_FALSE(tree_->ItemHasChildren(drama_));
  RECT r;
  EXPECT_FALSE(tree_->GetItemRect(europe_, &r, FALSE)) << "in a closed branch";
  EXPECT_TRUE(gHeard.empty());
}

TEST_F(TreeViewTest, DeletingTakesTheChildrenAndTheSelection) {
  // 欧州 lies two levels down, so selecting it has to open both 海外 and ニュース.
  EXPECT_TRUE(tree_->SelectItem(europe_));
  EXPECT_TRUE(tree_->GetItemState(news_, TVIS_EXPANDED)) << "selecting opens the parents";
  gHeard.clear();
  // Removes 海外 together with its child 欧州, so 7 items become 5. The selection was on 欧州 and
  // becomes empty, not moved to a neighbour, and no TVN_SELCHANGED is sent for it.
  EXPECT_TRUE(tree_->DeleteItem(world_));
  EXPECT_EQ(tree_->GetCount(), 5u);
  EXPECT_EQ(tree_->GetSelectedItem(), nullptr);
  EXPECT_EQ(tree_->GetNextItem(home_, TVGN_NEXT), nullptr);
  EXPECT_FALSE(tree_->DeleteItem(world_)) << "a handle already gone";
  // A deleted handle is refused as a parent too: the insert returns null and adds nothing.
  EXPECT_EQ(tree_->InsertItem("x", world_), nullptr);
  EXPECT_TRUE(gHeard.empty());
  EXPECT_TRUE(tree_->DeleteAllItems());
  EXPECT_EQ(tree_->GetCount(), 0u);
  EXPECT_EQ(tree_->GetRootItem(), nullptr);
}

TEST_F(TreeViewTest, ProgramSelectionAndBranches) {
  EXPECT_TRUE(tree_->SelectItem(drama_));
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, TVN_SELCHANGED);
  // TVC_UNKNOWN marks a selection made by the program; keys and mouse report their own action
  // codes.
  EXPECT_EQ(gHeard[0].action, TVC_UNKNOWN);
  EXPECT_EQ(gHeard[0].data, 0x022A);
  EXPECT_TRUE(tree_->SelectItem(drama_));
  EXPECT_EQ(gHeard.size(), 1u) << "no notice when the selection stays";
  EXPECT_EQ(tree_->GetItemState(drama_, TVIS_SELECTED), TVIS_SELECTED);
  // Expand by program gives no notice; closing over the selection selects the closed item.
  tree_->SelectItem(europe_);
  gHeard.clear();
  // The selected 欧州 is a grandchild of ニュース, so closing hides it and the selection moves up to
  // ニュース. The single notice is for that move, not for the branch.
  EXPECT_TRUE(tree_->Expand(news_, TVE_COLLAPSE));
  EXPECT_EQ(Sel(), "ニュース");
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, TVN_SELCHANGED);
  // The branch is closed here, so the toggle opens it, and the count of notices stays at 1.
  EXPECT_TRUE(tree_->Expand(news_, TVE_TOGGLE));
  EXPECT_TRUE(tree_->GetItemState(news_, TVIS_EXPANDED));
  EXPECT_EQ(gHeard.size(), 1u);
}

TEST_F(TreeViewTest, KeysMoveAndOpen) {
  struct Case {
    const char* name;
    std::vector<UINT> keys;
    std::string selected;
    std::vector<std::string> open;
    std::vector<std::string> expandedNotices;  // "+item" or "-item", in order
  };
  // Each case starts with no selection and closed branches. For the Left case: Down selects ニュース,
  // Right opens it, Down goes to 国内, the first Left returns to ニュース and the second closes it. End
  // reaches スポーツ, not 野球, because only visible rows count.
  const Case cases[] = {
      {"Down from none: the first", {VK_DOWN}, "ニュース", {}, {}},
      {"Down over closed branches", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "スポーツ", {}, {}},
      {"End, Home", {VK_END, VK_HOME}, "ニュース", {}, {}},
      {"Right opens, Right again to the first child",
       {VK_DOWN, VK_RIGHT, VK_RIGHT},
       "国内",
       {"ニュース"},
       {"+ニュース"}},
      {"Down walks into open branches",
       {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN},
       "欧州",
       {"ニュース", "海外"},
       {"+ニュース", "+海外"}},
      {"Left goes to the parent, then closes it",
       {VK_DOWN, VK_RIGHT, VK_DOWN, VK_LEFT, VK_LEFT},
       "ニュース",
       {},
       {"+ニュース", "-ニュース"}},
      {"+ and - on the numeric pad", {VK_END, 0x6B, 0x6D}, "スポーツ", {}, {"+スポーツ", "-スポーツ"}},
      {"+ then Down into the branch; - on a leaf does nothing",
       {VK_END, 0x6B, VK_DOWN, 0x6D},
       "野球",
       {"スポーツ"},
       {"+スポーツ"}},
      {"Right on a leaf does nothing", {VK_DOWN, VK_DOWN, VK_RIGHT}, "ドラマ", {}, {}},
      {"Up stops at the top", {VK_DOWN, VK_UP, VK_UP}, "ニュース", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The selection is cleared before the branches close; otherwise closing one over the selection
    // would select the closed item, and the case would not start from nothing.
    tree_->SelectItem(nullptr);
    // 海外 is closed by itself as well, so that it is not found open when a later case opens ニュース.
    for (HTREEITEM h : {news_, world_, sports_}) tree_->Expand(h, TVE_COLLAPSE);
    SetFocus(treeWnd_);
    Pump();
    // Cleared only now, so the notices of the reset above are not counted as the keys' work.
    gHeard.clear();
    for (UINT k : c.keys) Key(k);
    Pump();
    EXPECT_EQ(Sel(), c.selected);
    std::vector<std::string> open, notices;
    // The open branches are gathered in this fixed order, not in the order they were opened; the
    // expected lists must follow it.
    for (HTREEITEM h : {news_, world_, sports_})
      if (tree_->GetItemState(h, TVIS_EXPANDED)) open.push_back(tree_->GetItemText(h));
    EXPECT_EQ(open, c.open);
    for (const Heard& h : gHeard) {
      // Only two codes reach gHeard, so whatever is not TVN_ITEMEXPANDED is a selection change and
      // must name the keyboard as its cause.
      if (h.code == TVN_ITEMEXPANDED) notices.push_back((h.action == TVE_EXPAND ? "+" : "-") + h.item);
      else EXPECT_EQ(h.action, TVC_BYKEYBOARD);
    }
    EXPECT_EQ(notices, c.expandedNotices);
  }
}

TEST_F(TreeViewTest, MouseSelectsAndOpens) {
  RECT label{};
  // TRUE asks for the rectangle of the label alone, not the whole row, so a point 4 pixels in from
  // its left edge is on the text.
  ASSERT_TRUE(tree_->GetItemRect(drama_, &label, TRUE));
  ClickAt({label.left + 4, (label.top + label.bottom) / 2});
  EXPECT_EQ(Sel(), "ドラマ");
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].action, TVC_BYMOUSE);
  EXPECT_EQ(GetFocus(), treeWnd_);
  // The +/- box left of the label opens and closes without selecting.
  ASSERT_TRUE(tree_->GetItemRect(news_, &label, TRUE));
  // The box takes the indent just left of the label, so half of kIndent back from the label's edge
  // hits its middle.
  POINT box{label.left - ctl::TreeView::kIndent / 2, (label.top + label.bottom) / 2};
  UINT flags = 0;
  EXPECT_EQ(tree_->HitTest(box, &flags), news_);
  EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
  gHeard.clear();
  ClickAt(box);
  EXPECT_TRUE(tree_->GetItemState(news_, TVIS_EXPANDED));
  EXPECT_EQ(Sel(), "ドラマ");
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, TVN_ITEMEXPANDED);
  EXPECT_EQ(gHeard[0].action, TVE_EXPAND);
  // Double-clicking a label selects it and toggles its branch.
  ASSERT_TRUE(tree_->GetItemRect(world_, &label, TRUE));
  // 海外 has a rectangle only because the click on the box opened ニュース. The double click must toggle
  // the branch once: closed before, open after.
  ClickAt({label.left + 4, (label.top + label.bottom) / 2}, true);
  EXPECT_EQ(Sel(), "海外");
  EXPECT_TRUE(tree_->GetItemState(world_, TVIS_EXPANDED));
  // Below the last row: nothing.
  EXPECT_EQ(tree_->HitTest({20, 195}, &flags), nullptr);
  // Six rows are showing here, of the ten that fit, so a point near the bottom edge is on no item.
  EXPECT_EQ(flags, TVHT_NOWHERE);
}

// The parent refuses every change: nothing moves and nothing is announced, whoever asked.
TEST_F(TreeViewTest, RefusedSelectionAndBranchesStayAsTheyWere) {
  tree_->SelectItem(world_);  // ニュース open, 海外 selected
  // With 海外 open, Down has 欧州 to go to, and Left closes the branch instead of moving to the
  // parent.
  tree_->Expand(world_, TVE_EXPAND);
  RECT label{};
  // Gives a point 4 pixels inside the label's left edge at half its height, in the client
  // coordinates ClickAt expects.
  auto centerOf = [&](HTREEITEM h) {
    EXPECT_TRUE(tree_->GetItemRect(h, &label, TRUE));
    return POINT{label.left + 4, (label.top + label.bottom) / 2};
  };
  auto boxOf = [&](HTREEITEM h) {
    EXPECT_TRUE(tree_->GetItemRect(h, &label, TRUE));
    return POINT{label.left - ctl::TreeView::kIndent / 2, (label.top + label.bottom) / 2};
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> asked;
    // Compared only for selection questions; the cases that ask about a branch alone log none, so
    // their 0 is not checked.
    UINT how;  // TVN_SELCHANGING's action
  };
  // In the double click each of the two presses asks for the selection again, since the first was
  // refused; the second then also asks to open the branch. That makes three questions in this
  // order.
  const Case cases[] = {
      {"Down", [&] { Key(VK_DOWN); }, {"海外>欧州"}, TVC_BYKEYBOARD},
      {"Home", [&] { Key(VK_HOME); }, {"海外>ニュース"}, TVC_BYKEYBOARD},
      {"a click on a label", [&] { ClickAt(centerOf(drama_)); }, {"海外>ドラマ"}, TVC_BYMOUSE},
      {"TVM_SELECTITEM from the program",
       [&] { EXPECT_FALSE(SendMessage(treeWnd_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(sports_))); },
       {"海外>スポーツ"},
       TVC_UNKNOWN},
      {"SelectItem of nothing", [&] { EXPECT_FALSE(tree_->SelectItem(nullptr)); }, {"海外>"}, TVC_UNKNOWN},
      {"Left closes the open selection", [&] { Key(VK_LEFT); }, {"-海外"}, 0},
      {"- closes", [&] { Key(0x6D); }, {"-海外"}, 0},
      {"a click on the +/- box", [&] { ClickAt(boxOf(news_)); }, {"-ニュース"}, 0},
      {"a click on a closed box", [&] { ClickAt(boxOf(sports_)); }, {"+スポーツ"}, 0},
      {"a double click on a label: the selection is refused, so is the branch",
       [&] { ClickAt(centerOf(sports_), true); },
       {"海外>スポーツ", "海外>スポーツ", "+スポーツ"},
       TVC_BYMOUSE},
  };
  // Set only after the starting state is built, as the selection and the open branches above would
  // be refused too.
  gRefuse = true;
  SetFocus(treeWnd_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Delivers what is still queued, such as the effects of the focus change, before the logs are
    // cleared for the case.
    Pump();
    gAsked.clear();
    gAskedHow.clear();
    gHeard.clear();
    c.act();
    Pump();
    EXPECT_EQ(gAsked, c.asked);
    for (UINT how : gAskedHow) EXPECT_EQ(how, c.how);
    EXPECT_TRUE(gHeard.empty()) << "no TVN_SELCHANGED or TVN_ITEMEXPANDED";
    // Every case must leave the starting state untouched, which is also what lets the next one
    // begin without a reset.
    EXPECT_EQ(Sel(), "海外");
    EXPECT_TRUE(tree_->GetItemState(news_, TVIS_EXPANDED));
    EXPECT_TRUE(tree_->GetItemState(world_, TVIS_EXPANDED));
    EXPECT_FALSE(tree_->GetItemState(sports_, TVIS_EXPANDED));
  }
  // Allowed again, the same key goes through with one question and one notice.
  gRefuse = false;
  gAsked.clear();
  // 海外 is still selected and open, so this key asks the same question as the first case.
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(gAsked, std::vector<std::string>{"海外>欧州"});
  EXPECT_EQ(Sel(), "欧州");
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, TVN_SELCHANGED);
}

TEST_F(TreeViewTest, BackgroundColourFillsTheTree) {
  // A spot below the last row, inside the frame, as the screen shows it.
  auto pixel = [&] {
    UpdateWindow(owner_);
    Pump();
    RECT r;
    GetWindowRect(treeWnd_, &r);
    // The pixel is read at screen coordinates, so the 1 by 1 canvas relies on CaptureScreen to
    // size it. The tree spans 110 to 310 across and 110 to 312 down, which makes the spot (305,
    // 307).
    gfx::Canvas screen(1, 1);
    EXPECT_TRUE(plat::ui::CaptureScreen(screen));
    return gfx::ColorFromPixel(screen.at(r.right - 5, r.bottom - 5));
  };
  EXPECT_EQ(SendMessage(treeWnd_, TVM_GETBKCOLOR, 0, 0), LRESULT(ctl::TreeView::kDefaultBk));
  for (COLORREF c : {RGB(255, 255, 255), RGB(16, 40, 96), RGB(236, 233, 216)}) {
    SCOPED_TRACE(c);
    COLORREF was = tree_->GetBkColor();
    // Setting returns the colour it replaces, so each round after the first expects the one set in
    // the round before.
    EXPECT_EQ(COLORREF(SendMessage(treeWnd_, TVM_SETBKCOLOR, 0, LPARAM(c))), was);
    EXPECT_EQ(pixel(), c);
  }
}

// Rows that overflow: a bar shows, and the bar, the wheel, the keys and EnsureVisible all
// scroll the same rows.
TEST_F(TreeViewTest, ABarScrollsTheRowsThatOverflow) {
  auto bar = [&] {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(treeWnd_, SB_VERT, &si));
    return si;
  };
  // The control switches WS_VSCROLL on and off with the need for a bar, so the style bit tells
  // whether one is there.
  auto shown = [&] { return (GetWindowLong(treeWnd_, GWL_STYLE) & WS_VSCROLL) != 0; };
  auto firstRow = [&] { return tree_->GetItemText(tree_->GetFirstVisibleItem()); };
  EXPECT_FALSE(shown()) << "three rows fit";
  // Added to a closed branch, these are not rows until the Expand below.
  for (int n = 1; n <= 20; ++n) tree_->InsertItem("試合 " + std::to_string(n), sports_, TVI_LAST, n);
  tree_->Expand(sports_, TVE_EXPAND);  // 3 + 野球 + 20 rows
  ASSERT_TRUE(shown());
  // 24 rows give positions 0 to 23. With a page of 10 the furthest first row is 24 - 10 = 14, the
  // limit the cases below run into.
  EXPECT_EQ(bar().nMax, 23);
  EXPECT_EQ(bar().nPage, 10u);
  EXPECT_EQ(bar().nPos, 0);
  RECT w;
  GetWindowRect(treeWnd_, &w);
  struct Case {
    const char* name;
    std::function<void()> act;
    int top;  // the first row shown, also the bar's position
    std::string first;
  };
  // Each case goes on from the position the one before left, so their order matters: 0, 3, 4, 14,
  // 0, 14. Row 3 is 野球 and row n + 3 is 試合 n, so position 14 shows 試合 11. The last case turns ten
  // notches, 30 rows, and is held at 14.
  const Case cases[] = {
      {"the wheel, three rows a notch",
       [&] {
         plat::ui::InjectWheel({w.left + 50, w.top + 50}, -WHEEL_DELTA);
       },
       3, "野球"},
      {"the bar's down arrow",
       [&] {
         // The same corner is bare background while no bar shows; now it holds the bar's down
         // arrow.
         POINT p{w.right - 5, w.bottom - 5};
         plat::ui::InjectMouseMove(p);
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
       },
       4, "試合 1"},
      {"End selects the last row and shows it", [&] { Key(VK_END); }, 14, "試合 11"},
      {"EnsureVisible of the first", [&] { tree_->EnsureVisible(news_); }, 0, "ニュース"},
      {"the wheel stops at the end",
       [&] {
         for (int n = 0; n < 10; ++n) plat::ui::InjectWheel({w.left + 50, w.top + 50}, -WHEEL_DELTA);
       },
       14, "試合 11"},
  };
  SetFocus(treeWnd_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    Pump();
    EXPECT_EQ(bar().nPos, c.top);
    EXPECT_EQ(firstRow(), c.first);
  }
  // Closing the branch: the rows fit again and the bar goes.
  tree_->Expand(sports_, TVE_COLLAPSE);
  Pump();
  EXPECT_FALSE(shown());
  // With the rows fitting again the position must return to 0, or the first rows would stay out of
  // reach without a bar.
  EXPECT_EQ(firstRow(), "ニュース");
}

}  // namespace
