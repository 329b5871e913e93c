// The TV pane over the real engine stand-in with the media clock fixed and moved by hand:
// live TV, pause and the lag text, back to live, channel changes, the end of the pane and the
// display switch of full screen. TARVO_PANE_SHOTS=<folder> keeps a screenshot there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/tv/tests/fake_tv_services.h"
#include "app/screens/video/tv/tv_rules.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "platform/media/clock.h"
#include "platform/registry/registry.h"
#include "platform/ui/display_modes.h"
#include "platform/ui/screen.h"

namespace {

namespace tv = video::tv;

using FakeTvServices = video::testing::FakeTvServices;

// The pane with its recording flag reachable, as a recording would set it.
class TestTvPane : public CVideoViewTV {
 public:
  void SetRecording(int on) { m_Recording = on; }
};

class TvPaneTest : public video::testing::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    media::SetTestClockMs(5'000'000);
    // The demo's channel table, as the channel set-up program writes it.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path",
                                   "C:\\Pellatune"),
              0);
    ASSERT_EQ(std::system((BuildDir() + "/bin/Pellatune").c_str()), 0);
    services_.channels.Load(chtable::GetChannelTablePath());
    ASSERT_GE(services_.channels.GetCount(), 3u);
  }
  void TearDown() override {
    PaneTest::TearDown();
    media::SetTestClockMs(std::nullopt);
  }

  TestTvPane* MakeTvPane(RECT r = {0, 0, 640, 460}) {
    auto* pane = fw::Adopt(std::make_unique<TestTvPane>());
    pane->SetContainer(&container_);
    pane->SetTvServices(&services_);
    pane->SetEngineIndex(0);
    if (!pane->Create(WS_VISIBLE, r, CWnd::FromHandle(containerWnd_), 100)) return nullptr;
    pane->SetViewKind(1);
    pane->SetActive(TRUE);
    container_.current = pane;
    pane_ = pane;
    Pump();
    return pane;
  }
  // Moves the media clock, lets the engine do its work and the pane handle its notices.
  void Advance(int ms) {
    media::AdvanceTestClockMs(ms);
    tv_->GetEngine()->Pump();
    Pump();
  }
  void LagTick() { ::SendMessage(tv_->m_hWnd, WM_TIMER, CVideoViewTV::kLagTimer, 0); }
  void StatusTick() { ::SendMessage(tv_->m_hWnd, WM_TIMER, CVideoViewTV::kStatusTimer, 0); }
  // Lag behind live as the engine sees it.
  double Lag() {
    double start = 0, end = 0, current = 0;
    tv_->GetEngine()->TV_GetPositionAll(&start, &end, &current);
    return end - current;
  }
  // White pixels of the drawn lag text (its rectangle in the pane: left 77, top 14, 120 x 15).
  int LagInk() {
    Pump();
    const gfx::Canvas shot = Capture();
    POINT origin{0, 0};
    ClientToScreen(tv_->m_hWnd, &origin);
    int ink = 0;
    for (int y = 14; y < 29; ++y)
      for (int x = 77; x < 197; ++x) ink += (shot.at(origin.x + x, origin.y + y) & 0xF0F0F0) == 0xF0F0F0;  // white, or nearly at an edge
    return ink;
  }
  // Puts the pane in use and lets it start live TV.
  void StartLive() {
    tv_ = MakeTvPane();
    ASSERT_NE(tv_, nullptr);
    tv_->SetInUse(true);
    Advance(1000);
  }

  FakeTvServices services_;
  TestTvPane* tv_ = nullptr;
};

TEST_F(TvPaneTest, LiveTvStartsOnTheFirstChannelWithItsTimers) {
  tv_ = MakeTvPane();
  ASSERT_NE(tv_, nullptr);
  tv_->ScheduleDriverReset(60000);  // not in use: no reset
  EXPECT_EQ(tv_->TimerOf(CVideoViewTV::kDriverResetTimer), 0u);
  tv_->SetInUse(true);
  Advance(1000);
  CAvDeck* engine = tv_->GetEngine();
  EXPECT_EQ(tv_->ShownChannel(), ChannelCode(services_.channels.currentNumber));
  EXPECT_TRUE(engine->TV_IsWatchingTV());
  tv_->UpdateButtons(0);
  EXPECT_EQ(tv_->GetPlayState(), tv::kStatePlaying);
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kStatusTimer), 0u);
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kLagTimer), 0u);
  // Playing at speed 1: play pressed, stop and the seek bar there, no lag text.
  EXPECT_TRUE(IsWindowEnabled(tv_->GetControl(CVideoViewTV::kStopCommand)->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(tv_->GetControl(CVideoViewTV::kSeekBar)->m_hWnd));
  LagTick();
  EXPECT_EQ(tv_->LagText(), "");
  // A running timer is not started again: the second, immediate reset does not replace the first.
  tv_->ScheduleDriverReset(60000);
  tv_->ScheduleDriverReset(0);
  Pump();
  EXPECT_NE(tv_->TimerOf(CVideoViewTV::kDriverResetTimer), 0u);
  if (const char* dir = std::getenv("TARVO_PANE_SHOTS")) plat::ui::SaveScreenshot(std::string(dir) + "/tv_live.png");
}

TEST_F(TvPaneTest, PauseShowsTheLagAndBackToLiveClearsIt) {
  StartLive();
  Advance(6'000);  // some buffer (each second of it is encoded into the buffer's file)
  tv_->Pause();
  Advance(1000);
  EXPECT_EQ(tv_->GetPlayState(), tv::kStatePaused);
  Advance(7'000);
  LagTick();
  const int lag = int(Lag());
  ASSERT_GT(lag, 5);
  char expected[16];
  std::snprintf(expected, sizeof expected, "-00:00:%02d", lag);
  EXPECT_EQ(tv_->LagText(), expected);
  EXPECT_GT(LagInk(), 20);
  EXPECT_TRUE(IsWindowEnabled(tv_->GetControl(CVideoViewTV::kPlayCommand)->m_hWnd));

  // Fast forward until the live end: the engine comes back to 1.0 and the text goes.
  tv_->FastForward();
  Advance(1000);
  EXPECT_EQ(tv_->GetPlayState(), tv::kStateFastForward);
  LagTick();
  EXPECT_NE(tv_->LagText(), "");
  for (int i = 0; i < 30 && tv_->GetPlayState() == tv::kStateFastForward; ++i) Advance(1000);
  LagTick();
  StatusTick();
  EXPECT_EQ(tv_->GetPlayState(), tv::kStatePlaying);
  EXPECT_LE(Lag(), 2.0);
  EXPECT_EQ(tv_->LagText(), "");
  EXPECT_EQ(LagInk(), 0);
  EXPECT_FALSE(IsWindowEnabled(tv_->GetControl(CVideoViewTV::kFastForwardCommand)->m_hWnd));
}

// Fast forward reaching live disables its button; the focus it had goes to play, so the
// remote's keys still reach the pane.
TEST_F(TvPaneTest, AButtonDisabledWithTheFocusHandsItToPlay) {
  StartLive();
  Advance(6'000);
  tv_->Pause();
  Advance(7'000);
  LagTick();  // the pane learns it is behind live on this tick, not whenever its timer fires
  StatusTick();
  CWnd* ff = tv_->GetControl(CVideoViewTV::kFastForwardCommand);
  ASSERT_TRUE(IsWindowEnabled(ff->m_hWnd));
  ff->SetFocus();
  ASSERT_EQ(GetFocus(), ff->m_hWnd);
  tv_->FastForward();
  Advance(1000);
  for (int i = 0; i < 30 && tv_->GetPlayState() == tv::kStateFastForward; ++i) Advance(1000);
  LagTick();
  StatusTick();
  ASSERT_FALSE(IsWindowEnabled(ff->m_hWnd));
  EXPECT_EQ(GetFocus(), tv_->GetControl(CVideoViewTV::kPlayCommand)->m_hWnd);
}

// Beside the 4:3 picture, inside the frame, the video area is black, not the pane's background.
TEST_F(TvPaneTest, TheVideoAreaIsBlackBesideThePicture) {
  StartLive();
  CRect picture;
  tv_->GetClientRect(&picture);
  const int width = picture.Width(), height = picture.Height();
  tv_->GetVideoRect(&picture, 1);
  ASSERT_GT(picture.left, 40);
  tv_->Invalidate();
  Pump();
  const gfx::Canvas shot = Capture();
  POINT origin{0, 0};
  ClientToScreen(tv_->m_hWnd, &origin);
  const int y = origin.y + (picture.top + picture.bottom) / 2;
  for (int x : {20, int(picture.left) - 20, int(picture.right) + 20, width - 75}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(shot.at(origin.x + x, y) & 0xFFFFFF, 0u);
  }
  // The pane's own background still shows between the area and the button row.
  EXPECT_EQ(shot.at(origin.x + 20, origin.y + height - 49) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(TvPaneTest, ChannelChangesAnswerAndARefusedOneDoesNot) {
  StartLive();
  CAvDeck* engine = tv_->GetEngine();
  const chtable::ChannelTableEntry second = services_.channels.Entries()[1];
  EXPECT_EQ(tv_->SelectChannel(ChannelCode(second.number)), 1);
  Advance(200);  // the engine's +204, then the channel display at once (a 0 ms timer)
  EXPECT_EQ(int(engine->TV_GetChannel()), second.key);
  EXPECT_EQ(tv_->ShownChannel(), ChannelCode(second.number));
  EXPECT_EQ(tv_->LastTunerChannel(), second.number);
  EXPECT_EQ(tv_->TimerOf(CVideoViewTV::kChannelTimer), 0u);

  // Up and down walk the table and wrap.
  tv_->SkipDown();  // channel up: the next entry
  Advance(200);
  EXPECT_EQ(tv_->ShownChannel(), ChannelCode(services_.channels.Entries()[2].number));
  for (int i = 0; i < 3; ++i) {
    tv_->SkipUp();  // channel down, the third past the head: the tail
    Advance(200);
  }
  EXPECT_EQ(tv_->ShownChannel(), ChannelCode(services_.channels.Entries().back().number));

  // A number no entry has tunes nothing and says so; the engine stays where it was.
  const DWORD before = engine->TV_GetChannel();
  EXPECT_EQ(tv_->SelectChannel(999), 0);
  EXPECT_EQ(tv_->SelectNumber(999), 0);
  Advance(200);
  EXPECT_EQ(engine->TV_GetChannel(), before);
  chtable::CChannelTable none;
  std::swap(none, services_.channels);
  EXPECT_EQ(tv_->SelectChannel(ChannelCode(second.number)), 0);
  std::swap(none, services_.channels);

  // While recording a change is refused with the message.
  tv_->SetRecording(1);
  EXPECT_EQ(tv_->SelectChannel(ChannelCode(second.number)), 0);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_NE(services_.messages[0].find("録画中です"), std::string::npos);
  tv_->SetRecording(0);

  // The composite input is its own code.
  EXPECT_EQ(tv_->SelectChannel(0x40001), 1);
  Advance(200);
  EXPECT_EQ(tv_->ShownChannel(), ChannelCode(0x40001));
}

TEST_F(TvPaneTest, SessionLockStopsLiveTvAndUnlockInTheConsoleBringsItBack) {
  StartLive();
  CAvDeck* engine = tv_->GetEngine();
  tv_->OnSessionChange(7);
  EXPECT_FALSE(engine->TV_IsWatchingTV());
  services_.console = false;  // unlocked in another session: nothing
  tv_->OnSessionChange(8);
  EXPECT_FALSE(engine->TV_IsWatchingTV());
  services_.console = true;
  tv_->OnSessionChange(8);
  Advance(1000);
  EXPECT_TRUE(engine->TV_IsWatchingTV());
  tv_->UpdateButtons(0);
  EXPECT_EQ(tv_->GetPlayState(), tv::kStatePlaying);
}

TEST_F(TvPaneTest, FinalizesBeforeItsWindowGoesAndOnlyOnce) {
  tv_ = MakeTvPane();
  ASSERT_NE(tv_, nullptr);
  HWND pane = tv_->m_hWnd;
  bool paneWhole = false;
  services_.finalizeMedium = true;
  services_.onFinalize = [&] { paneWhole = IsWindow(pane) && IsWindowVisible(pane); };
  tv_->Shutdown();
  EXPECT_EQ(services_.finalizes, 1);
  EXPECT_TRUE(paneWhole);
  services_.finalizeMedium = true;  // as if asked again: the destruction does not finalize a second time
  DestroyWindow(pane);
  Pump();
  EXPECT_EQ(services_.finalizes, 1);

  // An owner that did not end the pane first still gets the fallback.
  tv_ = MakeTvPane();
  ASSERT_NE(tv_, nullptr);
  services_.finalizeMedium = true;
  DestroyWindow(tv_->m_hWnd);
  Pump();
  EXPECT_EQ(services_.finalizes, 2);

  // The close sequence has offered the finalize already: the end leaves the medium alone,
  // and so does the destruction after it.
  tv_ = MakeTvPane();
  ASSERT_NE(tv_, nullptr);
  services_.finalizeMedium = true;
  tv_->Shutdown(false);
  DestroyWindow(tv_->m_hWnd);
  Pump();
  EXPECT_EQ(services_.finalizes, 2);
}

TEST_F(TvPaneTest, FullScreenRestoresOnlyADisplayModeItSwitched) {
  auto setScreen = [](DWORD w, DWORD h) {
    DEVMODE m{};
    m.dmPelsWidth = w, m.dmPelsHeight = h, m.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsEx(nullptr, &m, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
  };
  auto screen = [] { return std::pair(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); };
  tv_ = MakeTvPane();
  ASSERT_NE(tv_, nullptr);
  container_.panelFit = 1;
  container_.dspSqueeze = TRUE;
  ASSERT_TRUE(setScreen(1280, 1024));
  // Switched on entry, restored on leaving even when a tuner records meanwhile.
  tv_->ToggleFullScreen();
  EXPECT_EQ(screen(), std::pair(1024, 768));
  EXPECT_TRUE(tv_->IsResolutionSwitched());
  container_.recording[1] = 1;
  tv_->ToggleFullScreen();
  EXPECT_EQ(screen(), std::pair(1280, 1024));
  // Not switched on entry while recording; leaving afterwards keeps the display as it is
  // (no stale mode of an earlier switch).
  ASSERT_TRUE(setScreen(800, 600));
  tv_->ToggleFullScreen();
  EXPECT_EQ(screen(), std::pair(800, 600));
  container_.recording[1] = 0;
  tv_->ToggleFullScreen();
  EXPECT_EQ(screen(), std::pair(800, 600));
  EXPECT_FALSE(tv_->IsResolutionSwitched());
  setScreen(1024, 768);
}

}  // namespace
