// The channel list page in the reservation list window: its rows (the table's last entry
// first, the guide's names, the titles broadcast now, then the inputs), the code each row
// tunes, the highlight on the source shown and back after a refused tune, and its place as
// the TV modes' page.
#include "app/screens/guide/reserve/tests/list_wiring.h"
#include "app/screens/video/channels/channel_list_dlg.h"

#include <gtest/gtest.h>

#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/common/kit/lists/list_templates.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/channels/tests/channels_fixture.h"

namespace {

class ChannelListTest : public channelstest::ChannelsTest {
 protected:
  void SetUp() override {
    ChannelsTest::SetUp();
    MakeFrame(1024, 600);
    LoadChannels({{1, "file one"}, {3, "file three"}, {12, "file twelve"}});
    SetGuideChannels(0, {{" 03 ", "ガイド三"}, {" 12 ", ""}});
    host_.titles = {{1, "朝のニュース"}, {12, "映画"}};
    host_.composite = 2;
    host_.svideo = 1;
  }
  // The reservation list window in its page face, in screen mode `mode`.
  void MakeWindow() {
    list_ = new CReservedListWnd();
    wiring_.Fill(*list_);
    list_->hooks().screenMode = [this] { return mode_; };
    ASSERT_TRUE(list_->Create(WS_VISIBLE, RECT{0, 0, 420, 400}, frame_));
    list_->RebuildChannelList();
    list_->CountExternalInputs();
    list_->ShowListPageForMode();
    page_ = static_cast<CChannelListDlg*>(list_->ChannelPage());
    ASSERT_TRUE(page_ && page_->m_hWnd);
    Pump();
  }
  std::vector<std::string> Column(int c) const {
    std::vector<std::string> v;
    for (int i = 0; i < page_->GetList()->GetItemCount(); ++i) v.push_back(page_->GetList()->GetItemText(i, c));
    return v;
  }
  int Selected() const { return page_->GetList()->GetNextItem(-1, LVNI_SELECTED); }
  void ClickRow(int row) {
    CRect r;
    page_->GetList()->GetItemRect(row, &r, LVIR_BOUNDS);
    page_->GetList()->ClientToScreen(&r);
    Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Pump();
  }

  int mode_ = 1;
  guide::testing::ListWiring wiring_;
  CReservedListWnd* list_ = nullptr;  // deletes itself with its window
  CChannelListDlg* page_ = nullptr;
};

TEST_F(ChannelListTest, ChannelsLastEntryFirstThenTheInputs) {
  MakeWindow();
  EXPECT_EQ(Column(0), (std::vector<std::string>{"12  file twelve", "03  ガイド三", "01  file one",
                                                 "V1  コンポジット入力1", "V2  コンポジット入力2", "S1  S端子入力"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"映画", "", "朝のニュース", "", "", ""}));
  EXPECT_EQ(page_->m_RowTexts,
            (std::vector<std::string>{"12  file twelve  映画", "03  ガイド三  ", "01  file one  朝のニュース"}));
  EXPECT_EQ(page_->m_Numbers, (std::vector<unsigned>{12, 3, 1}));

  // One input of each kind: no number after the name; no S-video on a model without it.
  host_.composite = 1;
  settings::SetRegDword(settings::kMachineKey, "m_SVideoNoSupport", 1);
  list_->CountExternalInputs();
  page_->Refresh();
  EXPECT_EQ(Column(0),
            (std::vector<std::string>{"12  file twelve", "03  ガイド三", "01  file one", "V1  コンポジット入力"}));
}

TEST_F(ChannelListTest, EachRowTunesItsSource) {
  MakeWindow();
  const DWORD codes[] = {12, 3, 1, 0x40001, 0x40002, 0x50001};
  for (int row = 0; row < 6; ++row) {
    host_.selects.clear();
    ClickRow(row);
    ASSERT_EQ(host_.selects.size(), 1u) << row;
    EXPECT_EQ(host_.selects[0], (std::pair<DWORD, int>(codes[row], 0))) << row;
    EXPECT_EQ(page_->m_Remembered, row);
  }
  // The play command and the arrow key let go tune the selected row too.
  page_->GetList()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  host_.selects.clear();
  page_->SendMessage(WM_COMMAND, kit::IDC_LIST_PLAY, 0);
  page_->SendMessage(WM_APP + 500, 0, 0);
  EXPECT_EQ(host_.selects, (std::vector<std::pair<DWORD, int>>{{3, 0}, {3, 0}}));
}

TEST_F(ChannelListTest, RefusedTuneBringsTheHighlightBack) {
  MakeWindow();
  ClickRow(2);
  ASSERT_EQ(Selected(), 2);
  host_.answer = 0;  // recording
  ClickRow(4);
  EXPECT_EQ(host_.selects.back().first, 0x40002u);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(page_->GetList()->GetItemState(2, LVIS_FOCUSED), UINT(LVIS_FOCUSED));
  EXPECT_EQ(page_->GetList()->GetNextItem(2, LVNI_SELECTED), -1);
  EXPECT_EQ(page_->m_Remembered, 2);
}

TEST_F(ChannelListTest, HighlightOnTheSourceShown) {
  MakeWindow();
  struct Case {
    int source;
    int row;  // -1: the highlight stays where it was
  } cases[] = {{1, 2},        {12, 0},       {0x40002, 4}, {0x50001, 5}, {3, 1},
               {0x40003, -1}, {0x50002, -1}, {7, -1},      {0x40001, 3}};
  int last = -1;
  for (const Case& c : cases) {
    host_.channel = c.source;
    list_->HighlightCurrentSource();
    if (c.row >= 0) last = c.row;
    EXPECT_EQ(Selected(), last) << std::hex << c.source;
    EXPECT_EQ(page_->m_Remembered, last);
  }
}

TEST_F(ChannelListTest, TitlesFollowTheProgrammeBroadcastNow) {
  MakeWindow();
  EXPECT_FALSE(list_->RefreshChannelTitles());
  host_.titles[3] = "天気";
  host_.titles.erase(1);
  EXPECT_TRUE(list_->RefreshChannelTitles());
  EXPECT_EQ(Column(1), (std::vector<std::string>{"映画", "天気", "", "", "", ""}));
  EXPECT_EQ(page_->m_RowTexts[1], "03  ガイド三  天気");
  EXPECT_FALSE(list_->RefreshChannelTitles());
}

TEST_F(ChannelListTest, ThePageOfTheTvModesOnly) {
  MakeWindow();
  EXPECT_EQ(list_->GetListPageForMode(), page_);
  EXPECT_TRUE(page_->IsWindowVisible());
  CRect r, client;
  page_->GetWindowRect(&r);
  list_->ScreenToClient(&r);
  list_->GetClientRect(&client);
  EXPECT_EQ(r, client);
  const int first = page_->GetList()->GetStringWidth(CChannelListDlg::kColumnSample);
  EXPECT_EQ(page_->GetList()->GetColumnWidth(0), first);
  list_->FillListPageOnce();
  CRect inside;
  page_->GetList()->GetClientRect(&inside);
  EXPECT_EQ(page_->GetList()->GetColumnWidth(1), inside.Width() - first - 18);
  host_.channel = 3;
  list_->HighlightCurrentSource();
  Shot("channel_list_page.png", frameWnd_);

  // The close button: the reservation face, the page hidden.
  Click(page_->m_Parts.cancel.m_hWnd);
  Pump();
  EXPECT_TRUE(list_->ReservationFace());
  EXPECT_FALSE(page_->IsWindowVisible());
  mode_ = 4;  // the library screen: its own page (when the program made one), never this
  EXPECT_NE(list_->GetListPageForMode(), page_);
}

// The reservation list window hands the page its video view: remote-control keys go there, and
// a page closing after the video view has gone asks nothing of the freed view.
TEST_F(ChannelListTest, RemoteKeysReachTheVideoView) {
  struct Video : CWnd {
    Video() { MapMessage(WM_KEYDOWN, &Video::OnKey); }
    LRESULT OnKey(WPARAM wp, LPARAM) { return keys.push_back(UINT(wp)), 0; }
    std::vector<UINT> keys;
  };
  auto video = std::make_unique<Video>();
  ASSERT_TRUE(video->CreateEx(0, fw::kDialogClass, "video", WS_CHILD | WS_VISIBLE, RECT{500, 0, 800, 200}, frame_, 9));
  list_ = new CReservedListWnd();
  wiring_.Fill(*list_);
  list_->hooks().screenMode = [] { return 0; };
  list_->hooks().videoView = [v = video.get()] { return static_cast<CWnd*>(v); };
  ASSERT_TRUE(list_->Create(WS_VISIBLE, RECT{0, 0, 420, 400}, frame_));
  list_->ShowListPageForMode();
  page_ = static_cast<CChannelListDlg*>(list_->ChannelPage());
  page_->GetList()->SetFocus();
  Key(0x81);
  Pump();
  EXPECT_EQ(video->keys, std::vector<UINT>{0x81});
  // At the program's end the video view goes first, its object with it.
  video->DestroyWindow();
  video.reset();
  list_->DestroyWindow();
}

}  // namespace
