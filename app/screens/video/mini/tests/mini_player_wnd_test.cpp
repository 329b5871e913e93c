// The mini player's window on the headless screen: it takes the pane's picture and gives it
// back, keeps the picture's ratio, docks as a desktop toolbar with the channel panel, sends
// its buttons' commands and filters keys.
#include "app/screens/video/mini/mini_player_wnd.h"

#include <gtest/gtest.h>

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/catalogue/tests/media_lib_stub.h"
#include "app/screens/video/channels/channel_panel_wnd.h"
#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "platform/framework/doc_view.h"

namespace {

namespace mini = video::mini;

// A pane whose state the test sets, recording what the mini player tells it.
class StatePane : public CVideoViewBase {
 public:
  int play = 2, recording = 0;
  std::vector<int> previews;
  SIZE videoSize{};
  int GetPlayState() override { return play; }
  int IsRecording() override { return recording; }
  void SetPreviewMode(int on) override { previews.push_back(on); }
  void SetVideoSize(int cx, int cy) override { videoSize = {cx, cy}; }
};

class MiniPlayerTest : public video::testing::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    kitSkin_.pfnGetTarvoColorForVideo = container_.videoColours;
    kitSkin_.pfnGetTarvoMiniTVColor =
        reinterpret_cast<PFN_GetTarvoMiniTVColor>(plat::GetProcAddress(skin_, "GetTarvoMiniTVColor"));
    pane_ = fw::Adopt(std::make_unique<StatePane>());
    pane_->SetContainer(&container_);
    pane_->SetEngineKind(kAvDeckKindLibrary);
    pane_->SetEngineIndex(2);
    ASSERT_TRUE(pane_->Create(WS_VISIBLE, {0, 0, 600, 420}, CWnd::FromHandle(containerWnd_), 102));
    pane_->SetViewKind(4);
    pane_->SetActive(TRUE);
    container_.current = pane_;
    SetWindowProc(containerWnd_, [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
      if (msg == WM_COMMAND) commands_.push_back(LOWORD(wp));
      if (msg == WM_MINI_PLAYER_CLOSED) closed_.push_back(int(wp));
      if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) container_.keys.push_back(UINT(wp));
      return DefWindowProc(h, msg, wp, lp);
    });
    Pump();
  }
  void TearDown() override {
    if (mini_ && IsWindow(miniWnd_)) mini_->Close(FALSE);
    Pump();
    PaneTest::TearDown();
  }
  CMiniPlayerWnd* Open() {
    mini_ = new CMiniPlayerWnd(&container_);
    EXPECT_TRUE(mini_->Create(0, nullptr));
    miniWnd_ = mini_->m_hWnd;
    mini_->AttachSurface(Surface());
    mini_->ShowWindow(SW_SHOW);
    mini_->UpdateButtons();
    Pump();
    return mini_;
  }
  HWND Surface() const { return pane_->GetSurface()->m_hWnd; }
  static RECT Rect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
  }
  static RECT Work() {
    RECT r{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
  }
  // The picture's height over its width, as laid out.
  double PictureRatio() const {
    const RECT s = Rect(Surface());
    return double(s.bottom - s.top) / double(s.right - s.left);
  }

  StatePane* pane_ = nullptr;
  CMiniPlayerWnd* mini_ = nullptr;
  HWND miniWnd_ = nullptr;
  std::vector<UINT> commands_;
  std::vector<int> closed_;
};

// Opened in a TV mode with nothing stored: the smallest floating size, the picture in it at
// 4:3 with the pane in preview; the restore button gives the picture back to its pane, the
// main window back, and tells the container, and the placement is kept for the next time.
TEST_F(MiniPlayerTest, TakesThePictureAndGivesItBack) {
  container_.mode = 1;
  Open();
  EXPECT_DOUBLE_EQ(mini_->Ratio(), 0.75);
  EXPECT_EQ(GetParent(Surface()), miniWnd_);
  EXPECT_EQ(pane_->previews, std::vector<int>{1});
  const mini::Limits l = mini::SizeLimits(4, 4, 1024, 768, 0.75, false, false);
  const RECT r = Rect(miniWnd_);
  EXPECT_EQ(r.right - r.left, l.minWidth);
  EXPECT_NEAR(PictureRatio(), 0.75, 0.01);
  EXPECT_EQ(pane_->videoSize.cx, r.right - r.left - 20);
  EXPECT_TRUE(GetWindowLong(miniWnd_, GWL_EXSTYLE) & WS_EX_TOPMOST);

  ShowWindow(frame_, SW_MINIMIZE);
  Click(mini_->Button(mini::kRestore)->m_hWnd);
  Pump();
  EXPECT_FALSE(IsWindow(miniWnd_));
  mini_ = nullptr;
  EXPECT_EQ(GetParent(Surface()), pane_->m_hWnd);
  EXPECT_EQ(pane_->previews, (std::vector<int>{1, 0}));
  EXPECT_EQ(closed_, std::vector<int>{0});
  EXPECT_FALSE(IsIconic(frame_));
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_MiniWndWidth", 0), DWORD(l.minWidth));
}

// The close button closes the program: the main window stays hidden and the container hears
// the flag.
TEST_F(MiniPlayerTest, CloseButtonAsksTheProgramToClose) {
  Open();
  Click(mini_->Button(mini::kClose)->m_hWnd);
  Pump();
  mini_ = nullptr;
  EXPECT_EQ(closed_, std::vector<int>{1});
  EXPECT_FALSE(IsWindowVisible(frame_));
}

// Dragging the left edge in the DVD screen keeps the picture at 16:9; the control panel
// button hides the lower row and the window gets 16 shorter.
TEST_F(MiniPlayerTest, SizingKeepsTheDvdPictureAtSixteenByNine) {
  container_.mode = 2;
  Open();
  EXPECT_DOUBLE_EQ(mini_->Ratio(), 0.5625);
  RECT r = Rect(miniWnd_);
  const int mid = (r.top + r.bottom) / 2;
  Drag({r.left + 1, mid}, {r.left - 199, mid});
  Pump();
  const RECT grown = Rect(miniWnd_);
  EXPECT_EQ(grown.right, r.right) << "the left side moved";
  EXPECT_GT(grown.right - grown.left, r.right - r.left + 150);
  EXPECT_NEAR(PictureRatio(), 0.5625, 0.01);

  const BOOL panel = mini_->ControlPanel();
  const int before = Rect(miniWnd_).bottom - Rect(miniWnd_).top;
  Click(mini_->Button(mini::kCtrlPanel)->m_hWnd);
  Pump();
  EXPECT_NE(mini_->ControlPanel(), panel);
  EXPECT_EQ(Rect(miniWnd_).bottom - Rect(miniWnd_).top, before + (panel ? -16 : 16));
  EXPECT_NEAR(PictureRatio(), 0.5625, 0.01);
}

// Each channel button does what its picture and tooltip say: the "Down" picture sends the
// pane's channel-down command, the "Up" picture channel up.
TEST_F(MiniPlayerTest, ChannelButtonsFollowTheirPictures) {
  container_.mode = 1;
  settings::WriteUserDword(settings::kSection, "m_MiniWndCtrlPanel", 1);
  Open();
  struct Case {
    UINT id;
    const char* images;
    UINT command;
    const char* tip;
  } cases[] = {{mini::kChannelDown, "MINI_CH_DOWN_BTN_", CVideoViewTV::kChannelDownCommand, "下へ"},
               {mini::kChannelUp, "MINI_CH_UP_BTN_", CVideoViewTV::kChannelUpCommand, "上へ"}};
  for (const Case& c : cases) {
    CBButtonEx* b = mini_->Button(c.id);
    ASSERT_TRUE(b && IsWindowVisible(b->m_hWnd) && IsWindowEnabled(b->m_hWnd));
    EXPECT_STREQ(mini::FindButton(c.id)->images, c.images);
    EXPECT_STREQ(mini::FindButton(c.id)->tip, c.tip);
    commands_.clear();
    Click(b->m_hWnd);
    Pump();
    EXPECT_EQ(commands_, std::vector<UINT>{c.command}) << c.images;
  }
}

// In the library mode the channel buttons need the library's window: a library that answers
// a window already destroyed leaves them disabled.
TEST_F(MiniPlayerTest, LibraryWindowMustBeAlive) {
  struct View : catalogue::testing::MediaLibStub {
    HWND window = nullptr;
    int Connect(HWND, DWORD) override { return 0; }
    HWND GetWindow() override { return window; }
    const char* GetPlayFileName() override { return ""; }
    const char* GetPlayTitle() override { return ""; }
    int SelectImage(int) override { return 0; }
  } view;
  catalogue::RegisterMediaLib(&view);
  container_.mode = 4;
  settings::WriteUserDword(settings::kSection, "m_MiniWndCtrlPanel", 1);
  Open();
  mini_->SetMediaLibSource([&view] { return &view; });
  HWND gone = CreateWindowEx(0, "PaneTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  DestroyWindow(gone);
  view.window = gone;
  mini_->UpdateButtons();
  EXPECT_EQ(mini_->LibraryWindow(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(mini_->Button(mini::kChannelUp)->m_hWnd));
  view.window = containerWnd_;
  mini_->UpdateButtons();
  EXPECT_EQ(mini_->LibraryWindow(), containerWnd_);
  EXPECT_TRUE(IsWindowEnabled(mini_->Button(mini::kChannelUp)->m_hWnd));
  catalogue::UnregisterMediaLib(&view);
  mini_->UpdateButtons();
  EXPECT_FALSE(IsWindowEnabled(mini_->Button(mini::kChannelUp)->m_hWnd));
}

// The dock button docks at the right edge as a desktop toolbar, 256 wide by default, with the
// channel panel below the picture and the work area left of it; floating again gives the
// strip back, drops the panel and comes back where it floated.
TEST_F(MiniPlayerTest, DocksAtTheRightEdgeWithTheChannelPanel) {
  container_.mode = 1;
  Open();
  const RECT floating = Rect(miniWnd_);
  Click(mini_->Button(mini::kRight)->m_hWnd);
  Pump();
  ASSERT_TRUE(mini_->m_bAppBar);
  EXPECT_EQ(GetDlgCtrlID(mini_->Button(mini::kRight)->m_hWnd), int(mini::kFloat));
  EXPECT_FALSE(IsWindowVisible(mini_->Button(mini::kCtrlPanel)->m_hWnd));
  EXPECT_FALSE(GetWindowLong(miniWnd_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(Rect(miniWnd_), (RECT{1024 - 256, 0, 1024, 768}));
  ASSERT_EQ(plat::ui::DesktopBars().size(), 1u);
  EXPECT_EQ(plat::ui::DesktopBars()[0].strip, (RECT{768, 0, 1024, 768}));
  EXPECT_EQ(Work(), (RECT{0, 0, 768, 768}));
  ASSERT_NE(mini_->ChannelPanel(), nullptr);
  const RECT panel = Rect(mini_->ChannelPanel()->m_hWnd);
  const RECT picture = Rect(Surface());
  EXPECT_GT(panel.top, picture.bottom);
  EXPECT_EQ(panel.bottom, 768);
  EXPECT_EQ(picture.right - picture.left, 256 - 20);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_bAppBar", 0), 1u);

  Click(mini_->Button(mini::kFloat)->m_hWnd);
  Pump();
  EXPECT_FALSE(mini_->m_bAppBar);
  EXPECT_EQ(mini_->ChannelPanel(), nullptr);
  EXPECT_TRUE(plat::ui::DesktopBars().empty());
  EXPECT_EQ(Work(), (RECT{0, 0, 1024, 768}));
  EXPECT_EQ(Rect(miniWnd_), floating);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_MiniWndWidth2", 0), 256u);
}

// Opened with the docked setting, it docks at once; closed, its strip goes with it.
TEST_F(MiniPlayerTest, OpensDockedAndLeavesNoStrip) {
  settings::WriteUserDword(settings::kSection, "m_bAppBar", 1);
  settings::WriteUserDword(settings::kSection, "m_MiniWndWidth2", 900);
  Open();
  EXPECT_EQ(Rect(miniWnd_), (RECT{512, 0, 1024, 768})) << "never wider than half the screen";
  EXPECT_NE(mini_->ChannelPanel(), nullptr);
  mini_->Close(FALSE);
  mini_ = nullptr;
  Pump();
  EXPECT_TRUE(plat::ui::DesktopBars().empty());
  EXPECT_EQ(Work(), (RECT{0, 0, 1024, 768}));
}

// Keys: arrows move the main window's focus outside the DVD screen and go to the container in
// it; remote-control and volume keys go to the container.
TEST_F(MiniPlayerTest, KeysGoWhereTheScreenWantsThem) {
  container_.mode = 1;
  Open();
  mini_->Button(mini::kFull)->SetFocus();
  Key(VK_RIGHT);
  Key(0x80);
  Key(0xAE);
  Pump();
  EXPECT_EQ(container_.arrowMoves, std::vector<int>{VK_RIGHT});
  EXPECT_EQ(container_.keys, (std::vector<UINT>{0x80, 0xAE}));
  container_.mode = 2;
  container_.keys.clear();
  Key(VK_UP);
  Pump();
  EXPECT_EQ(container_.keys, std::vector<UINT>{VK_UP});
  EXPECT_EQ(container_.arrowMoves.size(), 1u);
  // Tab walks the buttons.
  const HWND first = GetFocus();
  Key(VK_TAB);
  Pump();
  EXPECT_NE(GetFocus(), first);
  EXPECT_EQ(GetParent(GetFocus()), miniWnd_);
  Key(VK_TAB, plat::testing::kShift);
  Pump();
  EXPECT_EQ(GetFocus(), first);
}

// The floating window's frame line is drawn in the design's frame colour around the picture.
TEST_F(MiniPlayerTest, FloatingFrameIsDrawn) {
  container_.mode = 1;
  Open();
  COLORREF c1 = 0, c2 = 0, frame = 0;
  ASSERT_TRUE(container_.videoColours(nullptr, &c1, &c2, &frame));
  const RECT r = Rect(miniWnd_);
  Capture();
  EXPECT_EQ(ScreenAt(r.left, (r.top + r.bottom) / 2), frame);
  EXPECT_EQ(ScreenAt(r.right - 1, r.top + 21), frame);
}

}  // namespace
