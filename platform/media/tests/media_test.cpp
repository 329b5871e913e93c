// The media layer against FFmpeg's own tools: files the writer makes are read back by
// ffprobe and by the reader; the graph's position follows the test clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/audio_out.h"
#include "platform/media/clock.h"
#include "platform/media/filter_graph.h"
#include "platform/media/media_reader.h"
#include "platform/media/mpeg_writer.h"
#include "platform/media/test_card.h"
#include "platform/media/video_window.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/mapped_library.h"

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  return out;
}

class MediaTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    media::SetTestClockMs(std::nullopt);
    MachineRootTest::TearDown();
  }
  // Two seconds of test card and tone at 176x120.
  std::string MakeFile(int kbps) {
    const std::string file = path("clip.mpg");
    media::MpegWriter w;
    media::MpegSettings s;
    s.width = 176;
    s.height = 120;
    s.videoKbps = kbps;
    EXPECT_TRUE(w.Open(file, s));
    gfx::Canvas card(176, 120);
    std::vector<std::int16_t> tone(48000 / 25 * 2);
    for (int i = 0; i < 50; ++i) {
      media::DrawTestCard(card, "テスト", i * 40, "12:00:00");
      EXPECT_TRUE(w.WriteVideo(card));
      media::FillTone(tone.data(), 48000 / 25, 2, 48000, 1000, i * 1920);
      EXPECT_TRUE(w.WriteAudio(tone.data(), 48000 / 25));
    }
    EXPECT_TRUE(w.Close());
    return file;
  }
};

TEST_F(MediaTest, WriterMakesMpeg2ProgramStreamThatProbesAndDecodes) {
  const std::string file = MakeFile(2000);
  const std::string probe = Shell(
      "ffprobe -v error -show_entries format=format_name:stream=codec_name "
      "-of default=nw=1 '" +
      file + "'");
  EXPECT_NE(probe.find("codec_name=mpeg2video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_name=mp2"), std::string::npos) << probe;
  EXPECT_NE(probe.find("format_name=mpeg"), std::string::npos) << probe;
  // The video rate as ffprobe counts it: the pictures' bytes over their time.
  const double kbps = std::stod(Shell("ffprobe -v error -select_streams v -show_entries packet=size -of csv=p=0 '" +
                                      file + "' | awk '{s+=$1} END {print s*8/NR*25/1000}'"));
  EXPECT_NEAR(kbps, 2000, 60);

  media::MediaReader r;
  ASSERT_TRUE(r.Open(file));
  EXPECT_NEAR(r.duration(), 2.0, 0.15);
  EXPECT_EQ(r.width(), 176);
  int pictures = 0, sound = 0;
  for (media::Decoded u = r.Next(); u.kind != media::Decoded::kEnd; u = r.Next()) {
    if (u.kind == media::Decoded::kPicture) ++pictures;
    if (u.kind == media::Decoded::kSound) sound += int(u.sound.size() / 2);
  }
  EXPECT_EQ(pictures, 50);
  EXPECT_NEAR(sound, 96000, 2400);
}

// The file is whole 2048-byte packs (whole sectors on a disc), each opening with its pack
// header, the first also with the system header; every packet ends inside its pack.
TEST_F(MediaTest, WriterFileIsWholePacksEachWithItsHeader) {
  for (int kbps : {500, 2000, 9000}) {
    SCOPED_TRACE(kbps);
    std::FILE* f = std::fopen(MakeFile(kbps).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.size() % 2048, 0u);
    const auto byte = [&](std::size_t i) { return std::uint8_t(bytes[i]); };
    int video = 0, sound = 0;
    for (std::size_t pack = 0; pack < bytes.size(); pack += 2048) {
      ASSERT_EQ(bytes.compare(pack, 4, std::string("\0\0\1\xBA", 4)), 0) << pack;
      EXPECT_EQ(byte(pack + 4) & 0xC4, 0x44) << pack;  // MPEG-2 pack header
      std::size_t at = pack + 14;
      if (pack == 0) {
        EXPECT_EQ(byte(at + 3), 0xBB);
      }
      while (at < pack + 2048) {
        ASSERT_EQ(bytes.compare(at, 3, std::string("\0\0\1", 3)), 0) << at;
        video += byte(at + 3) == 0xE0;
        sound += byte(at + 3) == 0xC0;
        at += 6 + (std::size_t(byte(at + 4)) << 8 | byte(at + 5));
      }
      EXPECT_EQ(at, pack + 2048) << pack;
    }
    EXPECT_GT(video, 0);
    EXPECT_GT(sound, 0);
  }
}

TEST_F(MediaTest, GraphPositionFollowsClockRateAndPauseAndPostsCompletion) {
  const std::string file = MakeFile(1000);
  media::SetTestClockMs(1000);
  WNDCLASS wc;
  wc.lpszClassName = "MediaTestNotify";
  RegisterClass(&wc);
  HWND notify = CreateWindowEx(0, "MediaTestNotify", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  media::FilterGraph g;
  ASSERT_TRUE(g.RenderFile(file));
  g.SetNotifyWindow(notify, WM_USER + 1);
  ASSERT_TRUE(g.Run());
  media::AdvanceTestClockMs(500);
  EXPECT_DOUBLE_EQ(g.position(), 0.5);
  g.Pause();
  media::AdvanceTestClockMs(500);
  EXPECT_DOUBLE_EQ(g.position(), 0.5);
  g.SetRate(2.0);
  g.Run();
  media::AdvanceTestClockMs(250);
  EXPECT_DOUBLE_EQ(g.position(), 1.0);
  g.SetPosition(0.25);
  EXPECT_DOUBLE_EQ(g.position(), 0.25);
  media::AdvanceTestClockMs(5000);
  g.Tick();
  long code = 0;
  ASSERT_TRUE(g.GetEvent(&code));
  EXPECT_EQ(code, media::kEventComplete);
  EXPECT_EQ(g.state(), media::GraphState::kPaused);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, notify, WM_USER + 1, WM_USER + 1, 1));
  DestroyWindow(notify);
}

TEST_F(MediaTest, PausedGraphHoldsItsPictureAndRunningMovesIt) {
  const std::string file = MakeFile(1000);
  media::SetTestClockMs(0);
  WNDCLASS wc;
  wc.lpszClassName = "MediaTestOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "MediaTestOwner", "", WS_VISIBLE, 0, 0, 176, 120, nullptr, 0, nullptr);
  media::VideoWindow window(owner);
  media::FilterGraph g;
  ASSERT_TRUE(g.RenderFile(file));
  g.SetVideoWindow(&window);
  g.SetPosition(0.5);
  g.Pause();
  g.Tick();
  const gfx::Canvas first = window.picture();
  ASSERT_EQ(first.width(), 176);
  for (int i = 0; i < 5; ++i) g.Tick();
  EXPECT_TRUE(std::equal(first.data(), first.data() + 176 * 120, window.picture().data()));
  g.Run();
  media::AdvanceTestClockMs(1000);
  g.Tick();
  EXPECT_FALSE(std::equal(first.data(), first.data() + 176 * 120, window.picture().data()));
  g.SetVideoWindow(nullptr);
  DestroyWindow(owner);
}

// The picture's window passes the mouse to its owner, and answers which pixel of the picture
// lies under a point of the window (the picture is fitted to the window, keeping its shape).
TEST_F(MediaTest, ThePictureWindowHandsTheMouseToItsOwner) {
  WNDCLASS wc;
  wc.lpszClassName = "MediaTestOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "MediaTestOwner", "", WS_VISIBLE, 0, 0, 400, 300, nullptr, 0, nullptr);
  std::vector<std::pair<UINT, LPARAM>> got;
  SetWindowProc(owner, [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONUP) got.emplace_back(msg, l);
    return DefWindowProc(h, msg, w, l);
  });
  {
    media::VideoWindow window(owner);
    POINT p{};
    EXPECT_FALSE(window.PicturePoint({200, 150}, &p));  // no picture yet
    window.SetPicture(gfx::Canvas(200, 100));
    window.FitToOwner();
    SendMessage(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 60));
    SendMessage(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    EXPECT_EQ(got, (std::vector<std::pair<UINT, LPARAM>>{{WM_MOUSEMOVE, MAKELPARAM(30, 60)},
                                                         {WM_LBUTTONDOWN, MAKELPARAM(200, 150)}}));
    // 200 x 100 shown as 400 x 200 from y = 50.
    ASSERT_TRUE(window.PicturePoint({200, 150}, &p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    ASSERT_TRUE(window.PicturePoint({399, 249}, &p));
    EXPECT_EQ(p.x, 199);
    EXPECT_EQ(p.y, 99);
    EXPECT_FALSE(window.PicturePoint({200, 20}, &p));  // the black bar above it
  }
  SetWindowProc(owner, nullptr);
  DestroyWindow(owner);
}

}  // namespace

namespace {

// The card drawn frame after frame keeps only what stays the same: every frame equals the
// card drawn from nothing, across clock, name and size changes and the bar's wrap.
TEST(TestCard, FrameAfterFrameIsTheCardDrawnAnew) {
  struct Frame {
    int w, h;
    const char* name;
    std::int64_t ms;
    const char* clock;
  } const frames[] = {
      {352, 240, "ＮＨＫ総合", 0, "12:00:00"},      {352, 240, "ＮＨＫ総合", 40, "12:00:00"},
      {352, 240, "ＮＨＫ総合", 1000, "12:00:01"},   {352, 240, "テレビ東京", 1040, "12:00:01"},
      {352, 240, "テレビ東京", 3990, "12:00:03"},   {352, 240, "テレビ東京", 4010, "12:00:04"},
      {176, 120, "テレビ東京", 4050, "12:00:04"},   {176, 120, "ビデオ入力 1", 4090, ""},
      {176, 120, "ビデオ入力 1", 4130, "23:59:59"}, {320, 240, "ビデオ入力 1", 4170, "23:59:59"},
  };
  media::TestCard card;
  gfx::Canvas kept;
  for (const Frame& f : frames) {
    if (kept.width() != f.w || kept.height() != f.h) kept.Resize(f.w, f.h);
    gfx::Canvas fresh(f.w, f.h);
    card.Draw(kept, f.name, f.ms, f.clock);
    media::DrawTestCard(fresh, f.name, f.ms, f.clock);
    EXPECT_TRUE(std::equal(fresh.data(), fresh.data() + f.w * f.h, kept.data())) << f.name << " " << f.ms;
  }
}

}  // namespace

namespace {

bool Mapped(const std::string& file) { return plat::testing::LibraryMapped(file); }

// Whether the reader's codec library is mapped in this process.
bool CodecsLoaded() { return Mapped("libtplat_media_codecs.so"); }

// Recording (live TV's time-shift buffer) maps the encoders only: no demuxer, so none of the
// network and subtitle libraries libavformat pulls in.
TEST_F(MediaTest, RecordingMapsNoDemuxer) {
  if (CodecsLoaded()) GTEST_SKIP() << "an earlier case of this run opened a reader";
  media::MpegWriter w;
  media::MpegSettings s;
  s.width = 176;
  s.height = 120;
  ASSERT_TRUE(w.Open(path("rec.mpg"), s));
  EXPECT_TRUE(w.WriteVideo(gfx::Canvas(176, 120)));
  EXPECT_TRUE(w.Close());
  EXPECT_TRUE(Mapped("libtplat_media_writer.so"));
  EXPECT_FALSE(CodecsLoaded());
  EXPECT_FALSE(Mapped("libavformat.so"));
}

// Background music from a plain sound file maps the sound reader alone: no demuxer, and none
// of the network, crypto and disc libraries libavformat pulls in.
TEST_F(MediaTest, AGraphForTheSoundOfAPlainFileMapsNoDemuxer) {
  if (CodecsLoaded()) GTEST_SKIP() << "an earlier case of this run opened a reader";
  const std::string tune = path("tune.mp3");
  const std::string make = "ffmpeg -v error -y -f lavfi -i sine=frequency=330 -t 1 -c:a libmp3lame '" + tune + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  media::FilterGraph g;
  ASSERT_TRUE(g.RenderSoundFile(tune));
  EXPECT_NEAR(g.duration(), 1.0, 0.05);
  EXPECT_TRUE(Mapped("libtplat_media_sound.so"));
  EXPECT_FALSE(CodecsLoaded());
  EXPECT_FALSE(Mapped("libavformat.so"));
}

// An engine makes its reader and writer when it is made: FFmpeg is mapped only when one of
// them is opened.
TEST(MediaCodecs, LoadedByTheFirstOpenNotByMakingAReaderOrWriter) {
  if (CodecsLoaded()) GTEST_SKIP() << "an earlier case of this run opened one";
  media::MpegWriter writer;
  media::MediaReader reader;
  EXPECT_FALSE(CodecsLoaded());
  EXPECT_FALSE(reader.Open("/nonexistent/file.mpg"));
  EXPECT_TRUE(CodecsLoaded());
  EXPECT_EQ(reader.duration(), 0);
}

// The part of the next case that runs in a fresh process of this binary: a forked copy would
// inherit a sound system (and its notice) that an earlier case of this run started.
TEST(MediaNoSoundChild, TriesThreeTimes) {
  if (!::getenv("TARVO_NO_SOUND_CHILD")) GTEST_SKIP() << "runs only as the child of the case below";
  media::AudioOut first, second;
  const bool opened = first.Open() || second.Open() || first.Open();
  ::_exit(opened ? 1 : 0);
}

// On a machine without a sound card the program says so in one line of its own, however
// often it tries, instead of the sound library's own messages at every try. (A child process:
// the sound system starts once per process.)
TEST_F(MediaTest, WithoutASoundCardTheProgramSaysSoOnce) {
  plat::testing::WriteFile(path("no-cards.conf"), "");
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CONFIG_PATH", path("no-cards.conf").c_str(), 1);
    ::setenv("TARVO_NO_SOUND_CHILD", "1", 1);
    ::execl("/proc/self/exe", "media_child", "--gtest_filter=MediaNoSoundChild.TriesThreeTimes", nullptr);
    ::_exit(2);
  }
  ::close(pipeFds[1]);
  std::string err;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no device should open; stderr:\n" << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("no sound output"), std::string::npos) << err;
}

}  // namespace
