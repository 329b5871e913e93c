// The DVD pane over the engine stand-in and the DVD stack on the authored test disc in D::
// playing, chapter and subtitle changes through the popup menus' commands, the transport
// row's states, the position text on screen, eject, screen fit, the audio-output indicator
// and the stored parental rating. TARVO_PANE_SHOTS=<folder> keeps a screenshot there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <thread>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/settings/setting_dlg.h"
#include "app/screens/video/dvd/dvd_menus.h"
#include "app/screens/video/dvd/dvd_rules.h"
#include "app/screens/video/dvd/video_view_dvd.h"
#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/surface_menus.h"
#include "app/screens/video/pane/video_base.h"
#include "platform/fs/drives.h"
#include "platform/media/clock.h"
#include "platform/gfx/png.h"

namespace {

namespace dvd = video::dvd;
using V = CVideoViewDVD;

class FakeDvdServices : public video::CDvdServices {
 public:
  int ratingCode = -1;
  int chapterRefreshes = 0, chapterSelections = 0, finalizes = 0, reapplies = 0;
  void RefreshChapterList() override { ++chapterRefreshes; }
  void SelectCurrentChapter() override { ++chapterSelections; }
  void Finalize(BOOL) override { ++finalizes; }
  void ReapplyDvdAudioOutput() override { ++reapplies; }
  int GetDvdRatingCode() const override { return ratingCode; }
  int ResolutionSwitchAllowed() override { return 0; }
  void ShowListPageForMode() override {}
  void FillListPageOnce() override {}
  int IsAnyRecordingToDvd() const override { return 0; }
  int IsRecordingSdkInitialized() override { return -1; }
  void SaveWaveVolume() override {}
  void SetDeviceChangeHold(int) override {}
};

class DvdPaneTest : public video::testing::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::fs::DriveInfo d;
    d.letter = 'D';
    d.kind = plat::fs::DriveKind::Optical;
    d.hostFolder = DVD_TEST_DISC;
    d.fileSystem = "UDF";
    d.label = "TEST_DVD";
    ASSERT_TRUE(plat::fs::SetDrive(d));
  }

  // The pane as the container makes it, through the first three phases of the DVD screen.
  CVideoViewDVD* MakeDvdPane(RECT r = {0, 0, 640, 460}) {
    auto* pane = fw::Adopt(std::make_unique<CVideoViewDVD>());
    pane->SetContainer(&container_);
    pane->SetDvdServices(&services_);
    pane->SetEngineIndex(3);
    if (!pane->Create(WS_VISIBLE, r, CWnd::FromHandle(containerWnd_), 103)) return nullptr;
    pane->SetViewKind(3);
    pane->SetActive(TRUE);
    container_.current = pane;
    container_.mode = 2;
    pane_ = pane;
    for (int phase : {2, 3, 4, 0}) pane->OnModeChange(phase);
    Pump();
    return pane;
  }
  CBButtonEx2* Button(CVideoViewDVD* p, UINT id) { return dynamic_cast<CBButtonEx2*>(p->GetControl(id)); }
  bool Enabled(CVideoViewDVD* p, UINT id) { return IsWindowEnabled(p->GetControl(id)->m_hWnd); }
  bool Visible(CVideoViewDVD* p, UINT id) { return IsWindowVisible(p->GetControl(id)->m_hWnd); }
  // The commands one after the other, before anything else runs (the disc's titles are 3 s
  // long: a jump and a pause together leave it where it jumped).
  void Command(CVideoViewDVD* p, std::initializer_list<UINT> ids) {
    for (UINT id : ids) SendMessage(p->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  void Command(CVideoViewDVD* p, UINT id) { Command(p, {id}); }
  void KeepShot(const char* name) {
    if (const char* folder = std::getenv("TARVO_PANE_SHOTS"))
      gfx::WritePng(Capture(frame_), std::string(folder) + "/" + name);
  }

  // An audio CD in E: whose tracks last the given seconds.
  void PutAudioCd(std::initializer_list<int> seconds) {
    plat::fs::DriveInfo cd;
    cd.letter = 'E';
    cd.kind = plat::fs::DriveKind::Optical;
    cd.hostFolder = path("cd");
    cd.fileSystem = "CDFS";
    cd.label = "Audio CD";
    ASSERT_TRUE(plat::fs::SetDrive(cd));
    int t = 0;
    for (int s : seconds) {
      const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + path("cd") + "/Track0" + std::to_string(++t) +
                              ".wav' synth " + std::to_string(s) + " sine 440";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
  }
  // Pumps until the engine reports `done` (the deck's and the graph's threads move it).
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 30000 && !done(); ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  FakeDvdServices services_;
};

TEST_F(DvdPaneTest, PlaysTheDiscWithItsTransportRowPositionTextAndMenuCommands) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  CAvDeck* e = p->GetEngine();
  ASSERT_NE(e, nullptr);
  EXPECT_NE(p->StateTimerId(), 0u);
  EXPECT_NE(p->PositionTimerId(), 0u);
  // A disc in the drive: stopped until something plays.
  EXPECT_EQ(p->GetPlayState(), dvd::kStopped) << e->DVD_GetCurrentState();

  // Title 1 from the title menu's command: playing, with the position text and the seek bar.
  Command(p, dvd::kTitleFirst);
  EXPECT_EQ(e->DVD_GetTitle(), 1);
  p->UpdateButtons(0);
  EXPECT_EQ(p->GetPlayState(), dvd::kPlaying);
  EXPECT_EQ(p->PositionText().substr(8), "/00:00:03");
  EXPECT_TRUE(Enabled(p, V::kStopCommand));
  EXPECT_FALSE(Enabled(p, V::kRecordCommand));
  EXPECT_FALSE(Enabled(p, V::kAudioOutputCommand));
  EXPECT_TRUE(Visible(p, V::kSeekBar));
  EXPECT_EQ(Button(p, V::kPlayCommand)->m_Mode, 1);
  EXPECT_GE(services_.chapterRefreshes, 1);

  // Chapter 2 from the chapter menu, paused there (the title is 3 s long), then the Japanese
  // subtitles on and off again.
  Command(p, {dvd::kChapterFirst + 1, V::kPauseCommand});
  EXPECT_EQ(e->DVD_GetChapter(), 2);
  EXPECT_EQ(p->GetPlayState(), dvd::kPaused);
  int count = 0, current = 0, off = 0;
  Command(p, dvd::kSubtitleFirst);
  ASSERT_EQ(e->DVD_GetSubpicture(&count, &current, &off), 0);
  EXPECT_EQ(off, 0);

  // The position text is drawn white in the pane's top left corner.
  p->Invalidate(FALSE);
  Pump();
  const RECT text = p->PositionTextRect();
  gfx::Canvas shot = Capture(frame_);
  POINT origin{0, 0};
  MapWindowPoints(p->m_hWnd, frame_, &origin, 1);
  int light = 0;
  for (int y = text.top; y < text.bottom; ++y)
    for (int x = text.left; x < text.right; ++x) light += (shot.at(origin.x + x, origin.y + y) & 0xC0C0C0) == 0xC0C0C0;
  EXPECT_GT(light, 40);
  // The disc's picture in the pane: title 1's colour bars, white at the left, blue at the right.
  RECT picture{};
  GetWindowRect(p->GetSurface()->m_hWnd, &picture);
  const int mid = (picture.top + picture.bottom) / 2, width = picture.right - picture.left;
  EXPECT_EQ(shot.at(picture.left + width * 20 / 100, mid) & 0xF0F0F0, 0xF0F0F0u);
  EXPECT_EQ(shot.at(picture.left + width * 75 / 100, mid) & 0xF0F0F0, 0x0000F0u);
  KeepShot("dvd-pane.png");
  Command(p, dvd::kSubtitleOff);
  ASSERT_EQ(e->DVD_GetSubpicture(&count, &current, &off), 0);
  EXPECT_NE(off, 0);

  // Pause while paused plays; play while playing pauses; with the mini player open each does
  // only its own.
  p->Pause();
  EXPECT_EQ(p->GetPlayState(), dvd::kPlaying);
  p->Play();
  EXPECT_EQ(p->GetPlayState(), dvd::kPaused);
  container_.miniOpen = TRUE;
  p->Pause();
  EXPECT_EQ(p->GetPlayState(), dvd::kPaused);
  p->Play();
  EXPECT_EQ(p->GetPlayState(), dvd::kPlaying);
  p->Play();
  EXPECT_EQ(p->GetPlayState(), dvd::kPlaying);
  p->Pause();
  EXPECT_EQ(p->GetPlayState(), dvd::kPaused);
  container_.miniOpen = FALSE;
}

// The disc's menu is a still waiting for a button: the remote's arrows and Enter work it; a
// paused title refuses them.
TEST_F(DvdPaneTest, TheDiscMenuTakesButtonMovesAndAPausedTitleRefusesThem) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  CAvDeck* e = p->GetEngine();
  Command(p, V::kPlayCommand);
  ASSERT_EQ(e->DVD_GetCurrentState(), CAvDeck::DVD_State_Still);
  EXPECT_EQ(p->MenuRight(), 1);
  EXPECT_EQ(p->MenuActivate(), 1);
  EXPECT_EQ(e->DVD_GetTitle(), 2);
  EXPECT_EQ(p->GetPlayState(), dvd::kPlaying);
  Command(p, V::kPauseCommand);
  ASSERT_EQ(e->DVD_GetCurrentState(), CAvDeck::DVD_State_Paused);
  EXPECT_EQ(p->GetPlayState(), dvd::kPaused);
  EXPECT_EQ(p->MenuUp(), 0);
  EXPECT_EQ(p->MenuActivate(), 0);
}

// Every shown button of the pane lies whole inside it and over no other, in both layouts.
TEST_F(DvdPaneTest, ButtonsLieInsideThePaneAndApart) {
  for (BOOL big : {FALSE, TRUE}) {
    container_.bigVideo = big;
    CVideoViewDVD* p = MakeDvdPane(big ? RECT{0, 0, 680, 500} : RECT{0, 0, 526, 356});
    ASSERT_NE(p, nullptr);
    Command(p, dvd::kTitleFirst);
    RECT pane{};
    GetWindowRect(p->m_hWnd, &pane);
    std::vector<std::pair<UINT, RECT>> shown;
    for (HWND h = GetWindow(p->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
      char cls[64] = {};
      GetClassName(h, cls, sizeof cls);
      if (!IsWindowVisible(h) || std::string(cls) != "Button") continue;
      RECT r{};
      GetWindowRect(h, &r);
      EXPECT_TRUE(r.left >= pane.left && r.top >= pane.top && r.right <= pane.right && r.bottom <= pane.bottom)
          << "button " << GetDlgCtrlID(h) << (big ? " big" : "");
      shown.push_back({UINT(GetDlgCtrlID(h)), r});
    }
    EXPECT_GE(shown.size(), 14u);
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const RECT &a = shown[i].second, &b = shown[j].second;
        const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        EXPECT_TRUE(apart) << shown[i].first << " and " << shown[j].first << (big ? " big" : "");
      }
    p->DestroyWindow();
    Pump();
  }
}

// The right-hand buttons (audio output, title, menu) lie beside the video, not over it: the
// black area and the picture end before them, in both layouts and at the pane sizes of the
// 1024 x 768 and 1280 x 1024 screens.
TEST_F(DvdPaneTest, TheRightColumnStaysClearOfTheVideo) {
  for (BOOL big : {FALSE, TRUE})
    for (RECT size : {RECT{0, 0, 1000, 668}, RECT{0, 0, 1256, 909}}) {
      container_.bigVideo = big;
      CVideoViewDVD* p = MakeDvdPane(size);
      ASSERT_NE(p, nullptr);
      Command(p, dvd::kTitleFirst);
      const RECT area = p->VideoAreaRect();
      RECT picture{};
      p->GetClientRect(&picture);
      p->GetVideoRect(&picture, 1);
      for (UINT id : {V::kAudioOutputCommand, V::kTitleMenuCommand, V::kRootMenuCommand}) {
        RECT r{};
        GetWindowRect(p->GetControl(id)->m_hWnd, &r);
        POINT left{r.left, r.top};
        ScreenToClient(p->m_hWnd, &left);
        EXPECT_GE(left.x, area.right) << id << " " << size.right << (big ? " big" : "");
        EXPECT_GE(left.x, picture.right) << id << " " << size.right << (big ? " big" : "");
      }
      p->DestroyWindow();
      Pump();
    }
}

// The test disc's titles are 3 s long: the seek bar and the seeks must not divide by zero
// or seek before the start.
TEST_F(DvdPaneTest, ShortTitlesSeekToTheStartWithAnEmptySeekBar) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  CAvDeck* e = p->GetEngine();
  Command(p, dvd::kTitleFirst + 1);
  p->UpdateButtons(0);
  ASSERT_EQ(p->GetPlayState(), dvd::kPlaying);
  p->OnPositionTick();
  int thumb = -1, maximum = -1, page = -1;
  p->GetSeekBar(&thumb, &maximum, &page);
  EXPECT_EQ(maximum, 0);
  EXPECT_EQ(thumb, 0);
  EXPECT_EQ(page, 0);
  // Paused, so a busy machine's playing clock cannot move the position between the seek and
  // the reading.
  e->DVD_Pause();
  Command(p, V::kSeekForwardCommand);
  int position = -1;
  ASSERT_EQ(e->DVD_GetPosition(&position), 0);
  EXPECT_EQ(position, 0);
  for (int code : {5, 5, 8, 2, 8}) p->OnSeekBarScroll(code);
  ASSERT_EQ(e->DVD_GetPosition(&position), 0);
  EXPECT_EQ(position, 0);
  EXPECT_NE(p->PositionTimerId(), 0u);
}

TEST_F(DvdPaneTest, AnEjectedDiscLeavesOnlyTheEjectButton) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  Command(p, dvd::kTitleFirst);
  Command(p, V::kEjectCommand);
  EXPECT_EQ(p->GetPlayState(), dvd::kNoDisc);
  EXPECT_TRUE(Enabled(p, V::kEjectCommand));
  for (UINT id : {V::kPlayCommand, V::kStopCommand, V::kNextChapterCommand, V::kTitleMenuCommand})
    EXPECT_FALSE(Enabled(p, id)) << id;
  EXPECT_FALSE(Visible(p, V::kSeekBar));
  EXPECT_EQ(p->PositionText(), "");
  auto drive = plat::fs::GetDrive('D');
  ASSERT_TRUE(drive);
  EXPECT_FALSE(drive->mediaPresent);
}

TEST_F(DvdPaneTest, AudioOutputIndicatorShowsTheOutputInUse) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->SetAudioOutput(CAvDeck::DVD_AudioOutput_StereoMono), 0);
  Command(p, V::kAudioOutputCommand);
  EXPECT_EQ(Button(p, V::kAudioOutputCommand)->m_Mode, 0) << "mono";
  ASSERT_EQ(p->SetAudioOutput(CAvDeck::DVD_AudioOutput_Stereo), 0);
  Command(p, V::kAudioOutputCommand);
  EXPECT_EQ(Button(p, V::kAudioOutputCommand)->m_Mode, 1) << "stereo";
  // The settings ask for surround, which this engine does not change to: the indicator shows
  // the mono mix it still plays, not the setting.
  ASSERT_EQ(p->SetAudioOutput(CAvDeck::DVD_AudioOutput_StereoMono), 0);
  {
    settings::CSettingDlg record;
    record.m_DVDAudio = CAvDeck::DVD_AudioOutput_Surround;
    record.StoreSettings();
  }
  p->ApplySettings();
  EXPECT_EQ(p->GetAudioOutput(), CAvDeck::DVD_AudioOutput_StereoMono);
  EXPECT_EQ(Button(p, V::kAudioOutputCommand)->m_Mode, 0) << "mono, as the engine plays";
}

TEST_F(DvdPaneTest, AFailedRatingReadKeepsTheStoredRating) {
  {
    settings::CSettingDlg record;
    record.m_DVDRating = 2;
    record.StoreSettings();
  }
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  services_.ratingCode = -1;
  p->ApplySettings();
  EXPECT_EQ(settings::CSettingDlg().m_DVDRating, 2);
  services_.ratingCode = 4;
  p->ApplySettings();
  EXPECT_EQ(settings::CSettingDlg().m_DVDRating, 4);
}

TEST_F(DvdPaneTest, ScreenFitPlacesTheSurfaceTopmostOverTheScreen) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  HWND surface = p->GetSurface()->m_hWnd;
  struct Case {
    int mode;
    RECT expected;
  };
  for (const Case& c : {Case{3, {-170, 0, 1194, 768}}, Case{2, {0, 0, 1024, 768}}}) {
    ASSERT_EQ(p->SetScreenFit(c.mode), 0);
    RECT r{};
    GetWindowRect(surface, &r);
    EXPECT_EQ(r, c.expected) << c.mode;
    EXPECT_TRUE(GetWindowLong(surface, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(p->ScreenFitMode(), c.mode);
  }
  int allowed = -1, mode = -1;
  EXPECT_EQ(p->GetScreenFit(&allowed, &mode), 0);
  EXPECT_EQ(mode, 2);
  p->PlaceVideoInPane();
}

// The menus built from the disc's answers: ids, check marks and the Japanese language names.
TEST_F(DvdPaneTest, PopupMenusListTheDiscsTitlesChaptersAndStreams) {
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  CAvDeck* e = p->GetEngine();
  // Paused at once, so that the title's last second does not run out while the menus are read.
  Command(p, {dvd::kTitleFirst, dvd::kChapterFirst + 2, V::kPauseCommand});
  ASSERT_EQ(e->DVD_GetTitle(), 1);
  auto texts = [](const dvd::CDvdPopupMenu& m) {
    std::vector<std::string> out;
    for (const auto& i : m.Items()) out.push_back(i.text + "#" + std::to_string(i.id) + (i.checked ? "*" : ""));
    return out;
  };
  using S = std::vector<std::string>;
  dvd::CDvdTitleMenu titles(e);
  EXPECT_EQ(titles.Build(), 0);
  EXPECT_EQ(texts(titles), (S{"1#29000*", "2#29001"}));
  dvd::CDvdChapterMenu chapters(e);
  EXPECT_EQ(chapters.Build(), 0);
  EXPECT_EQ(texts(chapters), (S{"1#22000", "2#22001", "3#22002*"}));
  dvd::CDvdAudioStreamMenu audio(e);
  EXPECT_EQ(audio.Build(), 1);
  EXPECT_EQ(texts(audio), (S{"日本語#20500*", "英語#20501"}));
  dvd::CDvdSubtitleMenu subtitles(e);
  EXPECT_EQ(subtitles.Build(), 1);
  EXPECT_EQ(texts(subtitles), (S{"字幕なし#20819*", "日本語#20700"}));
  EXPECT_NE(subtitles.GetMenu(), nullptr);
  dvd::CDvdAngleMenu angles(e);
  EXPECT_EQ(angles.Build(), 0);
  EXPECT_EQ(texts(angles), (S{"1#21000*"}));  // the navigation's current angle, 1
  dvd::CDvdScreenSizeMenu sizes(&container_);
  EXPECT_EQ(sizes.Build(), 1);
  ASSERT_EQ(sizes.Items().size(), 4u);
  EXPECT_TRUE(sizes.Items()[0].checked);
  EXPECT_FALSE(sizes.Items()[1].enabled) << "no resolution switch allowed";
  EXPECT_EQ(sizes.Items()[1].text, "解像度を1024×768にする");

  // Commands: the second audio stream, a chapter beyond the count (nothing, answer 1),
  // "字幕なし" while off (nothing), ids of other families (1).
  EXPECT_EQ(audio.OnCommand(dvd::kAudioFirst + 1), 1);
  int count = 0, current = -1;
  ASSERT_EQ(e->DVD_GetAudioStream(&count, &current), 0);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(chapters.OnCommand(dvd::kChapterFirst + 7), 1);
  EXPECT_EQ(e->DVD_GetChapter(), 3);
  EXPECT_EQ(subtitles.OnCommand(dvd::kSubtitleOff), 1);
  EXPECT_EQ(titles.OnCommand(dvd::kChapterFirst), 1);
  EXPECT_EQ(sizes.OnCommand(dvd::kScreenSizeFirst + 3), 1);
  EXPECT_EQ(p->ScreenFitMode(), 3);
  p->PlaceVideoInPane();

  // Without a source nothing is built.
  EXPECT_EQ(dvd::CDvdChapterMenu(nullptr).Build(), -1);
  EXPECT_EQ(dvd::CDvdSubtitleMenu(nullptr).Build(), -1);
  EXPECT_EQ(dvd::CDvdScreenSizeMenu(nullptr).Build(), -1);
}

// An audio CD of two sox-made tracks in E:, the only disc: the DVD screen plays it through the
// engine and the media-control wrapper follows it.
TEST_F(DvdPaneTest, AnAudioCdPlaysItsTracksAndTheWrapperFollows) {
  ASSERT_TRUE(plat::fs::RemoveDrive('D'));
  PutAudioCd({3, 4});
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  CCdAudioPlayer& player = *p->CdPlayer();
  ASSERT_TRUE(player.IsReady());
  EXPECT_EQ(player.Drive(), 'E');
  EXPECT_EQ(p->GetActiveDrive(), 'E');
  EXPECT_EQ(player.GetMode(), kCdModeStop);
  EXPECT_EQ(player.GetCurrentTrack(), 0);

  // Every track checked at first; a changed flag stays while the count does.
  EXPECT_EQ(player.GetTrackCount(), 2);
  EXPECT_EQ(player.CheckedCount(), 2);
  player.SetTrackChecked(1, false);
  EXPECT_EQ(player.CheckedCount(), 1);
  EXPECT_EQ(player.GetTrackCount(), 2);
  EXPECT_FALSE(player.IsTrackChecked(1));
  EXPECT_FALSE(player.IsTrackChecked(5));

  Command(p, V::kPlayCommand);
  EXPECT_EQ(player.GetMode(), kCdModePlay);
  EXPECT_EQ(player.GetCurrentTrack(), 1);
  Command(p, dvd::kTrackFirst + 1);
  EXPECT_EQ(player.GetCurrentTrack(), 2);
  EXPECT_EQ(p->PositionText().substr(8), "/00:00:07");
  Command(p, V::kPauseCommand);
  EXPECT_EQ(player.GetMode(), kCdModePause);

  // The track menu in the CD screen's context menu, and in the DVD screen's while it plays
  // the CD: the CD's menu with its repeat items, no disc menus or subtitles.
  for (int mode : {3, 2}) {
    video::SurfaceMenuState state;
    state.screenMode = mode;
    p->FillSurfaceMenu(&state);
    EXPECT_EQ(state.audioCd, mode == 2);
    EXPECT_TRUE(state.cdPresent);
    ASSERT_EQ(state.tracks.items.size(), 2u);
    EXPECT_TRUE(state.tracks.items[1].checked);
    std::vector<std::string> texts;
    for (const video::MenuItem& item : video::SurfaceMenu(state)) texts.push_back(item.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "リピート－全曲"), texts.end()) << mode;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "字幕"), texts.end()) << mode;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "ﾙｰﾄﾒﾆｭｰ表示"), texts.end()) << mode;
  }

  Command(p, V::kEjectCommand);
  EXPECT_FALSE(player.IsReady());
  EXPECT_EQ(player.GetTrackCount(), 0);
  EXPECT_EQ(player.CheckedCount(), 0);
}

// A DVD-Video disc and an audio CD at once: the DVD screen plays the DVD (the stack's drive
// order), with the DVD's context menu.
TEST_F(DvdPaneTest, WithADvdAndAnAudioCdTheDvdPlays) {
  PutAudioCd({3});
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetActiveDrive(), 'D');
  Command(p, dvd::kTitleFirst);
  EXPECT_EQ(p->GetEngine()->DVD_GetNumChapters(-1), 3);
  video::SurfaceMenuState state;
  state.screenMode = 2;
  p->FillSurfaceMenu(&state);
  EXPECT_FALSE(state.audioCd);
  EXPECT_FALSE(state.chapterIsTracks);
  EXPECT_FALSE(state.subtitle.items.empty());
}

// The CD menu's repeat: a track that ends by itself plays again (repeat one), the disc that
// ends by itself starts again from its first track (repeat all); without repeat it goes on.
// The media clock is the test's, so the tracks end when the test moves it.
TEST_F(DvdPaneTest, TheCdRepeatsATrackOrTheWholeDisc) {
  ASSERT_TRUE(plat::fs::RemoveDrive('D'));
  PutAudioCd({1, 1});
  media::SetTestClockMs(0);
  struct ClockBack {
    ~ClockBack() { media::SetTestClockMs(std::nullopt); }
  } clockBack;
  CVideoViewDVD* p = MakeDvdPane();
  ASSERT_NE(p, nullptr);
  ::KillTimer(p->m_hWnd, V::kStateTimer);  // the test gives the ticks
  CAvDeck* e = p->GetEngine();
  // A tick, the track's end by itself (the engine moves on to `ended`), and the next tick.
  auto runOut = [&](const std::function<bool()>& ended) {
    p->OnStateTick();
    media::AdvanceTestClockMs(1500);
    ASSERT_TRUE(WaitFor(ended));
    p->OnStateTick();
  };
  auto nextTrack = [&] { return e->DVD_GetChapter() == 2; };

  Command(p, video::kRepeatTrack);
  EXPECT_EQ(p->CdPlayer()->RepeatMode(), 1);
  Command(p, V::kPlayCommand);
  runOut(nextTrack);
  EXPECT_EQ(e->DVD_GetChapter(), 1);

  Command(p, video::kRepeatAll);
  Command(p, dvd::kTrackFirst + 1);  // the last track, chosen by the user
  runOut([&] { return e->DVD_GetCurrentState() == 1; });
  EXPECT_EQ(e->DVD_GetChapter(), 1);
  EXPECT_EQ(e->DVD_GetCurrentState(), 2);

  Command(p, video::kRepeatNone);
  runOut(nextTrack);
  EXPECT_EQ(e->DVD_GetChapter(), 2);
}

// The numbered families' pattern over a source of any size: the 1000 cap, the check mark
// and numbers beyond the count.
class CountedMenu : public dvd::CDvdNumberedMenu {
 public:
  CountedMenu(int count, int current, bool ok = true)
      : CDvdNumberedMenu(dvd::kTitleFirst, dvd::kTitleLast), count_(count), current_(current), ok_(ok) {}
  std::vector<int> played;

 protected:
  bool Query(int* count, int* current) override {
    *count = count_, *current = current_;
    return ok_;
  }
  int Act(int n) override {
    played.push_back(n);
    return n == 13 ? -1 : 0;
  }
  int count_, current_;
  bool ok_;
};

TEST(DvdMenus, NumberedFamiliesCapAtAThousandAndPlayOnlyWhatExists) {
  struct Case {
    int count, current, result;
    std::size_t items;
  };
  for (const Case& c : {Case{0, -1, 0, 0}, Case{3, 2, 0, 3}, Case{999, 0, 0, 999}, Case{1000, 1, 1, 1000},
                        Case{1200, 1, 1, 1000}}) {
    CountedMenu m(c.count, c.current);
    EXPECT_EQ(m.Build(), c.result) << c.count;
    ASSERT_EQ(m.Items().size(), c.items) << c.count;
    if (c.items) {
      EXPECT_EQ(m.Items().back().id, dvd::kTitleFirst + UINT(c.items - 1));
      EXPECT_EQ(m.Items().back().text, std::to_string(c.items));
    }
    for (std::size_t i = 0; i < m.Items().size(); ++i) EXPECT_EQ(m.Items()[i].checked, int(i) + 1 == c.current);
  }
  CountedMenu m(20, 1);
  EXPECT_EQ(m.OnCommand(dvd::kTitleFirst + 4), 1);
  EXPECT_EQ(m.OnCommand(dvd::kTitleFirst + 12), 0) << "refused by the engine";
  EXPECT_EQ(m.OnCommand(dvd::kTitleFirst + 25), 1) << "beyond the count: nothing";
  EXPECT_EQ(m.OnCommand(dvd::kChapterFirst), 1) << "another family's id";
  EXPECT_EQ(m.played, (std::vector<int>{5, 13}));
  EXPECT_EQ(CountedMenu(5, 1, false).Build(), -1);
  EXPECT_EQ(CountedMenu(5, 1, false).OnCommand(dvd::kTitleFirst), 0);
}

TEST(DvdMenus, LanguageNamesAreJapaneseCutAtTheFirstBlank) {
  EXPECT_EQ(dvd::MenuLanguageName(0x0411), "日本語");
  EXPECT_EQ(dvd::MenuLanguageName(0x0409), "英語");
  EXPECT_EQ(dvd::MenuLanguageName(0x047F), "");
}

}  // namespace
