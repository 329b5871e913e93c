// The list page: remote-control and media keys reach the video view once each, Enter and
// Escape leave the page open, the list's place and columns, the background colour, and the
// focus going back to the video view when the page closes.
#include <gtest/gtest.h>

#include <vector>

#include "app/common/kit/lists/list_panel_dlg.h"
#include "app/common/kit/lists/tests/lists_fixture.h"
#include "platform/framework/templates.h"

namespace {

using liststest::ListsTest;

struct Video : CWnd {
  Video() {
    MapMessage(WM_KEYDOWN, &Video::OnKey);
    MapMessage(WM_SYSKEYDOWN, &Video::OnSysKey);
  }
  LRESULT OnKey(WPARAM wp, LPARAM lp) { return keys.push_back({WM_KEYDOWN, wp, lp}), 0; }
  LRESULT OnSysKey(WPARAM wp, LPARAM lp) { return keys.push_back({WM_SYSKEYDOWN, wp, lp}), 0; }
  struct Key {
    UINT msg;
    WPARAM vk;
    LPARAM lp;
  };
  std::vector<Key> keys;
};

// The reservation list window's part: it holds the video view the pages use.
struct Owner : CWnd, IListPageOwner {
  CWnd* GetListPageVideoView() const override { return video; }
  CWnd* video = nullptr;
};

class ListPanelTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    ASSERT_TRUE(video_.CreateEx(0, fw::kDialogClass, "video", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100},
                                host_.get(), 10));
    owner_.video = &video_;
    ASSERT_TRUE(owner_.CreateEx(0, fw::kDialogClass, "list window", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                RECT{200, 0, 640, 480}, host_.get(), 0xE900));
  }
  void TearDown() override {
    page_.reset();
    ListsTest::TearDown();
  }
  void MakePage() {
    page_ = std::make_unique<CListPanelDlg>(&owner_);
    ASSERT_TRUE(page_->Create());
    page_->ShowWindow(SW_SHOW);
    page_->AddColumnAuto("番組", 0, 0, "ニュース７");
    page_->InsertColumn("ch", 1, 1, 40);
    for (int i = 0; i < 3; ++i) page_->GetList()->InsertItem(i, "番組");
    Pump();
  }
  Video video_;
  Owner owner_;
  std::unique_ptr<CListPanelDlg> page_;
};

// Every remote-control and media key reaches the video view exactly once, whether the list
// or the page has the focus; other keys stay with the list.
TEST_F(ListPanelTest, RemoteAndMediaKeysReachTheVideoViewOnce) {
  MakePage();
  struct Case {
    UINT vk;
    unsigned modifiers;
    UINT msg;  // 0: not passed on
  } cases[] = {
      {0x80, 0, WM_KEYDOWN},  {0x87, 0, WM_KEYDOWN},  {0xAD, 0, WM_KEYDOWN},
      {0xAF, 0, WM_KEYDOWN},  {0xB0, 0, WM_KEYDOWN},  {0xB3, 0, WM_KEYDOWN},  // the media keys too
      {0x83, plat::testing::kAlt, WM_SYSKEYDOWN},
      {0x88, 0, 0},           {0xAC, 0, 0},           {0xB4, 0, 0},           {VK_F4, 0, 0},
  };
  for (CWnd* focus : {static_cast<CWnd*>(page_->GetList()), static_cast<CWnd*>(page_.get())}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << c.vk << (focus == page_.get() ? " page" : " list"));
      video_.keys.clear();
      focus->SetFocus();
      Key(c.vk, c.modifiers);
      Pump();
      if (!c.msg) {
        EXPECT_TRUE(video_.keys.empty());
        continue;
      }
      ASSERT_EQ(video_.keys.size(), 1u);
      EXPECT_EQ(video_.keys[0].msg, c.msg);
      EXPECT_EQ(video_.keys[0].vk, c.vk);
      EXPECT_EQ((video_.keys[0].lp >> 29) & 1, c.modifiers ? 1 : 0);
    }
  }
}

TEST_F(ListPanelTest, EnterAndEscapeLeaveThePageOpenAndTheListMoves) {
  MakePage();
  CPanelListCtrl* list = page_->GetList();
  list->SetFocus();
  Key(VK_DOWN);
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(IsWindow(page_->m_hWnd));
  EXPECT_TRUE(page_->IsWindowVisible());
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_TRUE(video_.keys.empty());
}

TEST_F(ListPanelTest, TheListSitsBelowTheCaptionAndFollowsThePagesSize) {
  MakePage();
  CRect page, list;
  page_->GetClientRect(&page);
  EXPECT_EQ(page.Width(), fw::DluToPixelsX(259));
  EXPECT_EQ(page.Height(), fw::DluToPixelsY(204));
  page_->GetList()->GetWindowRect(&list);
  page_->ScreenToClient(&list);
  EXPECT_EQ(list, CRect(0, 26, page.Width() - 4, page.Height() - 45));
  EXPECT_EQ(page_->GetListSize(), CSize(page.Width() - 4, page.Height() - 71));
  page_->SetWindowPos(nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
  page_->GetList()->GetWindowRect(&list);
  page_->ScreenToClient(&list);
  EXPECT_EQ(list, CRect(0, 26, 296, 355));
  // The caption and the two buttons are there, hidden, for the pages to use.
  for (int id : {1132, 1133, 2}) EXPECT_FALSE(IsWindowVisible(GetDlgItem(page_->m_hWnd, id))) << id;
  // An automatic column is as wide as its sample with a blank on each side.
  EXPECT_EQ(page_->GetList()->GetColumnWidth(0), page_->GetList()->GetTextWidth("ニュース７"));
  EXPECT_EQ(page_->GetList()->GetColumnWidth(1), 40);
  CListPanelDlg unmade(&owner_);
  EXPECT_EQ(unmade.AddColumnAuto("番組", 0, 0, nullptr), 0);
}

TEST_F(ListPanelTest, PaintsInTheDesignsBackgroundAndGivesTheFocusBackWhenItCloses) {
  LoadDesign(2);
  COLORREF background[2] = {};
  ASSERT_TRUE(app_->m_Skin.pfnGetTarvoColorForBackground(nullptr, &background[0], &background[1]));
  MakePage();
  page_->Invalidate();
  Pump();
  EXPECT_EQ(At(*page_, 5, 5), background[0]);
  EXPECT_EQ(At(*page_, 300, page_->GetListSize().cy + 40), background[0]);
  page_->GetList()->SetFocus();
  page_->DestroyWindow();
  Pump();
  EXPECT_EQ(GetFocus(), video_.m_hWnd);
}

}  // namespace
