// The library pane over the engine stand-in on MPEG-2 program streams of known length:
// duration, position and the seek steps, byte mode, the graph-release protocol when a new
// file is asked for while the old graph's stopped notice is still on its way, speeds over a
// pause, the resume position with the 80 % mark, and repeat.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/common/settings/settings_readers.h"
#include "app/screens/video/library/lib_rules.h"
#include "app/screens/video/pane/pane_rules.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/library/tests/lib_fixture.h"
#include "platform/media/clock.h"

namespace {

namespace lib = video::lib;
using V = CVideoViewLib;

class LibPane : public video::testing::LibPaneTest {
 protected:
  // Moves the media clock and lets the pane's position timer tick once.
  void Advance(int ms) {
    media::AdvanceTestClockMs(ms);
    Engine()->Pump();
    lib_->UpdateButtons(0);
    lib_->OnPositionTick();
  }
  bool Playing() { return Engine()->FILE_GetStatus() == kStatusPlaying; }
};

// The slide show takes a new interval and music category (with its id) from the pane at once,
// a running show too; the pane answers the show's answer.
TEST_F(LibPane, TheSlideShowTakesNewSettingsAtOnce) {
  CVideoViewLib* p = MakeLibPane();
  ASSERT_NE(p, nullptr);
  services_.slideCalls.clear();
  p->SetSlideInterval(8);
  EXPECT_EQ(services_.slideInterval, 8);
  services_.musicAnswer = 1;
  EXPECT_EQ(p->SetMusicFolder("ミュージック", 12), 1);
  EXPECT_EQ(services_.slideCalls, (std::vector<std::string>{"music ミュージック 12"}));
}

TEST_F(LibPane, DurationPositionAndSeekOfARecording) {
  const std::string file = MakeRecording("twenty.mpg", 20);
  ASSERT_NE(MakeLibPane(), nullptr);
  ASSERT_EQ(lib_->PlayFile(file, 2), 1);
  ASSERT_TRUE(PumpUntil([&] { return lib_->GetPlayState() == lib::kPlaying; }));
  EXPECT_NEAR(Engine()->FILE_GetTotalTime(), 20, 0.1);
  Advance(8000);
  EXPECT_EQ(lib_->TimeText(), "00:00:08/00:00:20");
  int thumb = -1, lo = -1, hi = -1, page = -1;
  lib_->GetSeekBar(&thumb, &lo, &hi, &page);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 15);  // 20 s less the last 5
  EXPECT_EQ(page, 15);
  EXPECT_EQ(thumb, int(15 * 8 / (Engine()->FILE_GetTotalTime() - 5)));  // truncated
  lib_->SeekForward();  // 8 + 15 stops 5 s before the end
  EXPECT_NEAR(Engine()->FILE_GetPosition(), 15, 0.1);
  lib_->SeekBack();
  EXPECT_NEAR(Engine()->FILE_GetPosition(), 0, 0.1);
  // Shown on screen: the time text and the seek bar with its buttons.
  EXPECT_TRUE(IsWindowVisible(lib_->GetControl(V::kSeekBar)->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(lib_->GetControl(V::kSeekForwardCommand)->m_hWnd));
  lib_->Stop(0);
  ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
  EXPECT_EQ(lib_->TimeText(), "");
}

TEST_F(LibPane, ByteModeStepsByHundredthsOfTheFile) {
  const std::string file = MakeRecording("bytes.mpg", 20);
  const auto size = std::int64_t(std::filesystem::file_size(file));
  ASSERT_NE(MakeLibPane(), nullptr);
  ASSERT_EQ(lib_->PlayFile(file, lib::kByteMode), 1);
  ASSERT_TRUE(PumpUntil([&] { return lib_->GetPlayState() == lib::kPlaying; }));
  EXPECT_EQ(lib_->FileMode(), lib::kByteMode);
  EXPECT_EQ(lib_->ByteStep(), size / 100);
  int thumb = -1, lo = -1, hi = -1, page = -1;
  lib_->GetSeekBar(&thumb, &lo, &hi, &page);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(page, 1);
  lib_->SeekForward();
  std::int64_t bytes = 0;
  ASSERT_EQ(Engine()->FILE_GetPlayFilePos(&bytes), 0);
  EXPECT_NEAR(double(bytes), double(size / 100), double(size) / 1000);
  lib_->GetSeekBar(&thumb, nullptr, nullptr, nullptr);
  EXPECT_EQ(thumb, 1);
  // No speeds, no winding and no seek buttons in byte mode.
  for (UINT id : {V::kSpeed2Command, V::kFastForwardCommand, V::kRewindCommand})
    EXPECT_FALSE(IsWindowEnabled(lib_->GetControl(id)->m_hWnd)) << id;
  EXPECT_FALSE(IsWindowVisible(lib_->GetControl(V::kSeekForwardCommand)->m_hWnd));
}

// A file the engine cannot open, and a byte-mode file smaller than 100 bytes: nothing plays,
// nothing divides by a zero step, the seek buttons and bar do nothing.
TEST_F(LibPane, SmallOrUnopenableByteModeFilesDoNotDivideByZero) {
  const std::string tiny = path("tiny.mpg");
  plat::testing::WriteFile(tiny, std::string(50, '\0'));
  ASSERT_NE(MakeLibPane(), nullptr);
  for (const std::string& f : {tiny, path("missing.mpg")}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(lib_->PlayFile(f, lib::kByteMode), 0);
    EXPECT_EQ(lib_->ByteStep(), 0);
    lib_->SeekForward();
    lib_->SeekBack();
    lib_->UpdateSeekBar();
    lib_->OnSeekBarScroll(SB_THUMBPOSITION);
  }
}

// The new file waits for the old graph's stopped notice: the stand-in announces the release
// when it happens, so the notice arrives after PlayFile has returned.
TEST_F(LibPane, ALateStoppedNoticeNeverEndsTheNewPlayback) {
  const std::string first = MakeRecording("first.mpg", 20);
  const std::string second = MakeRecording("second.mpg", 12);
  ASSERT_NE(MakeLibPane(), nullptr);
  ASSERT_EQ(lib_->PlayFile(first, 2), 1);
  ASSERT_TRUE(PumpUntil([&] { return lib_->GetPlayState() == lib::kPlaying; }));
  EXPECT_EQ(lib_->PlayFile(second, 2), 1);
  EXPECT_TRUE(lib_->IsReleasingGraph());
  EXPECT_EQ(lib_->PendingFile(), second);
  ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph() && Playing(); }));
  EXPECT_EQ(lib_->PendingFile(), "");
  // Every notice handled: the second file still plays.
  for (int i = 0; i < 50; ++i) PumpUntil([] { return true; });
  EXPECT_TRUE(Playing());
  EXPECT_NEAR(Engine()->FILE_GetTotalTime(), 12, 0.1);
  EXPECT_EQ(container_.itemTexts.back(), second);
}

TEST_F(LibPane, SpeedAfterPauseAndResume) {
  const std::string file = MakeRecording("speed.mpg", 20);
  ASSERT_NE(MakeLibPane(), nullptr);
  struct Case {
    int index;
    double speed;
  } cases[] = {{1, 1.0}, {2, 1.2}, {3, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ASSERT_EQ(lib_->PlayFile(file, 2), 1);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph() && Playing(); }));
    lib_->SetSpeedIndex(c.index);
    lib_->Pause();
    ASSERT_TRUE(PumpUntil([&] { return lib_->GetPlayState() == lib::kPaused; }));
    lib_->Play();
    ASSERT_TRUE(PumpUntil([&] {
      return std::abs(Engine()->FILE_GetSpeed() - c.speed) < 1e-9 && lib_->SpeedIndex() == c.index &&
             lib_->GetPlayState() == lib::kPlaying;
    }));
    lib_->Stop(0);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
    EXPECT_EQ(lib_->KeptSpeed(), 1.0);  // a stop ends the item: the next plays at normal speed
  }
  ASSERT_EQ(lib_->PlayFile(file, 2), 1);
  ASSERT_TRUE(PumpUntil([&] { return Playing(); }));
  EXPECT_EQ(Engine()->FILE_GetSpeed(), 1.0);
}

TEST_F(LibPane, ResumePositionAndTheEightyPercentMarkReachTheLibrary) {
  const std::string file = MakeRecording("resume.mpg", 20);
  ASSERT_NE(MakeLibPane(), nullptr);
  struct Case {
    double resume;
    int watched;
  } cases[] = {{5, 0}, {17, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resume);
    services_.resume = c.resume;
    services_.saved.clear();
    ASSERT_EQ(lib_->PlayFile(file, 2), 1);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph() && Playing(); }));
    Advance(0);
    EXPECT_NEAR(Engine()->FILE_GetPosition(), c.resume, 0.1);
    lib_->Stop(0);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
    ASSERT_EQ(services_.saved.size(), 1u);
    const auto& [p, position, duration, watched] = services_.saved[0];
    EXPECT_EQ(p, file);
    EXPECT_NEAR(position, c.resume, 0.1);
    EXPECT_NEAR(duration, 20, 0.1);
    EXPECT_EQ(watched, c.watched);
  }
}

// The end of a file: repeat one plays the library's item again, repeat all moves the
// library's list on (which plays the next row), no repeat stops.
TEST_F(LibPane, RepeatOneAndRepeatAll) {
  const std::string a = MakeRecording("a.mpg", 6);
  const std::string b = MakeRecording("b.mpg", 8);
  ASSERT_NE(MakeLibPane(), nullptr);
  library_.file = a;
  services_.onRowMove = [&](int) {
    library_.file = b;
    lib_->OnLibraryRequest(2);
  };
  lib_->OnLibraryRequest(4);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    while (lib_->RepeatMode() != mode) SendMessage(lib_->m_hWnd, WM_COMMAND, V::kRepeatCommand, 0);
    services_.rowMoves.clear();
    library_.file = a;
    lib_->OnLibraryRequest(2);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph() && Playing(); }));
    ASSERT_NEAR(Engine()->FILE_GetTotalTime(), 6, 0.1);
    media::AdvanceTestClockMs(7000);  // past the end
    ASSERT_TRUE(PumpUntil([&] {
      return Playing() && Engine()->FILE_GetPosition() < 1 && container_.itemTexts.size() > 1 &&
             container_.itemTexts.back() == (mode == 1 ? a : b);
    }));
    EXPECT_EQ(services_.rowMoves, mode == 1 ? std::vector<int>{} : std::vector<int>{1});
    for (int i = 0; i < 50; ++i) PumpUntil([] { return true; });
    EXPECT_TRUE(Playing());
    EXPECT_NEAR(Engine()->FILE_GetTotalTime(), mode == 1 ? 6 : 8, 0.1);
    lib_->Stop(0);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
  }
}

// Muted before anything plays: the next recording starts silent and the choice is stored.
TEST_F(LibPane, MutingBeforePlayKeepsTheRecordingSilent) {
  const std::string file = MakeRecording("mute.mpg", 6);
  ASSERT_NE(MakeLibPane(), nullptr);
  ASSERT_TRUE(Engine()->Audio_IsExecute());
  EXPECT_EQ(lib_->ToggleMute(), 1);
  EXPECT_EQ(container_.storedMutes, std::vector<int>{1});
  ASSERT_EQ(lib_->PlayFile(file, 2), 1);
  EXPECT_EQ(Engine()->FILE_GetMute(), 1);
  EXPECT_EQ(lib_->ToggleMute(), 1);
  EXPECT_EQ(Engine()->FILE_GetMute(), 0);
}

TEST_F(LibPane, GenreNoticesStopBeforeAChangeAndRequestsOutsideTheScreen) {
  ASSERT_NE(MakeLibPane(), nullptr);
  struct Case {
    int type, nextKind, result;
  } notices[] = {{4, 2, 1}, {10, 4, 1}, {5, 3, 0}, {6, 5, 1}, {16, 1, 1}, {8, 1, 1}, {7, 0, 1}};
  for (const Case& c : notices) {
    EXPECT_EQ(lib_->OnLibraryRequest(c.type), c.result) << c.type;
    EXPECT_EQ(lib_->NextKind(), c.nextKind) << c.type;
  }
  // Before the library changes its content everything stops.
  const std::string file = MakeRecording("change.mpg", 6);
  ASSERT_EQ(lib_->PlayFile(file, 2), 1);
  ASSERT_TRUE(PumpUntil([&] { return Playing(); }));
  EXPECT_EQ(lib_->OnLibraryRequest(13), 1);
  EXPECT_NE(Engine()->FILE_GetStatus(), kStatusPlaying);
  ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
  EXPECT_FALSE(Playing());
  // Outside the library screen a play request asks for it and waits.
  container_.mode = 1;
  lib_->OnLibraryRequest(2);
  EXPECT_EQ(container_.mainViewRequests.back(), std::make_pair(4, 1));
  EXPECT_EQ(container_.queued.back(), 2);
}

// The repeat button stands in the right column with the volume and mute buttons, inside the
// pane's frame, in both sizes of the video.
TEST_F(LibPane, TheRepeatButtonStaysInsideTheRightColumn) {
  ASSERT_NE(MakeLibPane(), nullptr);
  for (const BOOL big : {FALSE, TRUE}) {
    container_.bigVideo = big;
    lib_->SendMessage(WM_SIZE, 0, MAKELPARAM(846, 496));
    CRect repeat, volume;
    lib_->GetControl(CVideoViewLib::kRepeatCommand)->GetWindowRect(&repeat);
    ASSERT_NE(::GetDlgItem(lib_->m_hWnd, CVideoViewBase::kVolumeCommand), nullptr);
    ::GetWindowRect(::GetDlgItem(lib_->m_hWnd, CVideoViewBase::kVolumeCommand), &volume);
    EXPECT_GE(repeat.left, volume.left) << big;
    EXPECT_LE(repeat.right, volume.right) << big;
  }
}

// The library's slide show fills the large video it asked for; stopped, it gives the screen
// back to the library (the large video off). A single picture, or a show replaced by
// another request, leaves the layout as it is.
TEST_F(LibPane, AStoppedSlideShowGivesTheScreenBackToTheLibrary) {
  ASSERT_NE(MakeLibPane(), nullptr);
  container_.mode = 4;
  container_.bigVideo = TRUE;
  lib_->OnLibraryRequest(15);
  EXPECT_EQ(container_.bigToggles, 0);
  lib_->Stop(0);
  EXPECT_EQ(container_.bigToggles, 1);
  lib_->Stop(0);
  EXPECT_EQ(container_.bigToggles, 1) << "once";
  lib_->OnLibraryRequest(3);
  lib_->Stop(0);
  EXPECT_EQ(container_.bigToggles, 1) << "a picture on its own";
  lib_->OnLibraryRequest(15);
  lib_->OnLibraryRequest(15);  // the show started again: still the large video
  EXPECT_EQ(container_.bigToggles, 1);
  lib_->Stop(0);
  EXPECT_EQ(container_.bigToggles, 2);
}

// Movies and sounds play on the surface's player, which takes the system's form of a path:
// a library path with Japanese in it still plays.
TEST_F(LibPane, MoviesAndSoundsWithJapaneseNamesPlayOnTheSurface) {
  ASSERT_NE(MakeLibPane(), nullptr);
  CVideoBase* surface = lib_->GetSurface();
  ASSERT_NE(surface, nullptr);
  struct Case {
    int genreNotice, request;
    const char* name;
  } cases[] = {{10, 11, "テスト映像.mpg"}, {6, 12, "朝の歌.mpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    library_.file = MakeRecording(c.name, 3);
    lib_->OnLibraryRequest(c.genreNotice);
    EXPECT_EQ(lib_->OnLibraryRequest(c.request), 1);
    EXPECT_EQ(surface->GetFileState(), 2);
    lib_->Stop(0);
    EXPECT_EQ(surface->GetFileState(), 0);
  }
}

// At full screen a recording keeps its 4:3 shape in the middle of the screen, corrected for
// the display, unless the user lets the picture fill the screen; pictures fill it.
TEST_F(LibPane, AFullScreenRecordingKeepsItsShape) {
  ASSERT_NE(MakeLibPane(), nullptr);
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  ASSERT_GT(cx, 0);
  ASSERT_GT(cy, 0);
  const RECT screen{0, 0, 1600, 900};
  const int narrow = 900 * 12 * cx / (15 * cy);  // code 48: width := height * 12 * CX / (15 * CY)
  struct Case {
    const char* name;
    int request;  // 0: the recording as the pane starts
    int squeeze2, aspect;
    RECT expected;
  } cases[] = {
      {"recording", 0, 0, 0, {200, 0, 1400, 900}},
      {"recording on a display of code 48", 0, 0, 48, {200 + (1200 - narrow) / 2, 0, 200 + (1200 - narrow) / 2 + narrow, 900}},
      {"recording, the whole screen allowed", 0, 1, 0, screen},
      {"pictures", 3, 0, 0, screen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.request) lib_->OnLibraryRequest(c.request);
    services_.aspectCode = c.aspect;
    settings::WriteUserDword(settings::kSection, "m_DspSqueeze2", DWORD(c.squeeze2));
    RECT r = screen;
    lib_->GetVideoRect(&r, 2);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    lib_->GetSurface()->SetFullScreen(FALSE);
  }
}

// The front-panel record follows the play state whatever the pane plays; only a recording is
// sent to the display (as a library file), anything else leaves the display idle.
TEST_F(LibPane, TheFrontPanelFollowsEveryKind) {
  const std::string file = MakeRecording("panel.mpg", 6);
  ASSERT_NE(MakeLibPane(), nullptr);
  ASSERT_EQ(lib_->PlayFile(file, 2), 1);
  ASSERT_TRUE(PumpUntil([&] { return lib_->GetPlayState() == lib::kPlaying; }));
  Advance(2000);
  int sent = container_.frontPanelUpdates;
  lib_->UpdateButtons(0);
  FrontPanelInfo info;
  lib_->GetFrontPanelInfo(&info);
  EXPECT_EQ(info.kind, 4);
  EXPECT_EQ(info.state, video::FrontPanelStateCode(lib::kPlaying));
  EXPECT_NEAR(info.position, 2, 0.5);
  EXPECT_GT(container_.frontPanelUpdates, sent);
  lib_->Stop(0);
  ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
  struct Case {
    int genreNotice, kind, state;
  } cases[] = {{7, lib::kNone, lib::kNoContent}, {8, lib::kLinks, lib::kStopped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.genreNotice);
    lib_->OnLibraryRequest(c.genreNotice);
    lib_->Play();
    ASSERT_EQ(lib_->GetContentKind(), c.kind);
    sent = container_.frontPanelUpdates;
    lib_->UpdateButtons(0);
    lib_->GetFrontPanelInfo(&info);
    EXPECT_EQ(info.state, video::FrontPanelStateCode(c.state));
    EXPECT_EQ(info.position, 0);
    EXPECT_EQ(container_.frontPanelUpdates, sent) << "nothing is sent for this kind";
    EXPECT_NE(plat::testing::ReadFile(path("run/lcd/state")).find("show=idle"), std::string::npos);
    lib_->OnLibraryRequest(4);
    lib_->OnLibraryRequest(2);  // a recording again (the library names no file: nothing plays)
    ASSERT_EQ(lib_->GetContentKind(), lib::kRecording);
  }
}

// Pictures: the mute button mutes the show's music, and unmuting gives the sound back also
// when the system volume was muted, as it does for a recording.
TEST_F(LibPane, UnmutingPicturesUnmutesTheSystemVolume) {
  ASSERT_NE(MakeLibPane(), nullptr);
  lib_->OnLibraryRequest(5);
  lib_->OnLibraryRequest(15);  // the slide show
  ASSERT_EQ(lib_->GetContentKind(), lib::kPictures);
  Engine()->Audio_ToggleMute(1);
  ASSERT_EQ(Engine()->Audio_IsMuted(1), 1);
  EXPECT_EQ(lib_->ToggleMute(), 1);
  EXPECT_EQ(services_.slideMusicMuted, 1);
  EXPECT_EQ(Engine()->Audio_IsMuted(1), 1) << "muting leaves the system volume as it is";
  EXPECT_EQ(lib_->ToggleMute(), 1);
  EXPECT_EQ(services_.slideMusicMuted, 0);
  EXPECT_EQ(Engine()->Audio_IsMuted(1), 0);
  EXPECT_EQ(container_.storedMutes, (std::vector<int>{1, 0}));
  // Music muted already: muting sets nothing again.
  services_.slideMusicMuted = 1;
  services_.slideMutes.clear();
  EXPECT_EQ(lib_->ToggleMute(), 1);
  EXPECT_TRUE(services_.slideMutes.empty());
}

// The surface menu's category commands: the id less its genre's base is the category.
TEST_F(LibPane, CategoryCommandsOpenTheirGenresCategory) {
  ASSERT_NE(MakeLibPane(), nullptr);
  struct Case {
    UINT id;
    int category, genre;
  } cases[] = {{25000, 0, 1},    {29999, 4999, 1}, {30000, 0, 2},   {34999, 4999, 2},
               {35003, 3, 3},    {39999, 4999, 3}, {40000, 0, 4},   {44999, 4999, 4}};
  for (const Case& c : cases) {
    services_.categories.clear();
    lib_->SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(services_.categories, (std::vector<std::pair<int, int>>{{c.category, c.genre}})) << c.id;
  }
  // Ids beside the range are no category commands; without the main view nothing opens.
  services_.categories.clear();
  for (UINT id : {24999u, 45000u}) lib_->SendMessage(WM_COMMAND, id, 0);
  container_.mainView = FALSE;
  lib_->SendMessage(WM_COMMAND, 30001, 0);
  EXPECT_TRUE(services_.categories.empty());
}

}  // namespace
