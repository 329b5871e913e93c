// The channel panel window: panels from the table's last entry down with equal heights, the
// guide's names, labels of channels and inputs, the highlight following the tuned channel, a
// click tuning, outside numbers in the guide, and the borrowed list going back to its page.
#include "app/screens/guide/reserve/tests/list_wiring.h"
#include "app/screens/video/channels/channel_panel_wnd.h"

#include <gtest/gtest.h>

#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/common/kit/lists/list_panel_dlg.h"
#include "app/common/kit/lists/list_skin.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/channels/channel_list_dlg.h"
#include "app/screens/video/channels/tests/channels_fixture.h"

namespace {

// Puts the panel window into an 800 by 600 frame and drives it by sending its timer messages
// directly, so no test waits for a real period. The window frees itself, so each test ends it with
// DestroyWindow and must not use the pointer afterwards.
class ChannelPanelTest : public channelstest::ChannelsTest {
 protected:
  void SetUp() override {
    ChannelsTest::SetUp();
    MakeFrame(800, 600);
  }
  CChannelPanelWnd* Make(const RECT& r) {
    auto* w = new CChannelPanelWnd();  // frees itself with its window
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(w->Create(WS_VISIBLE, r, frame_, 0xE900));
    Pump();
    return w;
  }
  // Channel numbers in panel order, which the tests read as top to bottom.
  static std::vector<int> Numbers(const CChannelPanelWnd& w) {
    std::vector<int> v;
    for (const auto& p : w.Panels()) v.push_back(p->Entry().number);
    return v;
  }
  // Converted to the panel window's client coordinates, so the expected places don't depend on
  // where the frame stands.
  static CRect Place(const CChannelPanelWnd& w, std::size_t i) {
    CRect r;
    w.Panels()[i]->GetWindowRect(&r);
    w.ScreenToClient(&r);
    return r;
  }
};

TEST_F(ChannelPanelTest, LastEntryOnTopInEqualShares) {
  LoadChannels({{1, "一"}, {3, "三"}, {5, "五"}});
  CChannelPanelWnd* w = Make(RECT{500, 100, 700, 200});
  ASSERT_EQ(Numbers(*w), (std::vector<int>{5, 3, 1}));
  // The client area is 100 high, so three panels get 100 / 3 = 33 each and cover rows 0 to 98.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Place(*w, i), CRect(0, int(i) * 33, 200, int(i) * 33 + 33));
  COLORREF list[5] = {};
  kit::GetListColors(list);
  // Row 99 is left over; with the window's top at 100 in the frame it is y = 199.
  EXPECT_EQ(ScreenAt(600, 199), list[0]) << "the last row is the window's background";
  EXPECT_EQ(w->BorrowedList(), nullptr);
  w->DestroyWindow();
}

TEST_F(ChannelPanelTest, NoPanelsOutsideTheTvModes) {
  LoadChannels({{1, "一"}});
  // Mode 4 is no TV mode: neither creation nor the check may make panels, although a channel table
  // is loaded.
  host_.mode = 4;
  CChannelPanelWnd* w = Make(RECT{500, 100, 700, 200});
  EXPECT_TRUE(w->Panels().empty());
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kCheckTimer);
  EXPECT_TRUE(w->Panels().empty());
  host_.mode = 0;  // made by the check, and placed at once
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kCheckTimer);
  ASSERT_EQ(w->Panels().size(), 1u);
  // The window's size hasn't changed since it was made, so no size message places the panel; the
  // check has to do it. A single panel gets the whole 200 by 100.
  EXPECT_EQ(Place(*w, 0), CRect(0, 0, 200, 100));
  w->DestroyWindow();
}

// The table is listed in reverse, so the S-video entry, loaded last, is panel 0 and channel 3 is
// panel 4. Channel 4 has an empty guide name and falls back to the file's.
TEST_F(ChannelPanelTest, LabelsGuideNamesAndOutsideNumbers) {
  settings::SetRegDword(settings::kMachineKey, "m_SVideoNoSupport", 0);
  LoadChannels({{3, "file three"}, {4, "file four"}, {0x40002, "composite"}, {0x40001, "v"}, {0x50001, "s"}});
  // Numbers from downloaded data: negative and huge texts are no index.
  SetGuideChannels(
      0, {{" 03 ", "ガイド三"}, {" 04 ", ""}, {" -7 ", "minus"}, {" 99999999999 ", "huge"}, {" 2147483647 ", "max"}});
  host_.titles = {{3, "ニュース  "}};
  struct Case {
    WORD composite, svideo;
    std::vector<std::string> labels;  // top to bottom
  } cases[] = {
      {2, 1, {"S1  S端子入力", "V1  コンポジット入力1", "V2  コンポジット入力2", "04  file four", "03  ガイド三"}},
      {1, 2, {"S1  S端子入力1", "V1  コンポジット入力", "V2  コンポジット入力", "04  file four", "03  ガイド三"}},
  };
  // Made once, before the cases change the input counts, so Label has to follow the host's current
  // counts and not those at creation.
  CChannelPanelWnd* w = Make(RECT{500, 0, 700, 500});
  ASSERT_EQ(w->Panels().size(), 5u);
  for (const Case& c : cases) {
    host_.composite = c.composite;
    host_.svideo = c.svideo;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(w->Panels()[i]->Label(), c.labels[i]) << c.composite << " " << i;
  }
  // With this value set the label has no number after the name, although the host reports two
  // S-video inputs.
  settings::SetRegDword(settings::kMachineKey, "m_SVideoNoSupport", 1);
  host_.svideo = 2;
  EXPECT_EQ(w->Panels()[0]->Label(), "S1  S端子入力");
  EXPECT_EQ(w->Panels()[4]->Title(), "ニュース") << "trimmed on the right";
  EXPECT_EQ(w->Panels()[3]->Title(), "");
  w->DestroyWindow();
}

TEST_F(ChannelPanelTest, HighlightFollowsTheChannelAndAClickTunes) {
  LoadChannels({{1, "一"}, {3, "三"}, {5, "五"}});
  host_.titles = {{3, "長いタイトルの番組が折り返して二行になる"}};
  host_.channel = 3;
  // The window is 150 high, so each panel gets 50: in the frame, panel 0 starts at y = 100 and
  // panel 1 at 150. The pixels read at 102 and 152 lie just inside their top left corners, away
  // from the text.
  CChannelPanelWnd* w = Make(RECT{500, 100, 700, 250});
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kCheckTimer);
  Pump();
  auto currents = [&] {
    std::vector<int> v;
    for (const auto& p : w->Panels()) v.push_back(p->IsCurrent());
    return v;
  };
  EXPECT_EQ(currents(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(ScreenAt(502, 152), CChannelPanel::kCurrentBackground);
  Shot("channel_panel.png", frameWnd_);

  Click(w->Panels()[1]->m_hWnd);  // the highlighted one: nothing
  Pump();
  EXPECT_TRUE(host_.selects.empty());
  Click(w->Panels()[0]->m_hWnd);
  Pump();
  EXPECT_EQ(host_.selects, (std::vector<std::pair<DWORD, int>>{{5, 0}}));
  // The click has tuned channel 5; this check must move the highlight from the middle panel to the
  // top one, which the two pixels then confirm.
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kCheckTimer);
  Pump();
  EXPECT_EQ(currents(), (std::vector<int>{1, 0, 0}));
  EXPECT_NE(ScreenAt(502, 152), CChannelPanel::kCurrentBackground);
  EXPECT_EQ(ScreenAt(502, 102), CChannelPanel::kCurrentBackground);
  w->DestroyWindow();
}

// Without a channel table the window shows the current page's list, headerless in one column,
// and gives it back to that page, also when the screen mode has changed meanwhile.
TEST_F(ChannelPanelTest, BorrowedListGoesBackToItsPage) {
  auto* reservations = new CReservedListWnd();
  guide::testing::ListWiring wiring;
  wiring.Fill(*reservations);
  int mode = 1;
  // Captured by reference, so the test can change the mode later while the list is lent out.
  reservations->hooks().screenMode = [&] { return mode; };
  ASSERT_TRUE(reservations->Create(WS_VISIBLE, RECT{0, 0, 420, 400}, frame_));
  reservations->ShowListPageForMode();
  auto* page = static_cast<CChannelListDlg*>(reservations->ChannelPage());
  ASSERT_TRUE(page && page->m_hWnd);
  CPanelListCtrl* list = page->GetList();
  CRect before;
  list->GetWindowRect(&before);
  // Measured relative to the page, as is the place after the return, so the two can be compared
  // directly.
  page->ScreenToClient(&before);
  const int widths[2] = {list->GetColumnWidth(0), list->GetColumnWidth(1)};
  // Another mode's page, standing for the chapter page.
  CListPanelDlg other(reservations);
  ASSERT_TRUE(other.Create());
  other.InsertColumn("x", 0, 0, 40);
  // The host offers a different page for each mode: the lender in mode 1, the other page in mode
  // 2.
  host_.pages = {{1, page}, {2, &other}};

  CChannelPanelWnd* w = Make(RECT{500, 100, 700, 300});
  // No channel table was loaded in this test, so the window has no panels and borrows at creation.
  ASSERT_EQ(w->BorrowedList(), list);
  EXPECT_EQ(::GetParent(list->m_hWnd), w->m_hWnd);
  EXPECT_TRUE(list->GetStyle() & LVS_NOCOLUMNHEADER);
  CRect inside;
  list->GetClientRect(&inside);
  EXPECT_EQ(list->GetColumnWidth(0), inside.Width());
  // A zero width hides the second column; the widths from before are kept aside for the return.
  EXPECT_EQ(list->GetColumnWidth(1), 0);
  EXPECT_EQ(w->SavedWidths(), (std::vector<DWORD>{DWORD(widths[0]), DWORD(widths[1])}));

  // The page sets a width while the list is away: that is the width it gets back.
  list->SetColumnWidth(1, 77);
  // The width timer must do two things: take the new 77 into the saved widths and squeeze the
  // column back to 0. Without the first, the page would get its old width back.
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kWidthTimer);
  EXPECT_EQ(list->GetColumnWidth(1), 0);

  // Both the reservation window and the host now say mode 2, whose page is the other one. The list
  // must still go to the page it came from, so the lender has to be remembered and not looked up
  // again.
  mode = 2;
  host_.mode = 2;
  w->DestroyWindow();
  Pump();
  EXPECT_EQ(::GetParent(list->m_hWnd), page->m_hWnd);
  // Borrowing took the header away, so the return has to clear that style as well as restore
  // parent, place and widths.
  EXPECT_FALSE(list->GetStyle() & LVS_NOCOLUMNHEADER);
  CRect after;
  list->GetWindowRect(&after);
  page->ScreenToClient(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(list->GetColumnWidth(0), widths[0]);
  EXPECT_EQ(list->GetColumnWidth(1), 77);
  // The other page must come through untouched, with its own list and its width of 40.
  EXPECT_EQ(::GetParent(other.GetList()->m_hWnd), other.m_hWnd);
  EXPECT_EQ(other.GetList()->GetColumnWidth(0), 40);
  // The page lives on the stack, so its window is destroyed before the object goes out of scope.
  other.DestroyWindow();
}

// Walks through the whole exchange: list borrowed, panels made and list returned, table gone and
// list borrowed again, window destroyed and list returned. One check has to do each switch
// completely.
TEST_F(ChannelPanelTest, PanelsReplaceTheBorrowedListWhenTheTableArrives) {
  CListPanelDlg page(frame_);
  ASSERT_TRUE(page.Create());
  page.InsertColumn("a", 0, 0, 50);
  host_.pages = {{1, &page}};
  CChannelPanelWnd* w = Make(RECT{500, 100, 700, 300});
  ASSERT_EQ(w->BorrowedList(), page.GetList());
  LoadChannels({{1, "一"}, {2, "二"}});
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kCheckTimer);
  EXPECT_EQ(w->BorrowedList(), nullptr);
  EXPECT_EQ(::GetParent(page.GetList()->m_hWnd), page.m_hWnd);
  EXPECT_EQ(Numbers(*w), (std::vector<int>{2, 1}));
  // Marks the table as not loaded, which the next check must treat like having no table at all.
  app_->m_ChannelTable.loaded = 0;  // gone again: back to the list
  w->SendMessage(WM_TIMER, CChannelPanelWnd::kCheckTimer);
  EXPECT_TRUE(w->Panels().empty());
  EXPECT_EQ(w->BorrowedList(), page.GetList());
  // Destroying a window destroys its children too, so the list has to be handed back first or the
  // page would lose it.
  w->DestroyWindow();
  EXPECT_EQ(::GetParent(page.GetList()->m_hWnd), page.m_hWnd);
  page.DestroyWindow();
}

}  // namespace
