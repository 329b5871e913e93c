// The main view's content windows made anew for a layout or a design change, on a started
// program: what the user had is carried over, a window that cannot be made leaves the old set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>
#include <thread>

#include "app/common/bgm/bg_music_player.h"
#include "app/common/kit/popups/tests/box_answer.h"
#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/covers/fade_wnd.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/recording/reservation_slots.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/frame/tests/book_once.h"
#include "app/main_window/frame/tests/demo_machine.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/home/slideshow/slide_show_wnd.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/time.h"
#include "platform/controls/list_view.h"
#include "platform/framework/dialog.h"
#include "platform/fs/paths.h"
#include "platform/gfx/png.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"

namespace {

using Window = CTarvoEPGView::ContentWindow;

int CountDescendants(HWND parent) {
  int n = 0;
  EnumChildWindows(parent, [&n](HWND) {
    ++n;
    return TRUE;
  });
  return n;
}

// The rows of the list controls shown in a window.
int ShownListRows(HWND parent) {
  int rows = 0;
  EnumChildWindows(parent, [&rows](HWND w) {
    char name[64] = {};
    GetClassName(w, name, sizeof name);
    if (std::string(name) == WC_LISTVIEW && IsWindowVisible(w)) rows += int(SendMessage(w, LVM_GETITEMCOUNT, 0, 0));
    return TRUE;
  });
  return rows;
}

class LayoutTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_POWER", "record", 1);
    WindowTest::SetUp();
    if (demo_) {
      ASSERT_TRUE(shelltest::CopyDemoMachine(BuildDir(), root(), [] { Pump(); }));
    }
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_ExecFirst", "1"), ERROR_SUCCESS);
    app_ = std::make_unique<CTarvoEPGApp>();
    ASSERT_TRUE(app_->InitInstance());
    CSplashBitmapWnd::HideSplashScreen();
    view_ = app_->m_pView;
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(view_->m_pReservedList, nullptr);
    Pump();
  }
  void TearDown() override {
    if (app_) app_->ExitInstance();
    Pump();
    app_.reset();
    WindowTest::TearDown();
  }
  struct Set {
    CWnd* windows[4];
    bool operator==(const Set&) const = default;
  };
  Set Current() const {
    return {{view_->m_pModeBar, view_->m_pReservedList, view_->m_pProgramWnd, view_->m_pModeBarWnd}};
  }
  int CurrentModeButton() const {
    for (int i = 0; i < 4; ++i)
      if (view_->m_pModeBar->ModeButton(i).m_Mode) return i;
    return -1;
  }

  // The design in the background area beside the video and the list.
  COLORREF BesideTheVideo() const {
    CRect r;
    view_->GetClientRect(&r);
    const RECT area = ViewBackgroundArea(view_->m_MultLayout, false, r.right, r.bottom, app_->m_Services.Scale());
    POINT p{area.right - 2, area.bottom - 2};
    ::ClientToScreen(view_->m_hWnd, &p);
    return ScreenAt(p.x, p.y);
  }
  void Shot(const std::string& name) {
    Pump();
    if (const char* shots = std::getenv("TARVO_SHOTS")) gfx::WritePng(Capture(), shots + ("/" + name));
  }

  bool demo_ = false;
  std::unique_ptr<CTarvoEPGApp> app_;
  CTarvoEPGView* view_ = nullptr;
};

// On the demo machine, with its designs.
class DemoLayoutTest : public LayoutTest {
 protected:
  void SetUp() override {
    demo_ = true;
    LayoutTest::SetUp();
  }
};

TEST_F(LayoutTest, NewSetKeepsIdsModeTimerGuidePageAndTab) {
  int ids[4];
  for (int i = 0; i < 4; ++i) ids[i] = ::GetDlgCtrlID(Current().windows[i]->m_hWnd);
  const int children = CountDescendants(view_->m_hWnd);
  view_->m_pModeBar->SetModeButtons(2);
  view_->m_pModeBar->SetSleepTimer(60, 1234);
  view_->m_pProgramWnd->SetEpgMode(1);
  for (int layout : {1, 0, 1}) {
    SCOPED_TRACE(testing::Message() << "layout " << layout);
    const Set old = Current();
    // The countdown goes on between the steps; the new bar takes it where the old one was.
    int minutesBefore = 0, secondsBefore = 0;
    view_->m_pModeBar->GetSleepTimer(&minutesBefore, &secondsBefore);
    ASSERT_TRUE(view_->ApplyLayout(layout));
    int minutes = 0, seconds = 0;
    view_->m_pModeBar->GetSleepTimer(&minutes, &seconds);
    EXPECT_EQ(minutes, 60);
    EXPECT_EQ(seconds, secondsBefore);
    EXPECT_GT(seconds, 1200);
    Pump();
    EXPECT_EQ(view_->m_MultLayout, layout);
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(Current().windows[i], nullptr) << i;
      EXPECT_NE(Current().windows[i], old.windows[i]) << i << " is made anew";
      EXPECT_TRUE(::IsWindow(Current().windows[i]->m_hWnd)) << i;
      EXPECT_EQ(::GetParent(Current().windows[i]->m_hWnd), view_->m_hWnd) << i;
      EXPECT_EQ(::GetDlgCtrlID(Current().windows[i]->m_hWnd), ids[i]) << i;
    }
    EXPECT_EQ(CurrentModeButton(), 2);
    EXPECT_EQ(view_->m_pProgramWnd->m_EpgMode, 1);
    EXPECT_EQ(view_->m_pModeBarWnd->GetCurrentTab(), 1);
    EXPECT_EQ(CountDescendants(view_->m_hWnd), children) << "the old set is gone, nothing leaks";
  }
}

TEST_F(LayoutTest, WindowThatCannotBeMadeLeavesTheOldSet) {
  const int children = CountDescendants(view_->m_hWnd);
  for (Window failing : {Window::ModeBar, Window::ReservedList, Window::ContentFrame, Window::TabBar}) {
    SCOPED_TRACE(testing::Message() << "failing window " << static_cast<int>(failing));
    const Set old = Current();
    view_->createFault = [failing](Window w) { return w == failing; };
    {
      shelltest::BoxAnswer answer;
      EXPECT_FALSE(view_->ApplyLayout(1));
    }
    EXPECT_EQ(shelltest::Seen().text, "レイアウトの変更に失敗しました.");
    view_->createFault = nullptr;
    Pump();
    EXPECT_EQ(Current(), old);
    for (CWnd* w : old.windows) EXPECT_TRUE(::IsWindow(w->m_hWnd));
    EXPECT_EQ(view_->m_MultLayout, 0) << "the layout of the windows kept";
    EXPECT_EQ(CountDescendants(view_->m_hWnd), children) << "what was made is gone";
  }
  // The set still works: it can be replaced.
  EXPECT_TRUE(view_->ApplyLayout(1));
  EXPECT_EQ(CountDescendants(view_->m_hWnd), children);
}

// A size change reads the display aspect again (a panel set up while the program runs), and
// the video's panes take the code from there.
TEST_F(LayoutTest, ASizeChangeReadsTheDisplayAspectAgain) {
  ASSERT_EQ(app_->DisplayAspectCode(), 0);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_DisplayAspect", 1), ERROR_SUCCESS);
  CRect r;
  view_->GetClientRect(&r);
  view_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
  const bool sxga = GetSystemMetrics(SM_CXSCREEN) == 1280 && GetSystemMetrics(SM_CYSCREEN) == 1024;
  EXPECT_EQ(app_->DisplayAspectCode(), sxga ? 0x10 : 0x11);
}

TEST_F(LayoutTest, HomeScreenIsMadeAgainOverTheNewSet) {
  ASSERT_TRUE(view_->OpenFenScreen());
  const CFenPanelWnd* old = view_->FenPanel();
  ASSERT_TRUE(view_->ApplyLayout(1));
  Pump();
  ASSERT_NE(view_->FenPanel(), nullptr);
  EXPECT_NE(view_->FenPanel(), old);
  EXPECT_TRUE(::IsWindowVisible(view_->FenPanel()->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(view_->m_pProgramWnd->m_hWnd)) << "the panel alone between the bars";
  EXPECT_FALSE(::IsWindowVisible(view_->m_pReservedList->m_hWnd));
}

TEST_F(LayoutTest, HomeScreenIsTheModeStoredAtSessionEnd) {
  app_->MainFrame()->m_CurrentMode = 1;
  ASSERT_TRUE(view_->OpenFenScreen());
  SendMessage(app_->MainFrame()->m_hWnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_Mode", 9), 5u);
}

// The demo machine with SDL's dummy sound card.
class DemoMusicTest : public DemoLayoutTest {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    DemoLayoutTest::SetUp();
  }
  // The window of `cls` below `parent` once it is there (the panels' timers make them); null
  // when it has not come within a minute.
  template <class W>
  W* WaitForChild(HWND parent, const char* cls) {
    for (int i = 0; i < 12000; ++i) {
      HWND found = nullptr;
      EnumChildWindows(parent, [&found, cls](HWND w) {
        char name[64] = {};
        GetClassName(w, name, sizeof name);
        if (std::string(name) == cls) found = w;
        return found == nullptr;
      });
      if (found) return dynamic_cast<W*>(CWnd::FromHandlePermanent(found));
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }
  void Settle() {
    for (int i = 0; i < 50 && app_->m_ModeChangeStep != 0; ++i) {
      app_->OnIdle(1);
      Pump();
    }
  }
};

// The home screen plays the machine's music folder once its timers run, the settings sheet's
// folder change reaches the player; the tab bar's slide show runs the library's slide-show
// category over the large video with its own music.
TEST_F(DemoMusicTest, HomeScreenMusicAndTheLibrarysSlideShow) {
  ASSERT_TRUE(view_->OpenFenScreen());
  view_->ResumeFenMusic();
  auto* player = WaitForChild<CBgMusicPlayer>(view_->FenPanel()->m_hWnd, "TarvoBgMusicPlayer");
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->HasGraph());
  EXPECT_EQ(player->graph()->state(), media::GraphState::kRunning);
  EXPECT_NE(player->CurrentFile().find("\\Music\\"), std::string::npos) << player->CurrentFile();
  EXPECT_EQ(view_->SelectFenMusic("なし", -1), 1);
  EXPECT_FALSE(player->HasGraph());
  EXPECT_EQ(view_->SelectFenMusic("ミュージック", -1), 1);
  EXPECT_TRUE(player->HasGraph());

  Settle();
  ASSERT_TRUE(view_->RequestMode(4, 1));
  Settle();
  ASSERT_EQ(app_->MainFrame()->m_CurrentMode, 4);
  ASSERT_TRUE(view_->m_pProgramWnd->StartSlideShow());
  Settle();
  CVideoViewBase* pane = view_->m_pVideoView->GetChildView(CVideoView::kLibrary);
  ASSERT_NE(pane, nullptr);
  auto* slides = WaitForChild<CSlideShowWnd>(pane->GetSurface()->m_hWnd, CSlideShowWnd::kClassName);
  ASSERT_NE(slides, nullptr);
  EXPECT_EQ(slides->State(), CSlideShow::kRunning);
  EXPECT_TRUE(::IsWindowVisible(slides->m_hWnd));
  EXPECT_NE(slides->Show().CurrentPath().find("スライドショー"), std::string::npos) << slides->Show().CurrentPath();
  EXPECT_EQ(view_->m_BigVideoWnd, 1);
  auto* music = WaitForChild<CBgMusicPlayer>(slides->m_hWnd, "TarvoBgMusicPlayer");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->HasGraph());
  Shot("slideshow_running.png");
}

// As the settings sheet changes them: the design (one for all times of day) and the layout, in
// TV mode and on the home screen; the new windows draw in the new design.
TEST_F(DemoLayoutTest, DesignAndLayoutChangesInTvModeAndOnTheHomeScreen) {
  auto settle = [this] {
    for (int i = 0; i < 50 && app_->m_ModeChangeStep != 0; ++i) {
      app_->OnIdle(1);
      Pump();
    }
  };
  settle();
  if (app_->MainFrame()->m_CurrentMode != 1) {
    ASSERT_TRUE(view_->RequestMode(1, 1)) << "from mode " << app_->MainFrame()->m_CurrentMode;
    settle();
  }
  EXPECT_EQ(app_->MainFrame()->m_CurrentMode, 1);
  Shot("layout_tv_start.png");
  struct Step {
    const char* design;
    int layout;
    const char* shot;
  } steps[] = {{"TarvoRes00.DLL", 1, "layout_tv_res00_layout1.png"},
               {"TarvoRes01.DLL", 1, "layout_tv_res01_layout1.png"},
               {"TarvoRes02.DLL", 0, "layout_tv_res02_layout0.png"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    settings::CSettingDlg record;
    record.m_ResDLLName = step.design;
    record.m_Res2UsedRes2 = 0;
    record.m_MultLayout = step.layout;
    ASSERT_TRUE(app_->m_Skin.SelectDesign(record, 12 * 60));
    Pump();
    EXPECT_EQ(view_->m_MultLayout, step.layout);
    EXPECT_EQ(BesideTheVideo(), view_->m_Background[1]);
    EXPECT_TRUE(::IsWindowVisible(view_->m_pReservedList->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(view_->m_pProgramWnd->m_hWnd));
    EXPECT_FALSE(CFadeWnd::Exists()) << "no cover over the new guide";
    EXPECT_GT(ShownListRows(view_->m_pReservedList->m_hWnd), 2) << "the channels, not only the inputs";
    Shot(step.shot);
  }
  ASSERT_TRUE(view_->OpenFenScreen());
  Shot("layout_home_res02.png");
  settings::CSettingDlg record;
  record.m_ResDLLName = "TarvoRes01.DLL";
  record.m_Res2UsedRes2 = 0;
  record.m_MultLayout = 1;
  ASSERT_TRUE(app_->m_Skin.SelectDesign(record, 12 * 60));
  Pump();
  ASSERT_NE(view_->FenPanel(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(view_->FenPanel()->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(view_->m_pProgramWnd->m_hWnd));
  Shot("layout_home_res01_layout1.png");
}

// New EPG data from the loader and a font size from the settings rebuild the programme table:
// the grid is made again over the new one and a click on a cell reads a live programme.
TEST_F(DemoLayoutTest, GuideRefreshLeavesNoCellOnTheOldTable) {
  CMainFrame* frame = app_->MainFrame();
  auto programmesOfTable = [this] {
    std::set<const guide::CEpgProgram*> all;
    const guide::CEpgTable& table = app_->m_pDoc->m_EpgTable;
    for (std::size_t d = 0; d < table.GetDayCount(); ++d)
      for (const auto& channel : table.GetDayAt(d)->channels)
        for (const auto& p : channel->programs) all.insert(p);
    return all;
  };
  const auto refreshes = std::vector<std::pair<const char*, std::function<void()>>>{
      {"new EPG data", [&] { SendMessage(frame->m_hWnd, WM_APP + 215, 0, 0); }},
      {"font size", [&] {
         settings::WriteUserDword(settings::kSection, "m_FontSize", DWORD(app_->m_FontSize == 1 ? 2 : 1));
         frame->RefreshGuide(0);
       }},
  };
  for (const auto& [what, refresh] : refreshes) {
    SCOPED_TRACE(what);
    guideview::CProgramListView* grid = view_->m_pProgramWnd->ProgramList();
    ASSERT_FALSE(grid->m_Columns.empty());
    refresh();
    Pump();
    grid = view_->m_pProgramWnd->ProgramList();
    ASSERT_FALSE(grid->m_Columns.empty()) << "the grid shows the new table";
    const auto live = programmesOfTable();
    int places = 0;
    for (const auto& column : grid->m_Columns)
      for (const guideview::CellPlace& place : column->m_Cells) {
        ++places;
        EXPECT_TRUE(live.count(place.program)) << "a place on the old table";
        if (place.cell) {
          EXPECT_EQ(place.cell->m_pProgram, place.program);
        }
      }
    EXPECT_GT(places, 0);
    // A click on the second cell of the first column selects it: the old cell's state changes.
    grid->m_Columns.front()->Select(1);
    Pump();
    EXPECT_EQ(grid->m_Columns.front()->GetSelectedCell(), 1);
  }
}

// Runs `step` once from inside the next modal loop.
std::function<void()> gModalStep;
void InModalLoop(std::function<void()> step) {
  gModalStep = std::move(step);
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (auto step = std::move(gModalStep)) step();
  });
}

// The reservation list's 予約 button reserves the programme selected in the guide: the dialog
// opens with it. The list's refresh after a change goes through the content frame.
TEST_F(DemoLayoutTest, ListReserveButtonOpensTheDialogWithTheGuidesProgramme) {
  // The day's last programme of the first channel: still to come.
  guideview::CProgramListView* grid = view_->m_pProgramWnd->ProgramList();
  ASSERT_FALSE(grid->m_Columns.empty());
  for (auto& column : grid->m_Columns) column->Select(-1);
  grid->m_Columns.front()->Select(int(grid->m_Columns.front()->m_Cells.size()) - 1);
  guideview::SelectedProgram selected;
  ASSERT_TRUE(grid->GetSelectedProgram(selected));
  ASSERT_FALSE(selected.title.empty());
  view_->m_pReservedList->SendMessage(WM_APP_SHOW_RESERVATIONS, 0, 0);
  Pump();
  // The programme may have begun: that notice comes first, then the dialog.
  std::string title;
  std::function<void()> answer = [&] {
    HWND dialog = ::GetActiveWindow();
    if (GetWindowTextString(dialog) != "録画予約") {
      InModalLoop(answer);
      ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
      return;
    }
    title = GetWindowTextString(::GetDlgItem(dialog, 1051));
    ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  InModalLoop(answer);
  view_->m_pReservedList->SendMessage(WM_COMMAND, CReservedListWnd::kIdReserve, 0);
  Pump();
  EXPECT_EQ(title, selected.title);
  EXPECT_TRUE(view_->m_pReservedList->RefreshContentFrame());
}

// The list's page switches (to the reservations and back to the mode's page) come in under
// the fade cover; with the large video nothing of the list shows and no cover is laid.
TEST_F(LayoutTest, ListPageSwitchesUnderTheFadeCover) {
  CReservedListWnd* list = view_->m_pReservedList;
  ASSERT_TRUE(::IsWindowVisible(list->m_hWnd));
  auto noCover = [] { fw::RunModalLoop([] { return !CFadeWnd::Exists(); }); };
  noCover();
  list->SendMessage(WM_APP_SHOW_RESERVATIONS, 0, 0);
  EXPECT_TRUE(CFadeWnd::Exists()) << "to the reservations";
  EXPECT_TRUE(list->ReservationFace());
  noCover();
  list->SendMessage(WM_COMMAND, CReservedListWnd::kIdChange, 0);
  EXPECT_TRUE(CFadeWnd::Exists()) << "back to the mode's page";
  EXPECT_FALSE(list->ReservationFace());
  noCover();
  view_->SetBigVideoWindow(1);
  Pump();
  list->SendMessage(WM_APP_SHOW_RESERVATIONS, 0, 0);
  EXPECT_FALSE(CFadeWnd::Exists());
  view_->SetBigVideoWindow(0);
}

// The slots ask the list the main view has now: after two re-creations (a new book may take a
// freed one's place) the next reservation is the new list's, also through what the host
// answered before them (a slot's step keeps it while it calls into the video view).
TEST_F(LayoutTest, SlotsReadTheReservationsOfTheCurrentList) {
  CMainFrame* frame = app_->MainFrame();
  EXPECT_EQ(frame->IsTunerBusyWithin(15), 0) << "nothing booked yet";
  shell::SlotReservations* held = frame->Slots().Host().Reservations();
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(shelltest::BookOnce(10), 0);
  for (int layout : {1, 0}) {
    const CReservedListWnd* old = view_->m_pReservedList;
    ASSERT_TRUE(view_->ApplyLayout(layout));
    Pump();
    ASSERT_NE(view_->m_pReservedList, old);
  }
  EXPECT_EQ(frame->IsTunerBusyWithin(15), 1);
  EXPECT_EQ(frame->IsTunerBusyWithin(5), 0);
  EpgReservation record{};
  EXPECT_TRUE(frame->FillReservationRecord(record, 0));
  held->RefreshReservations();
  held->FindNextReservations();
  const EpgReservation* next = held->Next(0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->channel, 4) << "the booked programme";
}

// The demo machine's user has a day and a night design; the test's clock starts just before
// the change at 18:00.
class DesignTimeTest : public DemoLayoutTest {
 protected:
  void SetUp() override {
    DemoLayoutTest::SetUp();
    for (int i = 0; i < 50 && app_->m_ModeChangeStep != 0; ++i) {  // the start's mode change
      app_->OnIdle(1);
      Pump();
    }
    plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, 17, 59, 30)));
    app_->CheckDesign();
    Pump();
    ASSERT_EQ(Design(), "TarvoRes00.DLL");
  }
  std::string Design() const { return plat::fs::FileNameOf(app_->m_Skin.LoadedPath()); }
};

// The design's time comes while a dialog opened from the reservation list or the sleep timer
// is up: the windows its caller holds stay until the dialog has ended, then the design changes.
TEST_F(DesignTimeTest, DesignChangeWaitsForTheDialogsLoop) {
  const std::vector<std::pair<const char*, std::function<void()>>> dialogs = {
      {"reservation dialog", [this] { view_->m_pReservedList->OpenReserveDialog(nullptr, nullptr, nullptr); }},
      {"memo dialog", [this] { view_->m_pReservedList->SendMessage(WM_COMMAND, CReservedListWnd::kIdMemo, 0); }},
      {"sleep dialog", [this] {
         view_->m_pModeBar->SetSleepTimer(30, 0);
         view_->m_pModeBar->SleepTimer().SendMessage(WM_TIMER, CSleepTimerWnd::kTimerId, 0);
       }},
  };
  bool night = false;
  for (const auto& [what, open] : dialogs) {
    SCOPED_TRACE(what);
    const std::string before = Design();
    night = !night;
    const Set old = Current();
    bool asked = false;
    InModalLoop([&] {
      asked = true;
      plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, night ? 18 : 17, night ? 0 : 59, 0)));
      SendMessage(app_->MainFrame()->m_hWnd, WM_TIMER, CMainFrame::kKeepAwakeTimer, 0);
      EXPECT_EQ(Design(), before) << "no change inside the loop";
      EXPECT_TRUE(Current() == old);
      HWND dialog = ::GetActiveWindow();
      ASSERT_NE(dialog, app_->MainFrame()->m_hWnd);
      ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    open();
    EXPECT_TRUE(asked);
    Pump();
    app_->OnIdle(1);
    Pump();
    EXPECT_NE(Design(), before) << "the change comes once the loop has ended";
    EXPECT_FALSE(Current() == old);
  }
}

// The main view in TV mode on the demo machine (two tuners, dual display).
class MainViewTest : public DemoLayoutTest {
 protected:
  void SetUp() override {
    DemoLayoutTest::SetUp();
    for (int i = 0; i < 50 && app_->m_ModeChangeStep != 0; ++i) {
      app_->OnIdle(1);
      Pump();
    }
    if (app_->MainFrame()->m_CurrentMode != 1) {
      ASSERT_TRUE(view_->RequestMode(1, 1));
    }
    Pump();
  }
  // A child's rectangle in the view's client coordinates.
  RECT InView(HWND w) const {
    RECT r;
    ::GetWindowRect(w, &r);
    ::ScreenToClient(view_->m_hWnd, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(view_->m_hWnd, reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  COLORREF InViewAt(int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(view_->m_hWnd, &p);
    return ScreenAt(p.x, p.y);
  }
  CRect Client() const {
    CRect r;
    view_->GetClientRect(&r);
    return r;
  }
  bool Shown(CWnd* w) const { return w && ::IsWindowVisible(w->m_hWnd); }
};

// Layout x large video: the large video shows alone (no list, no "CH" tab over the video, no
// buttons, the band above the video in the design's colour 1); otherwise the list, the content
// frame and both buttons sit where the layout puts them.
TEST_F(MainViewTest, WindowsPerLayoutAndLargeVideo) {
  const settings::UiScale scale = app_->m_Services.Scale();
  for (int layout : {0, 1}) {
    ASSERT_TRUE(view_->ApplyLayout(layout));
    ASSERT_TRUE(view_->m_MaxButton.m_hWnd && view_->m_DualButton.m_hWnd) << "made at the start";
    for (int big : {0, 1, 0}) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << " big " << big);
      view_->SetBigVideoWindow(big);
      Pump();
      const CRect c = Client();
      EXPECT_EQ(Shown(view_->m_pReservedList), !big);
      EXPECT_EQ(Shown(view_->m_pProgramWnd), !big);
      EXPECT_EQ(Shown(&view_->m_MaxButton), !big);
      EXPECT_EQ(Shown(&view_->m_DualButton), !big);
      EXPECT_TRUE(Shown(view_->m_pVideoView));
      const RECT list = ReservedListArea(layout, big, c.right, c.bottom, scale);
      const RECT content = ContentFrameArea(layout, big, c.right, c.bottom, scale);
      if (big) {
        Shot("mainview_layout" + std::to_string(layout) + "_big.png");
        // Across the band between the mode bar and the video, and where the list's tab was.
        for (int x : {5, 300, 560, 590, 700, 1000})
          EXPECT_EQ(InViewAt(x, 50), view_->m_Background[0]) << "x " << x;
        continue;
      }
      EXPECT_EQ(InView(view_->m_pReservedList->m_hWnd), list);
      EXPECT_EQ(InView(view_->m_pProgramWnd->m_hWnd), content);
      const RECT max = InView(view_->m_MaxButton.m_hWnd);
      EXPECT_EQ(max.left, c.right - 23);
      EXPECT_EQ(max.top, content.top);
      const RECT dual = InView(view_->m_DualButton.m_hWnd);
      EXPECT_EQ(dual.bottom, list.bottom);
      // At the edge beside the list; it reaches over the list's edge, so it stays above it.
      EXPECT_EQ(layout == 1 ? dual.left : dual.right, layout == 1 ? 0 : c.right);
      EXPECT_EQ(::GetWindow(view_->m_DualButton.m_hWnd, GW_HWNDPREV), nullptr) << "the topmost child";
    }
  }
}

// 4520 lays the content frame over the video area and back; the large video clears it.
TEST_F(MainViewTest, MaximiseButtonCoversTheVideoAreaAndBack) {
  const CRect c = Client();
  SendMessage(view_->m_hWnd, WM_COMMAND, CTarvoEPGView::kMaximiseButtonId, 0);
  Pump();
  EXPECT_EQ(view_->m_ProgramPaneMaximized, 1);
  EXPECT_EQ(view_->m_MaxButton.m_Mode, 1) << "the back images";
  EXPECT_EQ(InView(view_->m_pProgramWnd->m_hWnd), MaximisedContentArea(c.right, c.bottom));
  EXPECT_FALSE(Shown(view_->m_pVideoView));
  EXPECT_FALSE(Shown(view_->m_pReservedList));
  EXPECT_FALSE(Shown(&view_->m_DualButton));
  EXPECT_TRUE(Shown(&view_->m_MaxButton));
  EXPECT_EQ(InView(view_->m_MaxButton.m_hWnd).top, 48);
  Shot("mainview_maximised.png");

  SendMessage(view_->m_hWnd, WM_COMMAND, CTarvoEPGView::kMaximiseButtonId, 0);
  Pump();
  EXPECT_EQ(view_->m_ProgramPaneMaximized, 0);
  EXPECT_EQ(view_->m_MaxButton.m_Mode, 0);
  EXPECT_TRUE(Shown(view_->m_pVideoView));
  EXPECT_TRUE(Shown(view_->m_pReservedList));
  EXPECT_EQ(InView(view_->m_pProgramWnd->m_hWnd),
            ContentFrameArea(view_->m_MultLayout, false, c.right, c.bottom, app_->m_Services.Scale()));

  view_->SetProgramPaneMaximized(1);
  view_->SetBigVideoWindow(1);
  EXPECT_EQ(view_->m_ProgramPaneMaximized, 0);
  view_->SetBigVideoWindow(0);
}

// 4521 turns the video view's dual view on and off; the list makes room for the second picture.
// The re-layout request shows or hides the list by the same flags.
TEST_F(MainViewTest, DualViewButtonAndRelayoutRequest) {
  ASSERT_TRUE(Shown(&view_->m_DualButton));
  SendMessage(view_->m_hWnd, WM_COMMAND, CTarvoEPGView::kDualViewButtonId, 0);
  Pump();
  EXPECT_TRUE(view_->m_pVideoView->IsDualView());
  EXPECT_EQ(view_->m_DualButton.m_Mode, 1);
  EXPECT_FALSE(Shown(view_->m_pReservedList));
  Shot("mainview_dual.png");

  ::ShowWindow(view_->m_pReservedList->m_hWnd, SW_SHOW);
  EXPECT_EQ(SendMessage(view_->m_hWnd, CTarvoEPGView::WM_APP_RELAYOUT, 0, 0), 1);
  EXPECT_FALSE(Shown(view_->m_pReservedList));

  SendMessage(view_->m_hWnd, WM_COMMAND, CTarvoEPGView::kDualViewButtonId, 0);
  Pump();
  EXPECT_FALSE(view_->m_pVideoView->IsDualView());
  EXPECT_EQ(view_->m_DualButton.m_Mode, 0);
  EXPECT_TRUE(Shown(view_->m_pReservedList));
  ::ShowWindow(view_->m_pReservedList->m_hWnd, SW_HIDE);
  SendMessage(view_->m_hWnd, CTarvoEPGView::WM_APP_RELAYOUT, 0, 0);
  EXPECT_TRUE(Shown(view_->m_pReservedList));
}

}  // namespace

// The home screen's "open this content" carries an address: only one of the panel's own
// records is taken; anything else another process could post is ignored.
TEST_F(LayoutTest, OpeningHomeContentTakesOnlyThePanelsRecords) {
  ASSERT_TRUE(view_->OpenFenScreen());
  CFenPanelWnd* panel = view_->FenPanel();
  ASSERT_NE(panel, nullptr);
  panel->EnableTimers(TRUE);
  CLibItemInfo stranger;
  SendMessage(app_->MainFrame()->m_hWnd, WM_APP + 510, 0, LPARAM(&stranger));
  SendMessage(app_->MainFrame()->m_hWnd, WM_APP + 510, 0, 0x1000);
  EXPECT_EQ(view_->FenPanel(), panel);
  EXPECT_TRUE(panel->Animating()) << "the panel was not stopped for a record it does not hold";
  // The ring and the power events reach the panel: stopped with its music, started again.
  app_->MainFrame()->Ring().setFenPanelActive(0, 1);
  EXPECT_FALSE(panel->Animating());
  app_->MainFrame()->Ring().setFenPanelActive(1, 0);
  EXPECT_TRUE(panel->Animating());
}

// The library pane's answers come from the library view: where a recording was left is
// stored in the recordings catalogue and offered again for the selected entry; the pane's
// category commands open a category.
TEST_F(LayoutTest, TheLibraryPaneReachesTheLibraryView) {
  CLibraryView* library = view_->m_pProgramWnd ? view_->m_pProgramWnd->Library() : nullptr;
  ASSERT_NE(library, nullptr);
  plat::fs::CreateDirectories("C:\\Rec");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Rec\\朝.mpg", std::string(8192, 'x')));
  catalogue::CNewContentRequest r;
  r.title = "朝";
  r.files = {"C:\\Rec\\朝.mpg"};
  r.start = catalogue::CatalogDate::FromParts(2026, 12, 17, 7, 0, 0);
  r.end = catalogue::CatalogDate::FromParts(2026, 12, 17, 7, 30, 0);
  library->RegistoryNewContent(&r);
  library->SelectGenre(2);
  view_->SelectLibraryCategory(0, 1);
  EXPECT_EQ(library->GetSelectedGenre(), 1);
  CLibraryContentsWnd* contents = library->GetContentsWnd(1);
  while (contents->IsLoading()) contents->LoadStep();
  ASSERT_EQ(contents->GetCount(), 1);
  ASSERT_TRUE(contents->SelectIndex(0));
  EXPECT_EQ(view_->LibraryResumePosition(), 0);
  view_->SaveLibraryResumePosition("C:\\Rec\\朝.mpg", 600, 1800, 0);
  EXPECT_EQ(view_->LibraryResumePosition(), 600);
  EXPECT_EQ(library->GetCatalog(1)->Contents().front().resume, 600);
}
