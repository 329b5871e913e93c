// What the video panes and the home screen ask of the main frame and the main view, on the
// demo machine in this process: the channel strip's TV on a channel, the pane's large-video
// button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/common/app/start_request.h"
#include "app/common/settings/setting_dlg.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/covers/fade_wnd.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/frame/tests/demo_machine.h"
#include "app/main_window/resources/program_resources.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/screens/library/home/fen/library_music.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/screens/video/dvd/chapter_list_dlg.h"
#include "app/screens/video/dvd/video_view_dvd.h"
#include "app/screens/video/library/lib_rules.h"
#include "app/screens/video/library/video_view_lib.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "app/screens/video/view/facade_logic.h"
#include "app/screens/video/view/video_view.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/screen.h"

namespace {

class VideoRequestsTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    ::setenv("TARVO_MIXER", "memory", 1);
    MachineRootTest::SetUp();
    plat::ui::SetScreenDriven(true);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    ASSERT_TRUE(shelltest::CopyDemoMachine(BuildDir(), root()));
    plat::res::SetProgramResources(&shell::ProgramResources());
    BeforeStart();
    ASSERT_TRUE(app_.InitInstance());
    CSplashBitmapWnd::HideSplashScreen();
    frame_ = app_.MainFrame();
    ASSERT_NE(frame_, nullptr);
    ASSERT_NE(app_.m_pView, nullptr);
    video_ = app_.m_pView->VideoView();
    ASSERT_NE(video_, nullptr);
    Settle();
  }
  void TearDown() override {
    app_.ExitInstance();
    plat::res::SetProgramResources(nullptr);
    plat::ui::SetScreenDriven(false);
    MachineRootTest::TearDown();
  }
  // What the machine holds besides the demo's, before the program starts.
  virtual void BeforeStart() {}
  // Handles what is queued and runs the staged screen-mode change to its end.
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      if (app_.m_ModeChangeStep == 0) break;
      app_.OnIdle(0);
      app_.OnIdle(1);
    }
  }
  CVideoViewBase* Pane() const { return video_->GetChildView(CVideoView::kCurrent); }
  // The library screen from its mode button, and its list page (null when there is none).
  CLibraryListDlg* ShowLibraryPage() {
    CModeControlBar* bar = app_.m_pView->ModeControlBar();
    if (!bar || !bar->SwitchMode(4, 1, 1)) return nullptr;
    Settle();
    return CLibraryListDlg::Live();
  }

  CTarvoEPGApp app_;
  CMainFrame* frame_ = nullptr;
  CVideoView* video_ = nullptr;
};

// A tile of the home screen's strip: TV comes up on the guide's tab, tuned to that channel.
TEST_F(VideoRequestsTest, TheStripsChannelShowsTvOnIt) {
  CModeControlBar* bar = app_.m_pView->ModeControlBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->SwitchMode(5, 1, 1));
  Settle();
  ASSERT_TRUE(app_.m_pView->IsFenActive());
  ASSERT_NE(app_.m_pView->m_pModeBarWnd, nullptr);
  app_.m_pView->m_pModeBarWnd->SelectTab(2);

  SendMessage(frame_->m_hWnd, shell::WM_APP_SELECT_CHANNEL, 0, 4);
  Settle();
  EXPECT_FALSE(app_.m_pView->IsFenActive());
  EXPECT_EQ(frame_->m_CurrentMode, 1);
  EXPECT_EQ(app_.m_pView->m_pModeBarWnd->GetCurrentTab(), 1);
  auto* tv = dynamic_cast<CVideoViewTV*>(Pane());
  ASSERT_NE(tv, nullptr);
  EXPECT_EQ(tv->GetChannelNumber(), ChannelCode(4));
}

// With the home screen kept behind TV, a channel chosen from its strip pauses the home
// screen's music along with its timers: no music over the TV picture.
TEST_F(VideoRequestsTest, TheStripsChannelPausesTheHomeScreensMusic) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenFullScreen", 1), 0);
  CModeControlBar* bar = app_.m_pView->ModeControlBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->SwitchMode(5, 1, 1));
  Settle();
  CFenPanelWnd* fen = app_.m_pView->FenPanel();
  ASSERT_NE(fen, nullptr);
  for (int i = 0; i < CFenPanelWnd::kMusicDelayTicks && !fen->Music(); ++i) fen->AnimationTick();
  auto* music = dynamic_cast<home::CLibraryMusic*>(fen->Music());
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->Player().graph(), nullptr);
  ASSERT_EQ(music->Player().graph()->state(), media::GraphState::kRunning);

  SendMessage(frame_->m_hWnd, shell::WM_APP_SELECT_CHANNEL, 0, 4);
  Settle();
  EXPECT_EQ(frame_->m_CurrentMode, 1);
  ASSERT_EQ(app_.m_pView->FenPanel(), fen);  // kept behind
  EXPECT_FALSE(fen->Animating());
  ASSERT_EQ(fen->Music(), music);
  EXPECT_NE(music->Player().graph()->state(), media::GraphState::kRunning);
}

// The pane's large-video button turns the main view's large video on and off again.
TEST_F(VideoRequestsTest, TheLargeVideoButtonFlipsTheLayout) {
  CVideoViewBase* pane = Pane();
  ASSERT_NE(pane, nullptr);
  const int before = app_.m_pView->m_BigVideoWnd;
  SendMessage(pane->m_hWnd, WM_COMMAND, CVideoViewBase::kBigVideoCommand, 0);
  EXPECT_EQ(app_.m_pView->m_BigVideoWnd, !before);
  EXPECT_EQ(pane->IsButtonSecondSet(CVideoViewBase::kBigVideoCommand), !before);
  SendMessage(pane->m_hWnd, WM_COMMAND, CVideoViewBase::kBigVideoCommand, 0);
  EXPECT_EQ(app_.m_pView->m_BigVideoWnd, before);
}

// A second start's requests: "LIB E:" switches to the library with its tab, "DVDA" steps the
// DVD audio output and stores it.
TEST_F(VideoRequestsTest, SecondStartsLibraryDriveAndDvdAudio) {
  ASSERT_NE(frame_->m_CurrentMode, 4);
  SendMessage(frame_->m_hWnd, shell::WM_APP_MODE_REQUEST, 4, 'E');
  Settle();
  EXPECT_EQ(frame_->m_CurrentMode, 4);
  ASSERT_NE(app_.m_pView->m_pModeBarWnd, nullptr);
  EXPECT_EQ(app_.m_pView->m_pModeBarWnd->GetCurrentTab(), 2);

  const int before = settings::CSettingDlg().m_DVDAudio;
  SendMessage(frame_->m_hWnd, shell::WM_APP_DVD_AUDIO, 0, 0);
  const int after = settings::CSettingDlg().m_DVDAudio;
  EXPECT_NE(after, before);
  EXPECT_EQ(after, video::NextDvdAudioOutput(before, app_.SpdifPresent(), video_->GetDvdAudioCapabilities()));
}

// The import dialog's look while it is up: the mode the frame was in, and that it showed.
struct ImportSeen {
  bool shown = false;
  int mode = -1;
};
CMainFrame* gImportFrame = nullptr;
ImportSeen gImportSeen;
void LookForTheImport(HWND, UINT, UINT_PTR id, DWORD) {
  if (!FindWindow(nullptr, "デジカメ連携")) return;
  KillTimer(nullptr, id);
  gImportSeen = {true, gImportFrame->m_CurrentMode};
}

int ContentsOf(catalogue::CLibraryCatalog& catalog) {
  int n = 0;
  for (const catalogue::CCatalogNode& node : catalog.Nodes()) n += node.contentKey >= 0;
  return n;
}

// "LIB E:" to the running program: the camera card's pictures are filed while the frame is
// still on its screen, then the library shows its still images.
TEST_F(VideoRequestsTest, ALibraryRequestWithADriveImportsFirstThenShowsThePictures) {
  ASSERT_NE(frame_->m_CurrentMode, 4);
  const int before = frame_->m_CurrentMode;
  CLibraryView* library = app_.m_pView->LibraryView();
  ASSERT_NE(library, nullptr);
  catalogue::CLibraryCatalog* images = library->GetCatalog(catalogue::kGenreImages);
  ASSERT_NE(images, nullptr);
  const int filed = ContentsOf(*images);
  gImportFrame = frame_;
  gImportSeen = {};
  const UINT_PTR look = SetTimer(nullptr, 0, 0, &LookForTheImport);
  SendMessage(frame_->m_hWnd, shell::WM_APP_MODE_REQUEST, 4, 'E');
  KillTimer(nullptr, look);
  Settle();
  EXPECT_TRUE(gImportSeen.shown);
  EXPECT_EQ(gImportSeen.mode, before) << "the import ran after the switch";
  // The demo card's pictures (two pairs may share a second and a number: one of each is filed).
  EXPECT_GE(ContentsOf(*images), filed + 2);
  EXPECT_EQ(frame_->m_CurrentMode, 4);
  EXPECT_EQ(library->GetSelectedGenre(), catalogue::kGenreImages);
}

// The DVD screen plays the demo machine's disc in D: with the chapter page beside the video.
TEST_F(VideoRequestsTest, TheDvdScreenPlaysTheDiscWithItsChapterPage) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  CModeControlBar* bar = app_.m_pView->ModeControlBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->SwitchMode(2, 1, 1));
  Settle();
  auto* dvd = dynamic_cast<CVideoViewDVD*>(Pane());
  ASSERT_NE(dvd, nullptr);
  ASSERT_NE(dvd->GetEngine(), nullptr);
  EXPECT_EQ(dvd->GetEngine()->DVD_GetNumTitles(), 2);
  SendMessage(dvd->m_hWnd, WM_COMMAND, 29000, 0);
  dvd->UpdateButtons(0);
  EXPECT_EQ(dvd->GetPlayState(), 2);
  // The chapter page beside the video lists title 1's chapters.
  CReservedListWnd* list = app_.m_pView->m_pReservedList;
  ASSERT_NE(list, nullptr);
  auto* page = dynamic_cast<CChapterListDlg*>(list->ChapterPage());
  ASSERT_TRUE(page && page->m_hWnd);
  EXPECT_TRUE(IsWindowVisible(page->m_hWnd));
  ASSERT_EQ(page->GetList()->GetItemCount(), 3);
  EXPECT_EQ(page->GetList()->GetItemText(1, 0), "002  ＜チャプタ２＞");
}

// Leaving the library hides its picture; the screen the user goes to shows its own again:
// live TV (for the rest of the session, a channel change too) and the DVD.
TEST_F(VideoRequestsTest, TheScreenAfterTheLibraryShowsItsPicture) {
  CModeControlBar* bar = app_.m_pView->ModeControlBar();
  ASSERT_NE(bar, nullptr);
  for (const int next : {1, 2}) {
    SCOPED_TRACE(next);
    ASSERT_TRUE(bar->SwitchMode(4, 1, 1));
    Settle();
    ASSERT_EQ(frame_->m_CurrentMode, 4);
    ASSERT_TRUE(bar->SwitchMode(next, 1, 1));
    Settle();
    ASSERT_EQ(frame_->m_CurrentMode, next);
    CVideoViewBase* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetSurface(), nullptr);
    EXPECT_FALSE(video_->IsVideoHidden());
    EXPECT_TRUE(IsWindowVisible(pane->GetSurface()->m_hWnd));
    if (next != 1) continue;
    EXPECT_NE(dynamic_cast<CVideoViewTV*>(pane), nullptr);
    ASSERT_NE(pane->GetEngine(), nullptr);
    EXPECT_NE(pane->GetEngine()->TV_IsWatchingTV(), 0);
    // The placement after a layout change keeps it shown.
    pane->PlaceVideoInPane();
    EXPECT_TRUE(IsWindowVisible(pane->GetSurface()->m_hWnd));
  }
}

// A genre switch in the library lays the fade cover over the contents, as a page change does.
TEST_F(VideoRequestsTest, TheLibrarysGenreSwitchFades) {
  CModeControlBar* bar = app_.m_pView->ModeControlBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->SwitchMode(4, 1, 1));
  Settle();
  CLibraryView* library = app_.m_pView->m_pProgramWnd ? app_.m_pView->m_pProgramWnd->Library() : nullptr;
  ASSERT_NE(library, nullptr);
  fw::RunModalLoop([] { return !CFadeWnd::Exists(); });
  ASSERT_TRUE(library->SelectGenre(catalogue::kGenreImages));
  EXPECT_TRUE(CFadeWnd::Exists());
}

// A machine with a disc-authoring program: the library's list page offers "add to DVD".
class AuthoringMachineTest : public VideoRequestsTest {
 protected:
  void BeforeStart() override {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WCreator.exe",
                                   "", "x"),
              ERROR_SUCCESS);
  }
};

TEST_F(AuthoringMachineTest, TheLibraryListPageOffersAddToDvd) {
  CLibraryListDlg* page = ShowLibraryPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Button(CLibraryListDlg::kIdAddDvd), nullptr);
  EXPECT_TRUE(IsWindowVisible(page->Button(CLibraryListDlg::kIdAddDvd)->m_hWnd));
}

// The board offers the TV output: the library's list page has its TV-out button, and the
// button plays the selected recording to that output (by bytes, in the library pane).
TEST_F(VideoRequestsTest, TheLibraryListPageOffersTheTvOutput) {
  ASSERT_TRUE(video_->IsTvOutAvailable());
  CLibraryListDlg* page = ShowLibraryPage();
  ASSERT_NE(page, nullptr);
  CWnd* button = page->Button(CLibraryListDlg::kIdTvOut);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(IsWindowVisible(button->m_hWnd));
  fw::RunModalLoop([page] { return page->GetSelectedItemData() >= 0; });
  auto* pane = dynamic_cast<CVideoViewLib*>(video_->GetChildView(CVideoView::kLibrary));
  ASSERT_NE(pane, nullptr);
  page->SendMessage(WM_COMMAND, CLibraryListDlg::kIdTvOut, LPARAM(button->m_hWnd));
  fw::RunModalLoop([pane] { return pane->FileMode() == video::lib::kByteMode; });
  EXPECT_EQ(pane->GetContentKind(), video::lib::kRecording);
}

}  // namespace
