// Background music on sounds made by sox and FFmpeg's tool in several formats: each plays,
// the end of a file moves to the next, a folder of one file loops, a file with a video stream
// shows no window, a file that cannot be read gives Play 0, a name CP932 cannot hold plays,
// muting before Play keeps the new graph silent, and no step uses a graph that is gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "app/common/bgm/bg_music_player.h"
#include "platform/media/clock.h"
#include "platform/testing/mapped_library.h"
#include "platform/testing/window_fixture.h"

namespace {

// A sound catalogue: top folder "/Music" with folders "/Music/<name>"; the walk goes over
// the files in order.
class FakeCatalogue : public BgMusicCatalogue {
 public:
  bool available = true;
  std::vector<std::pair<std::string, int>> files;  // path, folder id
  std::map<std::string, int> folders;              // name -> id
  bool Available() const override { return available; }
  int FindFirstContentFile(BgMusicWalk& w) override {
    w.cursor = -1;
    return FindNextContentFile(w);
  }
  int FindNextContentFile(BgMusicWalk& w) override {
    if (++w.cursor >= int(files.size())) return 0;
    std::tie(w.path, w.folderId) = files[w.cursor];
    return 1;
  }
  bool Children(const std::string& path, std::vector<std::pair<std::string, int>>& out) override {
    out.clear();
    if (path == "/") out = {{"", 0}, {"/Music", 1}};
    if (path == "/Music")
      for (const auto& [name, id] : folders) out.push_back({"/Music/" + name, id});
    return true;
  }
};

class BgMusicTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    media::SetTestClockMs(1'000'000);
    parent_.Create("STATIC", "", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0);
    ASSERT_TRUE(player_.Create(&parent_));
    player_.SetCatalogue(&catalogue_);
    catalogue_.folders = {{"Jazz", 7}, {"サンプル音楽", 9}};
  }
  void TearDown() override {
    if (player_.m_hWnd) player_.DestroyWindow();
    if (parent_.m_hWnd) parent_.DestroyWindow();
    WindowTest::TearDown();
    media::SetTestClockMs(std::nullopt);
  }
  // One second of tone (or test pattern and tone) made by a command.
  std::string Make(const std::string& name, const std::string& command) {
    const std::string file = path(name);
    const std::string cmd = command + " '" + file + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return file;
  }
  std::string Tone(const std::string& name, const std::string& codec = "") {
    return Make(name, "ffmpeg -v error -y -f lavfi -i sine=frequency=330:sample_rate=44100 -t 1 " + codec);
  }
  // One second of sine made by sox.
  std::string Sox(const std::string& name) {
    const std::string file = path(name);
    const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + file + "' synth 1 sine 440";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return file;
  }
  // Past the end of the current file, and the event handled.
  void PlayToTheEnd() {
    media::AdvanceTestClockMs(2000);
    if (player_.graph()) player_.graph()->Tick();
    Pump();
  }

  CWnd parent_;
  CBgMusicPlayer player_;
  FakeCatalogue catalogue_;
};

TEST_F(BgMusicTest, EveryFormatPlays) {
  const std::string files[] = {
      Sox("sox.wav"),                                 Tone("lame.mp3", "-c:a libmp3lame"),
      Tone("vorbis.ogg", "-c:a libvorbis"),           Tone("lossless.flac", "-c:a flac"),
      Tone("aac.m4a", "-c:a aac"),                    Tone("音楽♪.flac", "-c:a flac"),  // ♪ is not in CP932
  };
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    ASSERT_EQ(player_.Play(f), 1);
    EXPECT_NEAR(player_.graph()->duration(), 1.0, 0.1);
    EXPECT_EQ(player_.graph()->state(), media::GraphState::kRunning);
    player_.Stop();
    EXPECT_FALSE(player_.HasGraph());
  }
}

// The plain sound files the music folder holds by default (WAVE, MP3) play without the
// demuxers' libraries; the first file that needs them (Ogg Vorbis) still plays.
TEST_F(BgMusicTest, PlainSoundFilesPlayWithoutTheDemuxers) {
  if (plat::testing::LibraryMapped("libavformat.so")) GTEST_SKIP() << "an earlier case of this run mapped it";
  for (const std::string& f : {Sox("plain.wav"), Tone("plain.mp3", "-c:a libmp3lame")}) {
    SCOPED_TRACE(f);
    ASSERT_EQ(player_.Play(f), 1);
    EXPECT_NEAR(player_.graph()->duration(), 1.0, 0.1);
    player_.Stop();
  }
  EXPECT_FALSE(plat::testing::LibraryMapped("libavformat.so"));
  ASSERT_EQ(player_.Play(Tone("vorbis.ogg", "-c:a libvorbis")), 1);
  EXPECT_EQ(player_.graph()->state(), media::GraphState::kRunning);
  EXPECT_TRUE(plat::testing::LibraryMapped("libavformat.so"));
}

TEST_F(BgMusicTest, EndOfFileMovesToTheNextAndTheFirstFollowsTheLast) {
  const std::string a = Tone("a.ogg", "-c:a libvorbis"), b = Tone("b.mp3", "-c:a libmp3lame");
  const std::string other = Tone("other.wav");
  catalogue_.files = {{a, 7}, {other, 9}, {b, 7}};
  ASSERT_EQ(player_.SelectFolder("Jazz", -1), 1);
  EXPECT_EQ(player_.FolderId(), 7);
  std::string first;
  ASSERT_EQ(player_.NextFile(first, 1), 1);
  ASSERT_EQ(player_.Play(first), 1);
  for (const std::string& expected : {b, a, b}) {
    PlayToTheEnd();
    ASSERT_TRUE(player_.HasGraph());
    EXPECT_EQ(player_.CurrentFile(), expected);
  }
}

TEST_F(BgMusicTest, AFolderOfOneFileLoops) {
  const std::string only = Tone("only.flac", "-c:a flac");
  catalogue_.files = {{only, 7}};
  player_.SelectFolder("Jazz", -1);
  std::string f;
  ASSERT_EQ(player_.NextFile(f, 1), 1);
  ASSERT_EQ(player_.Play(f), 1);
  for (int i = 0; i < 3; ++i) {
    PlayToTheEnd();
    ASSERT_TRUE(player_.HasGraph());
    EXPECT_EQ(player_.CurrentFile(), only);
    EXPECT_LT(player_.graph()->position(), 0.5);
  }
}

TEST_F(BgMusicTest, FolderChoice) {
  catalogue_.files = {{"x", 7}};
  EXPECT_EQ(player_.SelectFolder("Nowhere", -1), 1);
  EXPECT_EQ(player_.FolderId(), 9);  // the sample folder
  EXPECT_EQ(player_.SelectFolder("なし", -1), 1);
  EXPECT_EQ(player_.FolderId(), -1);
  std::string f;
  EXPECT_EQ(player_.NextFile(f, 1), 0);  // nothing plays
  EXPECT_EQ(player_.SelectFolder("", 12), 1);
  EXPECT_EQ(player_.FolderId(), 12);
  catalogue_.available = false;
  EXPECT_EQ(player_.SelectFolder("Jazz", -1), 0);
  EXPECT_EQ(player_.FolderId(), 12);
}

TEST_F(BgMusicTest, AVideoStreamShowsNoWindow) {
  const std::string clip = Make("clip.mp4", "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi "
                                            "-i sine=frequency=440:sample_rate=48000 -t 1 -c:v mpeg4 -c:a aac");
  ASSERT_EQ(player_.Play(clip), 1);
  for (int i = 0; i < 5; ++i) {
    media::AdvanceTestClockMs(100);
    player_.graph()->Tick();
    Pump();
  }
  EXPECT_EQ(::GetWindow(player_.m_hWnd, GW_CHILD), nullptr);
  EXPECT_EQ(::GetWindow(parent_.m_hWnd, GW_CHILD), player_.m_hWnd);
  EXPECT_EQ(::GetWindow(player_.m_hWnd, GW_HWNDNEXT), nullptr);
  EXPECT_FALSE(IsWindowVisible(player_.m_hWnd));
}

// A file that cannot be read: Play 0 and no graph; every call after it is harmless, and a
// next file that does not play ends the music instead of reading a graph that is gone.
TEST_F(BgMusicTest, ACorruptFileGivesPlayZeroAndNothingUsesAMissingGraph) {
  const std::string bad = path("bad.mp3");
  plat::testing::WriteFile(bad, std::string(4000, 'x'));
  EXPECT_EQ(player_.Play(bad), 0);
  EXPECT_FALSE(player_.HasGraph());
  player_.Stop();
  player_.Pause();
  player_.Resume();
  player_.OnGraphEvents();
  const std::string good = Tone("good.wav");
  catalogue_.files = {{good, 7}, {bad, 7}};
  player_.SelectFolder("Jazz", -1);
  std::string f;
  ASSERT_EQ(player_.NextFile(f, 1), 1);
  ASSERT_EQ(player_.Play(f), 1);
  PlayToTheEnd();  // the next is the bad file
  EXPECT_FALSE(player_.HasGraph());
  player_.OnGraphEvents();
  player_.Stop();
}

TEST_F(BgMusicTest, MutingBeforePlayKeepsTheNewGraphSilent) {
  const std::string f = Tone("quiet.ogg", "-c:a libvorbis");
  player_.SetMute(1);
  ASSERT_EQ(player_.Play(f), 1);
  EXPECT_EQ(player_.graph()->volume(), 0);
  EXPECT_EQ(player_.IsMuted(), 1);
  player_.SetMute(0);
  EXPECT_EQ(player_.graph()->volume(), 100);
  player_.Stop();
  ASSERT_EQ(player_.Play(f), 1);
  EXPECT_EQ(player_.graph()->volume(), 100);
  EXPECT_EQ(player_.IsMuted(), 0);
}

TEST_F(BgMusicTest, DestroyingTheWindowStopsTheMusic) {
  ASSERT_EQ(player_.Play(Tone("end.wav")), 1);
  player_.DestroyWindow();
  EXPECT_FALSE(player_.HasGraph());
}

}  // namespace
