// The surface's file player on files made by FFmpeg's own tool: end of stream closes it,
// mute, a paused player resumes, and the graph's events are not read after it is closed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/video_base.h"
#include "platform/media/clock.h"

namespace {

class PlayerTest : public video::testing::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    media::SetTestClockMs(1'000'000);
  }
  void TearDown() override {
    PaneTest::TearDown();
    media::SetTestClockMs(std::nullopt);
  }
  // Two seconds of test pattern and tone, in the given container and codecs.
  std::string MakeClip(const std::string& name, const std::string& codecs) {
    const std::string file = path(name);
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi "
                            "-i sine=frequency=440:sample_rate=48000 -t 2 " + codecs + " '" + file + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return file;
  }
  // Moves the clock past the clip's end and lets the graph post its completion.
  static void PlayToTheEnd(CDShowPlayer& player) {
    media::AdvanceTestClockMs(5000);
    player.graph()->Tick();
  }
};

TEST_F(PlayerTest, EndOfStreamClosesThePlayer) {
  for (const auto& [name, codecs] : {std::pair<std::string, std::string>{"clip.mpg", "-c:v mpeg2video -c:a mp2"},
                                     {"clip.mp4", "-c:v mpeg4 -c:a aac"}}) {
    SCOPED_TRACE(name);
    const std::string file = MakeClip(name, codecs);
    CVideoViewBase* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CVideoBase* surface = pane->GetSurface();
    surface->PlayFile(file);
    ASSERT_TRUE(surface->Player().IsOpen());
    EXPECT_EQ(surface->GetFileState(), CDShowPlayer::kRunning);
    EXPECT_EQ(container_.itemTexts.back(), file);
    HWND video = surface->Player().VideoWindow();
    EXPECT_EQ(GetParent(video), surface->m_hWnd);
    RECT v, s;
    GetWindowRect(video, &v);
    GetWindowRect(surface->m_hWnd, &s);
    EXPECT_EQ(v, s);  // over the whole client area
    PlayToTheEnd(surface->Player());
    Pump();  // WM_APP+12 at the surface
    EXPECT_FALSE(surface->Player().IsOpen());
    EXPECT_EQ(surface->GetFileState(), CDShowPlayer::kStopped);
    EXPECT_FALSE(IsWindow(video));
    DestroyWindow(pane->m_hWnd);
    Pump();
  }
}

TEST_F(PlayerTest, MuteFollowsThePaneAndTheCallAndPausedPlayerResumes) {
  const std::string file = MakeClip("clip.mpg", "-c:v mpeg2video -c:a mp2");
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  CVideoBase* surface = pane->GetSurface();
  container_.muted = 1;
  surface->PlayFile(file);
  EXPECT_TRUE(surface->IsFileMuted());
  EXPECT_EQ(surface->Player().graph()->volume(), 0);
  surface->SetFileMute(FALSE);
  EXPECT_FALSE(surface->IsFileMuted());
  EXPECT_EQ(surface->Player().graph()->volume(), 100);

  media::AdvanceTestClockMs(500);
  surface->PauseFile();
  EXPECT_EQ(surface->GetFileState(), CDShowPlayer::kPaused);
  const double at = surface->Player().graph()->position();
  media::AdvanceTestClockMs(500);
  EXPECT_DOUBLE_EQ(surface->Player().graph()->position(), at);
  media::FilterGraph* graph = surface->Player().graph();
  surface->PlayFile(file);  // resumes the same graph where it stood
  EXPECT_EQ(surface->Player().graph(), graph);
  EXPECT_EQ(surface->GetFileState(), CDShowPlayer::kRunning);
  media::AdvanceTestClockMs(250);
  EXPECT_DOUBLE_EQ(graph->position(), at + 0.25);
  EXPECT_EQ(container_.itemTexts.size(), 1u);  // published once, at the start
  surface->StopFile();
  EXPECT_FALSE(surface->Player().IsOpen());
}

TEST_F(PlayerTest, EventsQueuedAfterTheEndAreNotReadFromTheClosedGraph) {
  const std::string file = MakeClip("clip.mpg", "-c:v mpeg2video -c:a mp2");
  CVideoViewBase* pane = MakePane();
  ASSERT_NE(pane, nullptr);
  CDShowPlayer& player = pane->GetSurface()->Player();
  pane->GetSurface()->PlayFile(file);
  // Two completions wait in the queue when the first is handled.
  PlayToTheEnd(player);
  player.graph()->Run();
  player.graph()->Tick();
  player.OnGraphEvent();
  EXPECT_FALSE(player.IsOpen());
  Pump();  // the graph's announcements find nothing to read
}

}  // namespace
