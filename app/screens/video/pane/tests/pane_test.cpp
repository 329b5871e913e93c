// The pane base on the headless screen: full screen and back, the cursor watch, mute and
// volume, library requests, the TV buttons by pane kind.
#include <gtest/gtest.h>

#include "app/common/kit/popups/slider_popup_dlg.h"
#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/video_back.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_keys.h"
#include "platform/ui/screen.h"

namespace {

using video::testing::PaneTest;

// The rectangle is in screen coordinates, so a window can be compared with itself as a child of
// the pane and as a popup on the desktop. If the call fails, the zeroed rectangle comes back.
RECT WindowRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

bool Topmost(HWND h) { return (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The highest visible top-level window.
HWND TopVisible() {
  // GetTopWindow(nullptr) starts at the top of the desktop's stacking order and GW_HWNDNEXT steps
  // down, so the first visible window found is the highest one. Hidden top-level windows are
  // passed over.
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h)) return h;
  return nullptr;
}

// The switch runs twice because the second round starts from what the first one left behind. A
// style bit, parent or position that was not put back would show up there at the latest.
TEST_F(PaneTest, FullScreenRoundTripRestoresParentageStackingAndGeometry) {
  CVideoViewBase* pane = MakePane({10, 20, 610, 440});
  ASSERT_NE(pane, nullptr);
  // Both handles are taken once and used through all the rounds, so the pane has to move these
  // same windows between parents. Destroying and recreating them would fail the checks below.
  HWND surface = pane->GetSurface()->m_hWnd, back = pane->GetBackPane()->m_hWnd;
  // Keeps the screen position before the first switch, which each return to the pane must match
  // exactly. The height of 304 gives 304 / 3 = 101 in whole numbers, and 101 * 4 = 404 is the
  // width.
  const RECT inPane = WindowRect(surface);
  EXPECT_EQ(inPane, (RECT{101, 99, 505, 403}));  // inside the frame and buttons, 4:3
  EXPECT_EQ(GetParent(surface), pane->m_hWnd);
  EXPECT_FALSE(IsWindowVisible(back));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pane->ToggleFullScreen();
    Pump();
    EXPECT_TRUE(pane->IsFullScreen());
    EXPECT_TRUE(pane->GetBackPane()->IsFullScreen());
    // Both are topmost popups on the desktop, the surface above the back pane above the frame.
    EXPECT_EQ(GetParent(surface), nullptr);
    // GetParent returns the owner of a popup as well as the parent of a child, so null means the
    // window has neither.
    EXPECT_EQ(GetParent(back), nullptr);
    // SetParent does not change WS_CHILD and WS_POPUP by itself, so the pane has to switch both
    // bits when it moves the window. The two checks catch a window that carries the wrong one.
    EXPECT_TRUE(GetWindowLong(surface, GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(GetWindowLong(surface, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(Topmost(surface) && Topmost(back));
    EXPECT_EQ(TopVisible(), surface);
    // The next window down must be the back pane itself, so nothing may come between the picture
    // and its background.
    EXPECT_EQ(GetWindow(surface, GW_HWNDNEXT), back);
    // A 1024 x 768 screen is exactly 4:3, so the picture fills it and covers the back pane
    // completely. The 1280 x 800 case further down is the one that leaves bars.
    EXPECT_EQ(WindowRect(surface), (RECT{0, 0, 1024, 768}));
    EXPECT_EQ(WindowRect(back), (RECT{0, 0, 1024, 768}));
    EXPECT_TRUE(IsWindowVisible(surface) && IsWindowVisible(back));
    EXPECT_EQ(GetActiveWindow(), surface);
    // Looks past the window functions at the state file of the headless screen, which must follow
    // both the way in and the way out.
    EXPECT_NE(plat::testing::ReadFile(path("run/lcd/state")).find("fullscreen=1"), std::string::npos);

    pane->ToggleFullScreen();
    Pump();
    EXPECT_FALSE(pane->IsFullScreen());
    EXPECT_EQ(GetParent(surface), pane->m_hWnd);
    EXPECT_EQ(GetParent(back), pane->m_hWnd);
    EXPECT_TRUE(GetWindowLong(surface, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(Topmost(surface) || Topmost(back));
    // A popup left behind on the desktop above the frame would be found here first.
    EXPECT_EQ(TopVisible(), frame_);
    EXPECT_EQ(WindowRect(surface), inPane);
    EXPECT_TRUE(IsWindowVisible(surface));
    EXPECT_FALSE(IsWindowVisible(back));
    // GW_CHILD gives the child at the top of the stacking order. The back pane must not return to
    // that place, where it would lie over its siblings, the surface among them.
    EXPECT_EQ(GetWindow(pane->m_hWnd, GW_CHILD) != back, true);
    EXPECT_NE(plat::testing::ReadFile(path("run/lcd/state")).find("fullscreen=0"), std::string::npos);
  }
  EXPECT_FALSE(container_.dual);  // every toggle turns the dual view off
}

TEST_F(PaneTest, FullScreenWaitsForAStagedModeChangeAndKeepsAHiddenVideoHidden) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  // While a step is pending the toggle is dropped, not remembered: once the step is 0 again, a
  // single further call enters full screen. A remembered request would have made that call leave
  // it again.
  container_.pendingStep = 2;
  pane->ToggleFullScreen();
  EXPECT_FALSE(pane->IsFullScreen());
  container_.pendingStep = 0;
  container_.videoHidden = TRUE;
  pane->ToggleFullScreen();
  EXPECT_TRUE(pane->IsFullScreen());
  EXPECT_FALSE(container_.videoHidden);  // full screen always shows the video
  // The flag is set while in full screen, so the way back has to read it again and leave the
  // surface hidden. In the round trip above the flag is clear and the surface returns visible.
  container_.videoHidden = TRUE;
  pane->ToggleFullScreen();
  EXPECT_FALSE(IsWindowVisible(pane->GetSurface()->m_hWnd));
}

// In full screen the two windows are no longer children of the pane and have no owner, so Windows
// does not destroy them along with it. The pane has to do that itself, or they would stay on the
// desktop.
TEST_F(PaneTest, APaneDestroyedInFullScreenTakesItsPopupsAlong) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  HWND surface = pane->GetSurface()->m_hWnd, back = pane->GetBackPane()->m_hWnd;
  pane->ToggleFullScreen();
  // Makes sure the surface has really left the pane. As a child it would go with the pane anyway,
  // and the checks after the destruction would prove nothing.
  ASSERT_EQ(GetParent(surface), nullptr);
  DestroyWindow(pane->m_hWnd);
  Pump();
  EXPECT_FALSE(IsWindow(surface));
  EXPECT_FALSE(IsWindow(back));
}

TEST_F(PaneTest, CursorHidesAfterFourStillTicksInFullScreenOnly) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  // With the real timer running, a slow run could add ticks between the counted ones.
  KillTimer(pane->m_hWnd, CVideoViewBase::kCursorTimer);  // ticks by hand below
  HWND restore = pane->GetSurface()->RestoreButton();
  // SendMessage returns after the handler has run, so the effect of each tick can be checked at
  // once without pumping.
  auto tick = [&] { SendMessage(pane->m_hWnd, WM_TIMER, CVideoViewBase::kCursorTimer, 0); };
  auto cursorVisible = [] {
    bool visible = false;
    plat::ui::ScreenCursor(nullptr, &visible);
    return visible;
  };
  plat::ui::InjectMouseMove({300, 300});
  Pump();
  // Six ticks are more than the four that hide the cursor. They must not count towards full screen
  // either, since the loop below still needs a full four.
  for (int i = 0; i < 6; ++i) tick();  // outside full screen nothing hides
  EXPECT_TRUE(cursorVisible());
  EXPECT_FALSE(IsWindowVisible(restore));

  pane->ToggleFullScreen();
  // Ticks 1 to 3 leave the cursor and the restore button visible, and the fourth hides both
  // together.
  for (int i = 1; i <= 4; ++i) {  // still ticks in full screen
    tick();
    EXPECT_EQ(cursorVisible(), i < 4) << i;
    EXPECT_EQ(IsWindowVisible(restore) != 0, i < 4) << i;
  }
  tick();
  EXPECT_FALSE(cursorVisible());  // hidden once, not counted down further
  plat::ui::InjectMouseMove({310, 305});
  Pump();
  tick();
  EXPECT_TRUE(cursorVisible());
  EXPECT_TRUE(IsWindowVisible(restore));
  // ShowCursor returns the new count, so 1 means that it stood at 0. Had the extra tick above
  // hidden the cursor a second time, one show would have left the count at -1 and this call would
  // return 0.
  EXPECT_EQ(ShowCursor(TRUE), 1);  // the show count is back where it started
  // Takes back the increment made by the check. Otherwise the next hide would only bring the count
  // from 1 to 0, and the cursor stays visible at 0.
  ShowCursor(FALSE);

  // The mouse move started the count afresh, so again it takes four still ticks to hide the
  // cursor.
  for (int i = 0; i < 4; ++i) tick();
  EXPECT_FALSE(cursorVisible());
  // Full screen is left while the cursor is hidden. The next tick must bring the cursor back, but
  // not the restore button, which belongs to full screen.
  pane->ToggleFullScreen();
  tick();
  EXPECT_TRUE(cursorVisible());
  EXPECT_FALSE(IsWindowVisible(restore));
}

TEST_F(PaneTest, MuteTogglesTheEngineAndIsKeptAndStored) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  CAvDeck* engine = pane->GetEngine();
  // Goes through the command message, as a click on the button does. One toggle must reach the
  // pane, the engine, the container's value for the main view (key 1 in the fake) and the stored
  // setting.
  SendMessage(pane->m_hWnd, WM_COMMAND, CVideoViewBase::kMuteCommand, 0);
  EXPECT_EQ(pane->IsMuted(), 1);
  EXPECT_EQ(engine->Audio_IsMuted(1), 1);
  EXPECT_EQ(container_.muteValues[1], 1);
  EXPECT_EQ(container_.storedMutes, std::vector<int>{1});
  EXPECT_TRUE(pane->IsButtonSecondSet(CVideoViewBase::kMuteCommand));
  // The result is 1 although this call turns the mute off, so it is not the new mute state. The
  // engine and the stored values below show that state.
  EXPECT_EQ(pane->ToggleMute(), 1);
  EXPECT_EQ(engine->Audio_IsMuted(1), 0);
  EXPECT_EQ(container_.storedMutes, (std::vector<int>{1, 0}));
}

TEST_F(PaneTest, VolumeIsClampedAndShownAsTwoDigits) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->VolumeText().empty());  // read from the engine at creation
  // 0x10000 is one above the highest volume, so it is cut to 0xFFFF. That would be 100 percent,
  // but the text has two digits and stops at 99.
  pane->SetVolume(0x10000);
  EXPECT_EQ(pane->GetVolume(), 0xFFFF);
  EXPECT_EQ(pane->VolumeText(), "99");
  // A negative volume becomes 0, shown with a leading zero.
  pane->SetVolume(-3);
  EXPECT_EQ(pane->VolumeText(), "00");
  // 32768 * 100 / 65535 is just over 50 and is rounded down to 50. Reading the engine afterwards
  // shows that the value went further than the text.
  pane->SetVolume(0x8000);
  EXPECT_EQ(pane->VolumeText(), "50");
  int v = 0;
  pane->GetEngine()->Audio_GetVolume(1, &v);
  EXPECT_EQ(v, 0x8000);
  // All three calls give back their first argument, whatever speed comes with it.
  EXPECT_EQ(pane->SetPlaySpeedValue(0, 9.0), 0);
  EXPECT_EQ(pane->SetPlaySpeedValue(4, 9.0), 4);
  EXPECT_EQ(pane->SetPlaySpeedValue(2, 1.5), 2);
}

TEST_F(PaneTest, VolumeButtonShowsThePopupWithTheLoudestAtTheTop) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  // Sets the volume at the engine, past the pane. The pane must pick it up by itself, as its own
  // volume and text below show.
  pane->GetEngine()->Audio_SetVolume(1, 0x4000);
  auto* popup = dynamic_cast<CSliderPopupDlg*>(pane->GetVolumePopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsWindowVisible());
  SendMessage(pane->m_hWnd, WM_COMMAND, CVideoViewBase::kVolumeCommand, 0);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(popup->Slider().GetRangeMax(), 0xFFFF);
  // The slider has its lowest position at the top, so the loudest volume is position 0 and the
  // value is turned round: 65535 - 16384 = 49151.
  EXPECT_EQ(popup->Slider().GetPos(), 0xFFFF - 0x4000);
  EXPECT_EQ(pane->GetVolume(), 0x4000);
  EXPECT_EQ(pane->VolumeText(), "25");
}

TEST_F(PaneTest, LibraryRequestsAreConsumedRefusedOrQueuedForTheLibraryScreen) {
  CVideoViewBase* pane = MakePane({0, 0, 600, 420}, kAvDeckKindTv, 0);
  ASSERT_NE(pane, nullptr);
  // Type 9 is consumed with result 1 and type 16 refused with 0. Neither may reach the queue.
  EXPECT_EQ(pane->OnLibraryRequest(9), 1);
  EXPECT_EQ(pane->OnLibraryRequest(16), 0);
  EXPECT_TRUE(container_.queued.empty());
  // A request for the library first asks for screen mode 4 with step 1, and the type is queued
  // once that is accepted.
  EXPECT_EQ(pane->OnLibraryRequest(2), 1);  // through the main view, which accepts
  EXPECT_EQ(container_.mainViewRequests, (std::vector<std::pair<int, int>>{{4, 1}}));
  EXPECT_EQ(container_.queued, std::vector<int>{2});
  // The result stays 1 when the main view refuses the mode, so 1 does not tell the caller that the
  // request was queued.
  container_.mainViewAccepts = FALSE;
  EXPECT_EQ(pane->OnLibraryRequest(3), 1);
  EXPECT_EQ(container_.queued, std::vector<int>{2});  // refused: nothing queued
  container_.mainView = FALSE;
  EXPECT_EQ(pane->OnLibraryRequest(11), 1);  // without a main view, the container asks
  EXPECT_EQ(container_.modeRequests, (std::vector<std::pair<int, int>>{{4, 1}}));
  // With a step pending no second mode change is asked for, which is why the container still has a
  // single mode request at the end.
  container_.pendingStep = 3;
  EXPECT_EQ(pane->OnLibraryRequest(12), 1);  // a change is under way: queued at once
  EXPECT_EQ(container_.queued, (std::vector<int>{2, 11, 12}));
  EXPECT_EQ(container_.modeRequests.size(), 1u);
}

TEST_F(PaneTest, TunerButtonsByPaneKindRecordingAndDualView) {
  CVideoViewBase* pane = MakePane({0, 0, 600, 420}, kAvDeckKindDvd, 3);
  ASSERT_NE(pane, nullptr);
  HWND tv1 = pane->GetButton(CVideoViewBase::kTv1Command)->m_hWnd;
  HWND tv2 = pane->GetButton(CVideoViewBase::kTv2Command)->m_hWnd;
  // Kinds 3 and 4 show the TV buttons here while a tuner records, and then disabled. Kind 1 shows
  // them for use as long as there is a tuner. The second button also needs a second tuner.
  const struct {
    int kind, tuners, rec1, rec2;
    BOOL dual;
    bool tv1Shown, tv2Shown, enabled;
  } cases[] = {
      {3, 2, 0, 0, FALSE, false, false, false},  // nothing records
      {3, 2, 1, 0, FALSE, true, true, false},    // a tuner records: shown, disabled
      {4, 1, 0, 1, FALSE, true, false, false},   // one tuner: TV1 only
      {3, 2, 1, 0, TRUE, false, false, false},   // the dual view hides them
      {1, 2, 0, 0, FALSE, true, true, true},     // a TV pane with two tuners
      {2, 1, 0, 0, FALSE, false, false, false},
      {1, 0, 1, 0, FALSE, false, false, false},  // no tuner at all
  };
  // One pane runs through all the rows, so each row also checks that what the row before it showed
  // or enabled is undone.
  for (const auto& c : cases) {
    container_.tuners = c.tuners, container_.recording[1] = c.rec1, container_.recording[2] = c.rec2;
    container_.dual = c.dual;
    pane->SetViewKind(c.kind);
    pane->UpdateButtons(0);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " tuners " << c.tuners << " rec " << c.rec1 << c.rec2
                                    << " dual " << c.dual);
    EXPECT_EQ(IsWindowVisible(tv1) != 0, c.tv1Shown);
    EXPECT_EQ(IsWindowVisible(tv2) != 0, c.tv2Shown);
    EXPECT_EQ(IsWindowEnabled(tv1) != 0, c.enabled);
    // The second image set of TV1 follows tuner 1 alone, even while the button is hidden. In the
    // third row only tuner 2 records, and TV1 keeps its first set.
    EXPECT_EQ(pane->IsButtonSecondSet(CVideoViewBase::kTv1Command), c.rec1 != 0);
  }
  // An inactive pane hides its full-screen button and disables the volume, but it can still be
  // muted.
  pane->SetActive(FALSE);
  pane->UpdateButtons(0);
  EXPECT_FALSE(IsWindowVisible(pane->GetButton(CVideoViewBase::kFullScreenCommand)->m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(pane->GetButton(CVideoViewBase::kVolumeCommand)->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(pane->GetButton(CVideoViewBase::kMuteCommand)->m_hWnd));
}

TEST_F(PaneTest, DisplaySwitchAndDisplayChangeInFullScreen) {
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  // Starts away from 1024 x 768, so that the switch has something to change.
  ASSERT_TRUE(plat::ui::ChangeScreenSize(1280, 800));
  EXPECT_EQ(pane->SetDisplayMode1024x768(), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  pane->ToggleFullScreen();
  // The screen changes while the popups cover it, so both have to be laid out again for the new
  // size.
  ASSERT_TRUE(plat::ui::ChangeScreenSize(1280, 800));
  EXPECT_EQ(pane->OnDisplayChange(1280, 800), 0);
  RECT r;
  GetWindowRect(pane->GetSurface()->m_hWnd, &r);
  // 800 / 3 is 266 in whole numbers, and 266 * 4 gives a width of 1064. The remaining 216 pixels
  // are split into 108 on each side, where the back pane shows.
  EXPECT_EQ(r, (RECT{108, 0, 1172, 800}));  // 4:3 in the middle
  GetWindowRect(pane->GetBackPane()->m_hWnd, &r);
  EXPECT_EQ(r, (RECT{0, 0, 1280, 800}));
  EXPECT_EQ(GetActiveWindow(), pane->GetSurface()->m_hWnd);
  pane->ToggleFullScreen();
  // Puts back the 1024 x 768 screen that the full-screen checks in this group count on.
  ASSERT_TRUE(plat::ui::ChangeScreenSize(1024, 768));
}

// A pane that notes the operations the key filter runs.
class NotingPane : public CVideoViewBase {
 public:
  // Arguments are written behind the name, as in "Stop0", so one comparison at the end covers the
  // operations, their arguments and their order.
  std::vector<std::string> ops;
  // The answer of the menu operations below: 0 says that no menu took the key.
  int menuAnswer = 0;
  void SkipUp() override { ops.push_back("SkipUp"); }
  void SkipDown() override { ops.push_back("SkipDown"); }
  void Play() override { ops.push_back("Play"); }
  void Pause() override { ops.push_back("Pause"); }
  void Stop(int flag) override { ops.push_back("Stop" + std::to_string(flag)); }
  void NextInput() override { ops.push_back("NextInput"); }
  void ToggleFullScreen() override { ops.push_back("ToggleFullScreen"); }
  int SelectNumber(int n) override {
    ops.push_back("SelectNumber" + std::to_string(n));
    return 0;
  }
  int MenuActivate() override {
    ops.push_back("MenuActivate");
    return menuAnswer;
  }
  int MenuLeft() override {
    ops.push_back("MenuLeft");
    return menuAnswer;
  }
  void SetPlayState(int s) { m_PlayState = s; }
};

TEST_F(PaneTest, KeyFilterRunsThePaneOperationsAndSaysWhatItConsumed) {
  // This pane is never given a window, so the filter must get by with the pane's operations and
  // the container.
  NotingPane pane;
  pane.SetContainer(&container_);
  auto key = [](UINT msg, UINT vk, LPARAM bits = 0) {
    MSG m{};
    m.message = msg, m.wParam = vk, m.lParam = bits;
    return m;
  };
  // These are the lParam bits of a key message: bit 29 is set while Alt is down, and bit 30 if the
  // key was already down, which marks an auto-repeat.
  constexpr LPARAM kAlt = LPARAM(1) << 29, kRepeat = LPARAM(1) << 30;
  EXPECT_FALSE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, VK_RETURN)));  // answered 0
  pane.menuAnswer = 1;
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, VK_RETURN)));
  pane.menuAnswer = 0;
  // The menu is asked first and answers 0, so the key moves the focus instead. The fake answers 1
  // to that, and the key counts as consumed.
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, VK_LEFT)));
  EXPECT_EQ(container_.arrowMoves, std::vector<int>{VK_LEFT});
  // On a repeat the menu is still asked, hence the second "MenuLeft" in the list, and the key is
  // still consumed.
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, VK_LEFT, kRepeat)));
  EXPECT_EQ(container_.arrowMoves.size(), 1u);  // no focus move on a repeat
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0x84)));
  EXPECT_FALSE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0x84, kRepeat)));
  // The operation runs, as "ToggleFullScreen" in the list shows, yet the answer is FALSE so that
  // the dialog's own key handling gets the message too.
  EXPECT_FALSE(video::HandleVideoKey(&pane, &container_, key(WM_SYSKEYDOWN, 0x84, kAlt)));  // then dialog keys
  EXPECT_FALSE(video::HandleVideoKey(&pane, &container_, key(WM_SYSKEYDOWN, 0x81, kAlt)));
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0xB2)));
  // With play state 2 the 0xB3 key runs Play while no mini player is open. With the mini player
  // open, the same key in the same state runs Pause.
  pane.SetPlayState(2);
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0xB3)));
  container_.miniOpen = TRUE;
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0xB3)));
  // Outside full screen an active Fen panel keeps the key from the pane: nothing is consumed and
  // nothing runs. That is why "NextInput" is in the list once, from the second try.
  container_.fenActive = TRUE;
  EXPECT_FALSE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0x86)));
  container_.fenActive = FALSE;
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYDOWN, 0x86)));
  // An arrow key moves the focus on release as well, without asking the menu: the list has no
  // entry for it.
  EXPECT_TRUE(video::HandleVideoKey(&pane, &container_, key(WM_KEYUP, VK_UP)));
  EXPECT_EQ(container_.arrowMoves, (std::vector<int>{VK_LEFT, VK_UP}));
  EXPECT_EQ(pane.ops, (std::vector<std::string>{"MenuActivate", "MenuActivate", "MenuLeft", "MenuLeft", "SkipDown",
                                                "ToggleFullScreen", "SelectNumber10", "Stop0", "Play", "Pause",
                                                "NextInput"}));
}

}  // namespace
