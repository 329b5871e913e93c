// The video view over its panes on the headless screen: the staged screen-mode change, one
// phase per idle period; the media library's requests; the commands mirrored to the frame.
#include "app/screens/video/view/video_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/tests/media_lib_stub.h"
#include "app/screens/library/home/mosaic/tests/home_fakes.h"
#include "app/screens/video/mini/mini_player_wnd.h"
#include "app/screens/video/pane/surface_menus.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "app/screens/video/view/mode_change.h"
#include "app/screens/video/view/tests/fake_video_hosts.h"
#include "app/screens/video/view/video_view_lib_services.h"
#include "platform/registry/registry.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace {

// A pane that writes down what the container asks of it: "<kind>:<phase>" for the phases,
// "<kind>:lib<type>" for a library request it takes.
class LogPane : public CVideoViewBase {
 public:
  explicit LogPane(std::vector<std::string>* log) : log_(log) {}
  void OnModeChange(int phase) override { log_->push_back(std::to_string(GetViewKind()) + ":" + std::to_string(phase)); }
  int OnLibraryRequest(int type) override {
    if (GetViewKind() != 4) return CVideoViewBase::OnLibraryRequest(type);
    log_->push_back("4:lib" + std::to_string(type));
    return 1;
  }

 protected:
  std::vector<std::string>* log_;
};

using TestHost = video::testing::FakeVideoHosts;

class VideoViewTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  }
  void TearDown() override {
    if (view_ && view_->m_hWnd) view_->DestroyWindow();
    delete view_;
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  // The video view of the small layout over LogPanes.
  void Make(CVideoView* view = nullptr, bool logPanes = true) {
    view_ = view ? view : new CVideoView;
    host_.view = view_;
    view_->SetHosts(host_.Hosts());
    if (logPanes) view_->SetPaneFactory([this](int, int) { return std::make_unique<LogPane>(&log_); });
    ASSERT_TRUE(view_->Create(WS_VISIBLE, RECT{23, 48, 549, 404}, CWnd::FromHandle(parent_), 0));
    Pump();
    log_.clear();
  }
  // The video view over panes of one class, a LogPane that does more.
  template <class Pane>
  void MakeOf() {
    if (view_) {
      view_->DestroyWindow();
      delete view_;
      view_ = nullptr;
    }
    auto* view = new CVideoView;
    view->SetPaneFactory([this](int, int) { return std::make_unique<Pane>(&log_); });
    Make(view, false);
  }
  // One idle period of the application.
  std::vector<std::string> Idle() {
    log_.clear();
    view_->RunIdleModeStep();
    Pump();
    return log_;
  }
  static bool Shown(CVideoViewBase* pane) { return pane && IsWindowVisible(pane->m_hWnd); }
  int CurrentKind() const { return view_->GetChildView(0) ? view_->GetChildView(0)->GetViewKind() : 0; }

  HWND parent_ = nullptr;
  TestHost host_;
  CVideoView* view_ = nullptr;
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(VideoViewTest, CreationMakesFourPanesWithTheMainTvCurrent) {
  Make();
  for (int kind = 1; kind <= 4; ++kind) ASSERT_NE(view_->GetChildView(kind), nullptr) << kind;
  // The stand-in's board is no NR board and has two tuners: the second pane made is the main one.
  EXPECT_EQ(view_->GetChildView(1)->GetEngineIndex(), 1);
  EXPECT_EQ(view_->GetChildView(2)->GetEngineIndex(), 0);
  EXPECT_EQ(view_->GetChildView(3)->GetEngineIndex(), 3);
  EXPECT_EQ(view_->GetChildView(4)->GetEngineIndex(), 2);
  EXPECT_EQ(view_->GetChildView(5), nullptr);
  EXPECT_EQ(CurrentKind(), 1);
  EXPECT_TRUE(view_->GetChildView(1)->IsActive());
  EXPECT_EQ(view_->GetViewByTuner(-1), view_->GetChildView(1));
  EXPECT_EQ(view_->GetViewByTuner(0), view_->GetChildView(2));
  EXPECT_EQ(view_->GetViewByTuner(1), view_->GetChildView(1));
  EXPECT_EQ(view_->CurrentSurface(), view_->GetChildView(1)->GetSurface());
  EXPECT_EQ(view_->GetTunerCount(), 2);  // the stand-in's second driver resets: two tuners
}

// Request, pending step, then one phase per idle period: which pane runs it, which pane is
// current and which panes are shown afterwards.
TEST_F(VideoViewTest, StagedChangeRunsOnePhasePerIdlePeriod) {
  Make();
  struct Period {
    Log phases;
    int stepAfter;
    int current;
    bool tvShown, dvdShown;
  };
  struct Change {
    int from, to;
    std::vector<Period> periods;
  } const changes[] = {
      {1, 2, {{{"1:1"}, 2, 1, true, false},
              {{"3:2"}, 3, 3, false, true},
              {{"3:3"}, 4, 3, false, true},
              {{"3:4", "3:0"}, 0, 3, false, true},
              {{}, 0, 3, false, true}}},
      {2, 1, {{{"3:1"}, 2, 3, false, true},
              {{"1:2"}, 3, 1, true, false},
              {{"1:3"}, 4, 1, true, false},
              {{"1:4", "1:0"}, 0, 1, true, false}}},
      // The Fen screen changes no pane.
      {1, 5, {{{"1:1"}, 2, 1, true, false}, {{"1:2"}, 3, 1, true, false}, {{"1:3"}, 4, 1, true, false},
              {{"1:4", "1:0"}, 0, 1, true, false}}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    host_.mode = c.from;
    ASSERT_TRUE(view_->RequestMode(c.to, 1));
    EXPECT_EQ(host_.step, 1);
    EXPECT_EQ(host_.mode, c.to) << "the frame lays itself out for the target at once";
    EXPECT_FALSE(view_->RequestMode(4, 1)) << "no second change while one is pending";
    EXPECT_EQ(host_.step, 1);
    for (const Period& p : c.periods) {
      EXPECT_EQ(Idle(), p.phases);
      EXPECT_EQ(host_.step, p.stepAfter);
      EXPECT_EQ(CurrentKind(), p.current);
      EXPECT_EQ(Shown(view_->GetChildView(1)), p.tvShown);
      EXPECT_EQ(Shown(view_->GetChildView(3)), p.dvdShown);
    }
  }
  EXPECT_FALSE(view_->RequestMode(5, 1)) << "the current mode again";
}

// A library that records who connected.
class FakeMediaLib : public catalogue::testing::MediaLibStub {
 public:
  std::vector<HWND> owners;
  int Connect(HWND owner, DWORD) override {
    owners.push_back(owner);
    return 1;
  }
  const char* GetPlayFileName() override { return ""; }
  const char* GetPlayTitle() override { return ""; }
  int SelectImage(int) override { return 0; }
};

TEST_F(VideoViewTest, LeavingTheLibraryScreenConnectsTheLibraryToThisWindowAgain) {
  Make();
  FakeMediaLib lib;
  catalogue::RegisterMediaLib(&lib);
  host_.mode = 1;
  ASSERT_TRUE(view_->RequestMode(4, 1));
  while (host_.step != 0) Idle();
  EXPECT_TRUE(lib.owners.empty()) << "entering the library changes no connection";
  ASSERT_TRUE(view_->RequestMode(1, 1));
  EXPECT_EQ(lib.owners, (std::vector<HWND>{view_->m_hWnd}));
  EXPECT_EQ(catalogue::MediaLibUseCount(), 1);
  while (host_.step != 0) Idle();
  host_.mode = 4;
  ASSERT_TRUE(view_->RequestMode(2, 1));  // again: still one user
  EXPECT_EQ(lib.owners.size(), 2u);
  EXPECT_EQ(catalogue::MediaLibUseCount(), 1);
  while (host_.step != 0) Idle();
  view_->DestroyWindow();
  delete view_;
  view_ = nullptr;
  EXPECT_EQ(catalogue::MediaLibUseCount(), 0) << "the view gives its connection back";
  catalogue::UnregisterMediaLib(&lib);
}

// The library screen's surface menu: one submenu per genre with its categories, grayed when
// the genre has none; nothing without the content frame.
TEST_F(VideoViewTest, TheLibraryMenuListsTheCategoriesOfEachGenre) {
  Make();
  video::SurfaceMenuState state;
  state.screenMode = 4;
  view_->FillLibraryMenu(&state);
  EXPECT_TRUE(video::SurfaceMenu(state).empty());
  host_.contentFrame = true;
  host_.categories[0] = {"Record", "ドラマ"};
  host_.categories[2] = {"旅行"};
  view_->FillLibraryMenu(&state);
  const std::vector<video::MenuItem> menu = video::SurfaceMenu(state);
  ASSERT_EQ(menu.size(), 6u);  // four genres, a separator, full screen
  EXPECT_EQ(menu[0].text, "録画");
  ASSERT_EQ(menu[0].submenu.size(), 2u);
  EXPECT_EQ(menu[0].submenu[1].text, "ドラマ");
  EXPECT_EQ(menu[0].submenu[1].id, 25001u);
  EXPECT_FALSE(menu[1].enabled);
  EXPECT_EQ(menu[2].submenu[0].id, 35000u);
  EXPECT_EQ(menu[5].id, 4213u);
}

TEST_F(VideoViewTest, RefusedChangeTellsWhyAndLeavesTheStepAlone) {
  Make();
  host_.slots[1] = 5;  // tuner 2's reservation records
  EXPECT_FALSE(view_->RequestMode(5, 1));
  EXPECT_EQ(host_.step, 0);
  EXPECT_EQ(host_.mode, 1);
  EXPECT_EQ(host_.messages, (std::vector<std::string>{video::kMsgRecordingText}));
}

// A request type a TV pane cannot take: consumed, handed to the library pane at once, or kept
// until the change to the library screen has attached the library pane.
TEST_F(VideoViewTest, LibraryRequestTypes) {
  struct Case {
    int type;
    bool delivered;  // to the library pane at once
    bool screenChange;
  } const cases[] = {{1, false, false},  {9, false, false}, {13, false, false}, {4, true, false},
                     {8, true, false},   {10, true, false}, {16, true, false},  {2, false, true},
                     {3, false, true},   {11, false, true}, {17, false, true}};
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    host_.mode = 1;
    log_.clear();
    view_->SendMessage(WM_VIDEO_LIBRARY_REQUEST, WPARAM(c.type), 0);
    const Log now = c.delivered ? Log{"4:lib" + std::to_string(c.type)} : Log{};
    EXPECT_EQ(log_, now);
    EXPECT_EQ(host_.step, c.screenChange ? 1 : 0);
    if (!c.screenChange) continue;
    EXPECT_EQ(view_->QueuedLibraryRequest(), c.type);
    EXPECT_EQ(Idle(), (Log{"1:1"}));
    EXPECT_EQ(Idle(), (Log{"4:2"}));
    EXPECT_EQ(Idle(), (Log{"4:3"}));
    // Delivered after the attach of the change it caused, not before.
    EXPECT_EQ(Idle(), (Log{"4:4", "4:0", "4:lib" + std::to_string(c.type)}));
    EXPECT_EQ(view_->QueuedLibraryRequest(), 0);
    EXPECT_EQ(CurrentKind(), 4);
    // Back to TV for the next case.
    ASSERT_TRUE(view_->RequestMode(1, 1));
    while (host_.step) Idle();
  }
}

// Every command that reaches the video view goes to the main frame too, and runs once even
// when the video view is the frame's active view (the frame routes its commands there first).
TEST_F(VideoViewTest, CommandRunsOnceAndReachesTheFrame) {
  struct CountingView : CVideoView {
    int runs = 0;
    CountingView() { MapCommand(4999, [this] { ++runs; }); }
  };
  struct Frame : CFrameWnd {
    int seen = 0;
    Frame() { MapCommand(4999, [this] { ++seen; }); }
  } frame;
  ASSERT_TRUE(frame.LoadFrame(0, WS_POPUP, nullptr, nullptr, CRect(0, 0, 1024, 768)));
  host_.frame = frame.m_hWnd;
  auto* view = new CountingView;
  Make(view);
  frame.SetActiveView(view);
  view->SendMessage(WM_COMMAND, 4999, 0);
  Pump();
  EXPECT_EQ(view->runs, 1);
  EXPECT_EQ(frame.seen, 1);
  frame.SetActiveView(nullptr);
  view->SendMessage(WM_COMMAND, 4999, 0);
  Pump();
  EXPECT_EQ(view->runs, 2);
  EXPECT_EQ(frame.seen, 2);
  frame.DestroyWindow();
}

// The engine's file-state notice (50006) reaches the library pane from whichever pane it was
// sent to, once, and a library pane that is still the pane base lets it go.
TEST_F(VideoViewTest, TheFileStateNoticeReachesTheLibraryPaneOnce) {
  struct FilePane : LogPane {
    using LogPane::LogPane;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
      if (msg != CVideoViewBase::kLibraryMessageLast || GetViewKind() != 4) return LogPane::WindowProc(msg, wp, lp);
      log_->push_back("file " + std::to_string(wp) + "," + std::to_string(lp));
      return 0;
    }
  };
  for (bool libraryClass : {false, true}) {
    SCOPED_TRACE(libraryClass ? "a library pane of its own" : "the pane base as library pane");
    if (libraryClass) MakeOf<FilePane>();
    else MakeOf<LogPane>();
    for (int kind = 1; kind <= 4; ++kind) {
      SCOPED_TRACE(kind);
      log_.clear();
      view_->GetChildView(kind)->SendMessage(CVideoViewBase::kLibraryMessageLast, 3, 7);
      EXPECT_EQ(log_, libraryClass ? Log{"file 3,7"} : Log{});
    }
  }
}

// The volume popup's slider sets the current pane's volume (top the loudest).
TEST_F(VideoViewTest, TheVolumePopupSetsTheVolume) {
  Make();
  CVideoViewBase* pane = view_->GetChildView(0);
  CAvDeck* engine = pane->GetEngine();
  ASSERT_TRUE(engine->Audio_IsExecute());
  const int maximum = engine->Audio_GetMaxVolume(1);
  ASSERT_GT(maximum, 0);
  pane->SendMessage(WM_COMMAND, CVideoViewBase::kVolumeCommand, 0);
  Pump();
  CWnd* popup = pane->GetVolumePopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsWindowVisible());
  ::SetFocus(::GetDlgItem(popup->m_hWnd, CVideoViewBase::kVolumeTrackbar));
  struct Step {
    UINT key;
    int volume;
  } const steps[] = {{VK_END, 0}, {VK_HOME, maximum}, {VK_NEXT, maximum - maximum / 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    Key(s.key);
    Pump();
    int volume = -1;
    engine->Audio_GetVolume(1, &volume);
    EXPECT_EQ(volume, s.volume);
    EXPECT_EQ(pane->GetVolume(), s.volume);
  }
}

// Enter on a pane's button is offered to the current pane first (a DVD menu takes it); the
// button's command follows only when the pane did not use it.
TEST_F(VideoViewTest, EnterOnAPaneButtonIsOfferedToTheCurrentPaneFirst) {
  struct MenuPane : LogPane {
    using LogPane::LogPane;
    bool menuShown = false;
    int MenuActivate() override {
      log_->push_back("enter");
      return menuShown ? 1 : 0;
    }
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
      if (LOWORD(wp) == kMiniPlayerCommand) log_->push_back("command");
      return LogPane::OnCommand(wp, lp);
    }
  };
  MakeOf<MenuPane>();
  auto* pane = dynamic_cast<MenuPane*>(view_->GetChildView(0));
  ASSERT_NE(pane, nullptr);
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "a menu takes Enter" : "no menu");
    pane->menuShown = menu;
    pane->GetButton(CVideoViewBase::kMiniPlayerCommand)->SetFocus();
    log_.clear();
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(log_, menu ? Log{"enter"} : (Log{"enter", "command"}));
  }
}

// The facade's recording, DVD media, driver-reset and device-change operations reach the pane
// the selector names, or every pane of a fan-out, and answer 0 for a missing pane.
TEST_F(VideoViewTest, FacadeOperationsReachThePanesTheirSelectorsName) {
  struct CallPane : LogPane {
    using LogPane::LogPane;
    std::string Kind() const { return std::to_string(GetViewKind()) + ":"; }
    int StartRecording(const std::string& name, const std::string&, const SYSTEMTIME&, const SYSTEMTIME&, ChannelCode,
                       int, int quality, const std::string&, int, int, int, int) override {
      log_->push_back(Kind() + "rec " + name + " q" + std::to_string(quality));
      return 1;
    }
    int StartDvdRecording(const std::string& name, const std::string&, const SYSTEMTIME&, ChannelCode, int, int quality,
                          int) override {
      log_->push_back(Kind() + "dvd " + name + " q" + std::to_string(quality));
      return 1;
    }
    int IsRecordingToProgrammeEnd() override { return GetViewKind() == 2 ? 1 : 0; }
    int NeedsRecordingSdk() override { return GetViewKind() == 1 ? 1 : 0; }
    void ScheduleDriverReset(int ms) override { log_->push_back(Kind() + "reset " + std::to_string(ms)); }
    LRESULT OnDeviceChange(WPARAM event, LPARAM) override {
      log_->push_back(Kind() + "device " + std::to_string(event));
      return 10 + GetViewKind();
    }
  };
  MakeOf<CallPane>();
  const SYSTEMTIME t{};
  log_.clear();
  EXPECT_EQ(view_->StartRecording("a", "", t, t, 1, 0, 2, "", 0, 0, 0, 1, 2), 1);
  EXPECT_EQ(view_->StartDvdRecording("b", "", t, 1, 0, 8, 1, 1), 1);
  EXPECT_EQ(view_->StartRecording("c", "", t, t, 1, 0, 0, "", 0, 0, 0, 1, 0), 1);  // the current pane
  view_->ScheduleDriverReset(3000);
  EXPECT_EQ(view_->OnDeviceChange(7, 0), 14) << "the library pane's answer";
  EXPECT_EQ(log_, (Log{"2:rec a q2", "1:dvd b q8", "1:rec c q0", "1:reset 3000", "2:reset 3000", "1:device 7",
                       "2:device 7", "3:device 7", "4:device 7"}));
  EXPECT_EQ(view_->IsRecordingToProgrammeEnd(2), 1);
  EXPECT_EQ(view_->IsRecordingToProgrammeEnd(0), 0);
  EXPECT_EQ(view_->NeedsRecordingSdk(), 1);
  view_->SetDvdMediaType(1, 2);
  EXPECT_EQ(view_->GetDvdMediaType(2), 1);
  EXPECT_EQ(view_->GetDvdMediaType(), 0);
  view_->SetDvdMediaType(1, 0);
  EXPECT_EQ(view_->GetDvdMediaType(1), 1);

  // Without TV the tuner selectors name no pane.
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_TvSupport", 0), 0);
  MakeOf<CallPane>();
  log_.clear();
  EXPECT_EQ(view_->StartRecording("a", "", t, t, 1, 0, 2, "", 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(view_->StartDvdRecording("b", "", t, 1, 0, 8, 1, 2), 0);
  EXPECT_EQ(view_->IsRecordingToProgrammeEnd(1), 0);
  view_->SetDvdMediaType(1, 1);
  EXPECT_EQ(view_->GetDvdMediaType(1), 0);
  view_->ScheduleDriverReset(10000);
  EXPECT_EQ(log_, Log{});
}

}  // namespace

namespace {

// Without TV there are no TV panes: every question about one answers as the facade says for a
// missing pane, and a change to a TV screen ends at once.
TEST_F(VideoViewTest, WithoutTvTheTvQuestionsAnswerForAMissingPane) {
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_TvSupport", 0), 0);
  Make();
  EXPECT_EQ(view_->GetChildView(1), nullptr);
  EXPECT_EQ(view_->GetChildView(2), nullptr);
  EXPECT_EQ(view_->GetViewByTuner(-1), nullptr);
  EXPECT_EQ(CurrentKind(), 3);
  struct Answer {
    const char* what;
    long long got, want;
  } const answers[] = {
      {"tuner count", view_->GetTunerCount(), 0},
      {"recording on tuner 1", view_->IsRecording(1), 0},
      {"play state of tuner 2", view_->GetPlayState(2), 0},
      {"channel of tuner 1", view_->GetChannel(1), 0},
      {"audio chip of the shown TV pane", view_->HasAudioChip(0), 1},
      {"audio chip of kind 3", view_->HasAudioChip(3), 1},
      {"encoder chip", view_->GetEncoderChipType(), 0},
      {"TV out", view_->IsTvOutAvailable(), 0},
      {"PCI board", view_->IsPciBoard(), 1},
      {"reserved recording", view_->IsReservedRecordingOn(), 0},
      {"DVD engine (the stand-in has one)", view_->LacksDvdEngine(), 0},
      {"rating code (level 8 of the stand-in)", view_->GetDvdRatingCode(), 5},
  };
  for (const Answer& a : answers) EXPECT_EQ(a.got, a.want) << a.what;
  WORD composite = 7, svideo = 7;
  view_->GetVideoInputCount(&composite, &svideo, 1);
  EXPECT_EQ(composite, 7);
  host_.mode = 2;
  ASSERT_TRUE(view_->RequestMode(1, 1));
  EXPECT_EQ(Idle(), Log{});
  EXPECT_EQ(host_.step, 0);
}

}  // namespace

namespace {

// In full screen the video is never hidden: the surface stays up and the hidden flag clear.
TEST_F(VideoViewTest, ShowVideoFalseDoesNotHideTheVideoInFullScreen) {
  Make();
  HWND surface = view_->CurrentSurface()->m_hWnd;
  view_->SetFullScreen(TRUE);
  Pump();
  ASSERT_TRUE(view_->GetChildView(0)->IsFullScreen());
  view_->ShowVideo(FALSE);
  Pump();
  EXPECT_TRUE(IsWindowVisible(surface));
  EXPECT_FALSE(view_->IsVideoHidden());
  view_->SetFullScreen(FALSE);
  Pump();
  ASSERT_FALSE(view_->GetChildView(0)->IsFullScreen());
  view_->ShowVideo(FALSE);
  EXPECT_FALSE(IsWindowVisible(surface));
  EXPECT_TRUE(view_->IsVideoHidden());
  view_->ShowVideo(TRUE);
  EXPECT_TRUE(IsWindowVisible(surface));
}

// Without a factory the view makes its own panes: TV panes for both tuners, which a change to
// the TV screen puts in use and starts, and which the view ends before their windows go.
TEST_F(VideoViewTest, TheViewsOwnTvPanesStartInAChangeToTvAndEndBeforeTheWindowsGo) {
  Make(nullptr, false);
  auto* main = dynamic_cast<CVideoViewTV*>(view_->GetChildView(1));
  auto* second = dynamic_cast<CVideoViewTV*>(view_->GetChildView(2));
  ASSERT_NE(main, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(dynamic_cast<CVideoViewTV*>(view_->GetChildView(3)), nullptr);
  host_.mode = 5;
  ASSERT_TRUE(view_->RequestMode(1, 1));
  for (int i = 0; i < 8 && view_->RunIdleModeStep(); ++i) Pump();
  EXPECT_TRUE(main->IsInUse());
  EXPECT_FALSE(second->IsInUse());
  EXPECT_TRUE(main->GetEngine()->TV_IsWatchingTV());
  EXPECT_NE(main->TimerOf(CVideoViewTV::kStatusTimer), 0u);
  // No channel table here: a number tunes nothing and says so.
  EXPECT_EQ(view_->SelectChannel(1, 1), 0);
  view_->ShutdownTvPanes();
  EXPECT_FALSE(main->GetEngine()->TV_IsWatchingTV());
}

// The display shows nothing of the panes before the first mode change (made, nothing playing):
// at a start it would go from idle to TV and back to idle before the change shows the picture.
TEST_F(VideoViewTest, TheDisplayKeepsIdleUntilTheFirstModeChange) {
  const auto shows = [this] {
    const std::string state = plat::testing::ReadFile(path("run/lcd/state"));  // "" when missing
    return state.substr(0, state.find('\n'));
  };
  Make(nullptr, false);
  EXPECT_EQ(shows(), "") << "creation writes nothing to the display";
  host_.mode = 5;
  ASSERT_TRUE(view_->RequestMode(1, 1));
  for (int i = 0; i < 8 && view_->RunIdleModeStep(); ++i) Pump();
  EXPECT_EQ(shows(), "show=tv");
  view_->ShutdownTvPanes();
}

// Leaving for the home screen takes the dual view's partner out of use first, as opening the
// mini player does; the shown pane stays in use.
TEST_F(VideoViewTest, LeavingForTheHomeScreenTakesTheDualViewsPartnerOutOfUse) {
  Make(nullptr, false);
  auto* main = dynamic_cast<CVideoViewTV*>(view_->GetChildView(1));
  auto* second = dynamic_cast<CVideoViewTV*>(view_->GetChildView(2));
  ASSERT_NE(main, nullptr);
  ASSERT_NE(second, nullptr);
  host_.mode = 5;
  ASSERT_TRUE(view_->RequestMode(1, 1));
  for (int i = 0; i < 8 && view_->RunIdleModeStep(); ++i) Pump();
  view_->SetDualView(TRUE);
  ASSERT_TRUE(second->IsInUse());
  ASSERT_TRUE(view_->RequestMode(5, 1));
  view_->RunIdleModeStep();  // phase 1, leave
  EXPECT_FALSE(second->IsInUse());
  EXPECT_TRUE(main->IsInUse());
  for (int i = 0; i < 8 && view_->RunIdleModeStep(); ++i) Pump();
  view_->ShutdownTvPanes();
}

}  // namespace

namespace {

// The TV panes fit the picture to the display aspect code the program holds now, not to the
// one it had when they were made.
TEST_F(VideoViewTest, TheTvPicturesFollowTheProgramsDisplayAspectCode) {
  Make(nullptr, false);
  CVideoViewBase* tv = view_->GetChildView(1);
  ASSERT_NE(dynamic_cast<CVideoViewTV*>(tv), nullptr);
  const RECT pane{0, 0, 526, 356};
  RECT plain = pane;
  tv->GetVideoRect(&plain, 1);
  host_.aspect = 0x11;  // a wide panel: the picture gets less high
  RECT wide = pane;
  tv->GetVideoRect(&wide, 1);
  EXPECT_EQ(wide.right - wide.left, plain.right - plain.left);
  EXPECT_LT(wide.bottom - wide.top, plain.bottom - plain.top);
}

}  // namespace

// The pane's mini button opens the mini player with the current picture and minimises the
// frame; a reservation slot getting ready refuses it; closing it gives the picture back and
// a close of the program reaches the frame.
TEST_F(VideoViewTest, MiniPlayerTakesThePictureAndGivesItBack) {
  struct CommandPane : LogPane {
    using LogPane::LogPane;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
      if (IsActive()) log_->push_back(std::to_string(LOWORD(wp)));
      return LogPane::OnCommand(wp, lp);
    }
  };
  MakeOf<CommandPane>();
  HWND frame = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  std::vector<UINT> frameCommands;
  SetWindowProc(frame, [&frameCommands](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SYSCOMMAND) frameCommands.push_back(UINT(wp));
    return DefWindowProc(h, m, wp, lp);
  });
  host_.frame = frame;
  HWND surface = view_->CurrentSurface()->m_hWnd;
  const HWND paneWnd = GetParent(surface);

  host_.slots[1] = 2;
  view_->OpenMiniPlayer();
  EXPECT_FALSE(view_->IsMiniPlayerOpen()) << "a slot getting ready refuses it";
  EXPECT_EQ(host_.messages.size(), 1u);
  host_.slots[1] = 5;

  settings::WriteUserDword(settings::kSection, "m_MiniWndCtrlPanel", 1);
  view_->GetChildView(0)->SendMessage(WM_COMMAND, CVideoViewBase::kMiniPlayerCommand, 0);
  Pump();
  ASSERT_TRUE(view_->IsMiniPlayerOpen());
  ASSERT_NE(view_->MiniPlayer(), nullptr);
  EXPECT_EQ(GetParent(surface), view_->MiniPlayer()->m_hWnd);
  EXPECT_TRUE(IsIconic(frame));
  EXPECT_TRUE(IsWindowVisible(view_->MiniPlayer()->m_hWnd));
  // Its buttons' commands reach the current pane.
  log_.clear();
  Click(view_->MiniPlayer()->Button(video::mini::kMute)->m_hWnd);
  Pump();
  EXPECT_EQ(log_, Log{"4100"});

  view_->CloseMiniPlayer(TRUE);
  Pump();
  EXPECT_FALSE(view_->IsMiniPlayerOpen());
  EXPECT_EQ(view_->MiniPlayer(), nullptr);
  EXPECT_EQ(GetParent(surface), paneWnd);
  EXPECT_EQ(frameCommands, std::vector<UINT>{UINT(SC_CLOSE)});
  DestroyWindow(frame);
}

TEST_F(VideoViewTest, PicturesShowOverTheLibraryPanesSurfaceWithTheirMusic) {
  Make();
  std::vector<std::string> music;
  host_.music = [&music](HWND) { return std::make_unique<home::testing::LoggingMusic>(&music); };
  std::vector<std::string> paths;
  for (const char* name : {"a.jpg", "b.jpg"}) {
    paths.push_back(path(name));
    const std::string cmd = "convert -size 64x48 gradient:gold-darkred '" + paths.back() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  video::CVideoViewLibServices services(*view_);
  // Nothing shown yet: the calls that act on a show do nothing.
  services.PauseSlideShow();
  services.StopSlideShow();
  services.SetSlideShowMusicMute(TRUE);
  EXPECT_EQ(services.IsSlideShowMusicMuted(), 0) << "no show, nothing muted";
  EXPECT_EQ(services.SlideShowState(), 0);
  EXPECT_EQ(services.SlideShowWindow(), nullptr);

  // Before the window is there the values are kept for it.
  services.SetSlideShowInterval(5);
  EXPECT_EQ(services.SelectSlideShowMusic("ミュージック", 3), 0) << "no show to answer";
  services.StartSlideShow(paths);
  CSlideShowWnd* slides = services.SlideShowWindow();
  ASSERT_NE(slides, nullptr);
  EXPECT_EQ(::GetParent(slides->m_hWnd), view_->GetChildView(CVideoView::kLibrary)->GetSurface()->m_hWnd);
  EXPECT_EQ(services.SlideShowState(), 2);
  EXPECT_EQ(slides->Show().Interval(), 5000);
  EXPECT_EQ(music, (std::vector<std::string>{"select ミュージック 3", "play"}));
  // The pane's mute button reads and sets the show's music.
  EXPECT_EQ(services.IsSlideShowMusicMuted(), 0);
  services.SetSlideShowMusicMute(TRUE);
  EXPECT_EQ(services.IsSlideShowMusicMuted(), 1);
  services.SetSlideShowMusicMute(FALSE);
  EXPECT_EQ(services.IsSlideShowMusicMuted(), 0);
  // A running show takes new values at once; the music answer is the player's.
  services.SetSlideShowInterval(9);
  EXPECT_EQ(slides->Show().Interval(), 9000);
  EXPECT_EQ(services.SelectSlideShowMusic("クラシック", 4), 1);
  EXPECT_EQ(music.back(), "select クラシック 4");
  services.PauseSlideShow();
  EXPECT_EQ(services.SlideShowState(), 3);
  EXPECT_EQ(music.back(), "pause");
  services.StopSlideShow();
  EXPECT_EQ(services.SlideShowState(), 1);
  EXPECT_EQ(music.back(), "stop");
  EXPECT_EQ(slides->Show().Music(), nullptr);
  services.ShowImage(paths[1]);
  EXPECT_EQ(services.SlideShowState(), 1);
  EXPECT_EQ(slides->Show().CurrentPath(), paths[1]);
  EXPECT_EQ(services.SlideShowWindow(), slides);  // the same window while the surface lives
}
