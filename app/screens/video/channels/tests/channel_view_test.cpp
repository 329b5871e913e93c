// The guide's channel row: one button per channel of the current day with its window text,
// tuning on a press, the mark following the tuned channel, and the arrow keys.
#include "app/screens/video/channels/channel_view.h"

#include <gtest/gtest.h>

#include "app/screens/video/channels/tests/channels_fixture.h"

namespace {

// Fixes the numbers the expected positions come from, columns of 120 and a header of 24. The tests
// fill the guide first, build the row with Make and then send it clicks, keys or timer messages.
class ChannelViewTest : public channelstest::ChannelsTest {
 protected:
  void SetUp() override {
    ChannelsTest::SetUp();
    MakeFrame(800, 200);
    doc_->m_ChannelColumnWidth = 120;
    doc_->m_HeaderHeight = 24;
  }
  CChannelView* Make() { return AddView<CChannelView>(RECT{30, 0, 630, 24}); }
  // Reads the mark back from m_Mode as channel numbers in button order, so a second mark left
  // behind shows up as well as a missing one.
  static std::vector<int> Pressed(const CChannelView& v) {
    std::vector<int> on;
    for (const auto& b : v.m_Buttons)
      if (b->m_Mode) on.push_back(std::atoi(b->m_NumberText.c_str()));
    return on;
  }
};

TEST_F(ChannelViewTest, ButtonPerChannelOfTheCurrentDay) {
  // Day 0 has a channel of its own, so a row built from the wrong day is noticed: one button 08 in
  // place of four.
  SetGuideChannels(0, {{" 08 ", "first day"}});
  SetGuideChannels(1, {{" 01 ", "ＮＨＫ総合"}, {" 12 ", "テレビ東西"}, {" 13 ", "十三"}, {" 200 ", "two hundred"}});
  app_->m_CurrentEpgDay = 1;
  CChannelView* v = Make();
  ASSERT_EQ(v->m_Buttons.size(), 4u);
  // The ids follow the channel number, not the position: 1105 + 1 = 1106, 1105 + 13 = 1118, 1105 +
  // 200 = 1305. The blanks around the number texts must be gone.
  struct Expect {
    const char* number;
    const char* name;
    UINT id;
    const char* text;  // "Ch01" to "Ch12" are strings 6200 to 6211
  } expects[] = {{"01", "ＮＨＫ総合", 1106, "Ch01"},
                 {"12", "テレビ東西", 1117, "Ch12"},
                 {"13", "十三", 1118, ""},
                 {"200", "two hundred", 1305, ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    const CChannelButton& b = *v->m_Buttons[i];
    EXPECT_EQ(b.m_NumberText, expects[i].number);
    EXPECT_EQ(b.m_NameText, expects[i].name);
    EXPECT_EQ(UINT(b.GetDlgCtrlID()), expects[i].id);
    EXPECT_EQ(b.GetWindowText(), expects[i].text) << i;
    CRect r;
    b.GetWindowRect(&r);
    v->ScreenToClient(&r);
    // A button is one pixel narrower than its column: the third spans 240 to 359 and the next
    // starts at 360.
    EXPECT_EQ(r, CRect(int(i) * 120, 0, int(i) * 120 + 119, 24));
  }
  EXPECT_EQ(v->GetTotalSize(), CSize(480, 24));
  EXPECT_TRUE(v->IsWindowEnabled()) << "its buttons take clicks";
}

TEST_F(ChannelViewTest, PressTunesAndTheMarkFollowsTheTunedChannel) {
  SetGuideChannels(0, {{" 01 ", "一"}, {" 03 ", "三"}, {" 12 ", "十二"}, {" 200 ", "二百"}});
  host_.channel = 3;
  CChannelView* v = Make();
  v->SendMessage(WM_TIMER, CChannelView::kMarkTimer);
  EXPECT_EQ(Pressed(*v), std::vector<int>{3});

  Click(v->m_Buttons[2]->m_hWnd);
  Pump();
  ASSERT_EQ(host_.selects.size(), 1u);
  EXPECT_EQ(host_.selects[0], (std::pair<DWORD, int>(12, 0)));
  EXPECT_EQ(Pressed(*v), std::vector<int>{12});

  // Refused (recording): the mark stays on what the pane shows.
  host_.answer = 0;
  Click(v->m_Buttons[0]->m_hWnd);
  Pump();
  // The fake host records a request before it answers, so the refused press counts too, while its
  // channel stays 12.
  EXPECT_EQ(host_.selects.size(), 2u);
  EXPECT_EQ(Pressed(*v), std::vector<int>{12});

  // Above 161 the id is no command.
  host_.answer = 1;
  Click(v->m_Buttons[3]->m_hWnd);
  Pump();
  EXPECT_EQ(host_.selects.size(), 2u);

  host_.channel = 1;  // tuned elsewhere: within a tick
  v->SendMessage(WM_TIMER, CChannelView::kMarkTimer);
  EXPECT_EQ(Pressed(*v), std::vector<int>{1});
  // The low word is 1, yet button 01 must not be marked: the value counts as a whole.
  host_.channel = 0x40001;
  v->SendMessage(WM_TIMER, CChannelView::kMarkTimer);
  EXPECT_TRUE(Pressed(*v).empty());
  Shot("channel_view.png", frameWnd_);
}

TEST_F(ChannelViewTest, ArrowKeysMoveTheFocusOncePerPress) {
  SetGuideChannels(0, {{" 01 ", "一"}, {" 03 ", "三"}});
  CChannelView* v = Make();
  v->m_Buttons[0]->SetFocus();
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Pump();
  // The whole list is compared, so a press reported twice fails just as a lost one does.
  EXPECT_EQ(host_.arrows, (std::vector<UINT>{VK_RIGHT, VK_DOWN}));
}

TEST_F(ChannelViewTest, DayWithoutChannelsGivesAnEmptyRow) {
  CChannelView* v = Make();
  EXPECT_TRUE(v->m_Buttons.empty());
  host_.channel = 3;
  // The tick must cope with a tuned channel when there is no button to mark.
  v->SendMessage(WM_TIMER, CChannelView::kMarkTimer);
  EXPECT_EQ(v->GetTotalSize().cx, 0);
}

}  // namespace
