// The guide's button bars: sizes and places for 800 and 1024 pixels, the mode buttons, the
// commands to the content frame and the EPG loader's start.
#include "app/screens/guide/views/epg_bars.h"

#include <gtest/gtest.h>

#include "app/screens/guide/views/tests/guide_fixture.h"
#include "app/common/kit/popups/tests/box_answer.h"
#include "app/common/settings/settings_readers.h"

namespace {

using namespace guideview;

// Both bars put their right group at the same horizontal place, so the left edges are checked once
// and only the tops are compared per bar.
TEST(GuideBars, SizesAndPlacesFor800And1024Pixels) {
  struct Case {
    int screen;
    bool horizontal;
    int client;
    int width, epgBar, leaveBar, epgY, leaveY, epgLeft, infoLeft;
  };
  // The right group is measured back from the client's right edge: 1000 - 80 = 920 for the EPG
  // button, then 920 - 80 - 8 = 832 for the info button. A second row adds 28 to the bar (40 to
  // 68) and to the button's top (6 to 34). In the third case the leave bar takes two rows although
  // 652 clears 328, so the client width is not the only thing that decides.
  const Case cases[] = {
      {1024, false, 1000, 80, 40, 40, 6, 6, 920, 832},
      {1024, true, 1000, 80, 40, 40, 6, 6, 920, 832},
      {800, true, 780, 60, 68, 68, 34, 34, 720, 652},   // the right groups on the second row
      {800, false, 780, 60, 40, 40, 6, 6, 720, 652},
      {800, false, 400, 60, 40, 68, 6, 34, 340, 272},   // 272 < 4 x 67 + 60 = 328: the leave bar wraps
      {1024, false, 600, 80, 40, 40, 6, 6, 520, 432},   // 432 clears 4 x 87 + 80 = 428
      {1024, false, 590, 80, 40, 68, 6, 34, 510, 422},  // 422 does not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen << (c.horizontal ? " across " : " down ") << c.client);
    EXPECT_EQ(GuideButtonWidth(c.screen), c.width);
    EXPECT_EQ(EpgButtonBarHeight(c.screen, c.horizontal), c.epgBar);
    // The last argument picks the bar: false for the EPG button bar, true for the leave bar.
    const RightGroup e = RightGroupOf(c.screen, c.horizontal, c.client, false);
    EXPECT_EQ(e.epg.top, c.epgY);
    EXPECT_EQ(e.epg.left, c.epgLeft);
    EXPECT_EQ(e.info.left, c.infoLeft);
    EXPECT_EQ(e.epg.right - e.epg.left, c.width);
    const RightGroup l = RightGroupOf(c.screen, c.horizontal, c.client, true);
    EXPECT_EQ(l.info.top, c.leaveY);
    EXPECT_EQ(LeaveButtonBarHeight(c.screen, c.horizontal, c.client), c.leaveBar);
  }
}

class BarsTest : public guidetest::GuideViewTest {
 protected:
  // The base class makes the application and document first; the design is bound to that
  // application before any view is created.
  void SetUp() override {
    GuideViewTest::SetUp();
    BindDesign("TarvoRes00");
    MakeFrame(1024, 300);
  }
};

TEST_F(BarsTest, ModeButtonsSwitchTheFrameUnlessPressed) {
  CEpgModeView* modes = AddView<CEpgModeView>({0, 0, 300, 280});
  Pump();
  EXPECT_EQ(modes->m_Buttons[0].m_Mode, 1);
  Click(modes->m_Buttons[0].m_hWnd);
  Pump();
  EXPECT_TRUE(frame_->calls.empty()) << "the pressed button does nothing";
  Click(modes->m_Buttons[1].m_hWnd);
  Pump();
  EXPECT_EQ(frame_->calls, (std::vector<std::string>{"mode 1"}));
  // Set directly this time, not by a click. The sum is a short check that neither of the other two
  // buttons stays pressed.
  modes->SetMode(2);
  EXPECT_EQ(modes->m_Buttons[0].m_Mode + modes->m_Buttons[1].m_Mode, 0);
  EXPECT_EQ(modes->m_Buttons[2].m_Mode, 1);
  EXPECT_GT(GetEpgModeButtonWidth(), 7);
}

TEST_F(BarsTest, BarCommandsReachTheContentFrame) {
  CEpgBtnBarView* bar = AddView<CEpgBtnBarView>({0, 0, 1024, 40});
  bar->SetOwnerFrame(frame_);
  CLeaveBtnBarView* leave = AddView<CLeaveBtnBarView>({0, 50, 1024, 90}, 0xE901);
  Pump();
  Click(bar->m_Reserve.m_hWnd);
  // The click order matters: the frame logs each command as it comes, and the comparison below
  // also fails on a swapped, missing or doubled call.
  for (CBButtonEx* b : {&leave->m_Up, &leave->m_Down, &leave->m_Cancel, &leave->m_Words}) Click(b->m_hWnd);
  Pump();
  EXPECT_EQ(frame_->calls, (std::vector<std::string>{"reserve", "up", "down", "delete", "words"}));
  CRect r;
  leave->m_Words.GetWindowRect(&r);
  leave->ScreenToClient(&r);
  // Fourth in the row, so three steps of button width 80 plus gap 7 lie before it: 261.
  EXPECT_EQ(r.left, 3 * (80 + 7));
}

TEST_F(BarsTest, TheLoaderStartsByBareNameOnly) {
  // The build's tests folder holds the test programs: one of them stands for the loader.
  struct Case {
    const char* name;
    bool starts;
  };
  const Case cases[] = {
      {"busy_probe", true},
      {"MTEPGVBI.exe", false},  // not in this folder
      {"../bin/TarvoFenView", false},
      {"/bin/true", false},
  };
  // Each name goes through the user setting that the loader's start reads, so the cases differ
  // only in the stored text.
  for (const Case& c : cases) {
    ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_ProgMTEpgVbi", c.name));
    EXPECT_EQ(StartEpgLoader(), c.starts) << c.name;
  }
  // Answering No (the default) starts nothing: the box is answered with Enter.
  ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_ProgMTEpgVbi", "busy_probe"));
  {
    // Must exist before the call, which would otherwise wait for an answer in its modal box.
    shelltest::BoxAnswer answer;
    // The stored name is one that started in the loop above, so a false result here comes from the
    // answer and not from a refused name.
    EXPECT_FALSE(StartEpgLoaderProgram(frame_));
  }
  EXPECT_EQ(shelltest::Seen().text, kConnectQuestion);
}

}  // namespace
