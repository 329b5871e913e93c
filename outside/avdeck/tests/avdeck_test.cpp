// The engine driven as the panes drive it: calls, the notices they post and the states they
// leave, with the media clock moved by hand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "include/avdeck.h"
#include "platform/base/global_memory.h"
#include "platform/fs/drives.h"
#include "platform/media/clock.h"
#include "platform/media/mpeg_writer.h"
#include "platform/media/test_card.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"
#include "platform/ui/screen.h"

namespace {

using Notice = std::pair<UINT, WPARAM>;

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  return out;
}

class AvDeckTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    media::SetTestClockMs(1'000'000);
    // The demo's channel table, as the channel set-up program writes it.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path",
                                   "C:\\Pellatune"),
              0);
    ASSERT_EQ(std::system((BuildDir() + "/bin/Pellatune").c_str()), 0);
    WNDCLASS wc;
    wc.lpszClassName = "AvDeckTestWindow";
    RegisterClass(&wc);
    notify_ = CreateWindowEx(0, "AvDeckTestWindow", "pane", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    video_ = CreateWindowEx(0, "AvDeckTestWindow", "video", WS_VISIBLE, 0, 0, 320, 240, nullptr, 0, nullptr);
  }
  void TearDown() override {
    for (CAvDeck* d : decks_) {
      d->Term();
      DestroyAvDeck(d);
    }
    DestroyWindow(video_);
    DestroyWindow(notify_);
    media::SetTestClockMs(std::nullopt);
    MachineRootTest::TearDown();
  }
  CAvDeck& Deck(unsigned kind, int index) {
    CAvDeck* d = CreateAvDeck(nullptr, notify_, video_);
    EXPECT_NE(d->Init(kind, index, 1), 0);
    decks_.push_back(d);
    return *d;
  }
  // The notices posted to the pane since the last call; other windows' messages are handled.
  std::vector<MSG> Notices() {
    std::vector<MSG> out;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, 1)) {
      if (m.hwnd == notify_) out.push_back(m);
      else DispatchMessage(&m);
    }
    return out;
  }
  std::vector<Notice> Codes() {
    std::vector<Notice> out;
    for (const MSG& m : Notices()) out.push_back({m.message, m.wParam});
    return out;
  }
  void Advance(CAvDeck& d, std::int64_t ms) {
    media::AdvanceTestClockMs(ms);
    d.Pump();
  }
  void Optical(char letter, const std::string& folder) {
    plat::fs::DriveInfo info;
    info.letter = letter;
    info.kind = plat::fs::DriveKind::Optical;
    info.hostFolder = path(folder);
    info.fileSystem = "UDF";
    ASSERT_TRUE(plat::fs::SetDrive(info));
  }
  // The authored DVD-Video test disc in D: (its sound on the dummy driver).
  void TestDiscInD() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::fs::DriveInfo info;
    info.letter = 'D';
    info.kind = plat::fs::DriveKind::Optical;
    info.hostFolder = DVD_TEST_DISC;
    info.fileSystem = "UDF";
    info.label = "TEST_DVD";
    ASSERT_TRUE(plat::fs::SetDrive(info));
  }
  // An audio CD in E: (its tracks are the test's to write into path("cd")).
  void AudioCdInE() {
    plat::fs::DriveInfo info;
    info.letter = 'E';
    info.kind = plat::fs::DriveKind::Optical;
    info.hostFolder = path("cd");
    info.fileSystem = "CDFS";
    info.label = "Audio CD";
    ASSERT_TRUE(plat::fs::SetDrive(info));
  }
  std::string Clip(const std::string& file, int pictures) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    media::MpegWriter w;
    EXPECT_TRUE(w.Open(file, {176, 120, 25, 1000, 48000, 192}));
    gfx::Canvas card(176, 120);
    std::vector<std::int16_t> tone(1920 * 2);
    for (int i = 0; i < pictures; ++i) {
      media::DrawTestCard(card, "clip", i * 40, "00:00:00");
      w.WriteVideo(card);
      media::FillTone(tone.data(), 1920, 2, 48000, 880, i * 1920);
      w.WriteAudio(tone.data(), 1920);
    }
    EXPECT_TRUE(w.Close());
    return file;
  }

  HWND notify_ = nullptr, video_ = nullptr;
  std::vector<CAvDeck*> decks_;
};

TEST_F(AvDeckTest, PaneCallsPostTheirNoticesAndLeaveTheirStates) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  constexpr UINT kState = WM_AVDECK_PLAYSTATE, kChannel = WM_AVDECK_CHANNEL;
  struct Step {
    const char* call;
    std::function<void(CAvDeck&)> run;
    std::vector<Notice> posted;
    int status;  // TV_GetStatus afterwards
    int mode;    // TV_GetVCRMode afterwards
  };
  const Step steps[] = {
      {"before TV_Begin", [](CAvDeck&) {}, {}, kStatusIdle, kVcrModeTv},
      {"TV_Begin", [](CAvDeck& e) { e.TV_Begin(0); }, {}, kStatusStopped, kVcrModeTv},
      {"TV_Pellatune 4", [](CAvDeck& e) { e.TV_Pellatune(4); }, {{kChannel, 0}}, kStatusStopped, kVcrModeTv},
      {"TV_WatchTV", [](CAvDeck& e) { e.TV_WatchTV(); }, {{kState, 1}}, kStatusPlaying, kVcrModeTv},
      {"TV_Pause", [](CAvDeck& e) { e.TV_Pause(); }, {{kState, 2}}, kStatusPaused, kVcrModeTv},
      {"TV_Play", [](CAvDeck& e) { e.TV_Play(); }, {{kState, 1}}, kStatusPlaying, kVcrModeTv},
      {"TV_FastRewind", [](CAvDeck& e) { e.TV_FastRewind(); }, {{kState, 4}}, kStatusRewind, kVcrModeTv},
      {"TV_FastForward", [](CAvDeck& e) { e.TV_FastForward(); }, {{kState, 3}}, kStatusFastForward, kVcrModeTv},
      {"TV_SetSpeed 1.0", [](CAvDeck& e) { e.TV_SetSpeed(1.0); }, {{kState, 1}}, kStatusPlaying, kVcrModeTv},
      {"composite", [](CAvDeck& e) { e.TV_Pellatune(0x40001); }, {{kChannel, 4}}, kStatusPlaying, kVcrModeTv},
      {"S-video", [](CAvDeck& e) { e.TV_Pellatune(0x50001); }, {{kChannel, 5}}, kStatusPlaying, kVcrModeTv},
      {"unused key", [](CAvDeck& e) { e.TV_Pellatune(2); }, {{kChannel, 0}, {kState, 6}}, kStatusPlaying, kVcrModeTv},
      {"TV_NextChannel",
       [](CAvDeck& e) {
         e.TV_Pellatune(4);
         e.TV_NextChannel();
       },
       {{kChannel, 0}, {kChannel, 0}},
       kStatusPlaying,
       kVcrModeTv},
      {"TV_StartRecording",
       [](CAvDeck& e) { EXPECT_EQ(e.TV_StartRecording("a.mpg", 1000, 2, 0, 100), 0); },
       {{kState, 1}},
       kStatusPlaying,
       kVcrModeRecording},
      {"TV_Stop", [](CAvDeck& e) { EXPECT_EQ(e.TV_Stop(), 0); }, {{kState, 0}}, kStatusStopped, kVcrModeTv},
      {"TV_StartPreview_NoTS", [](CAvDeck& e) { e.TV_StartPreview_NoTS(); }, {{kState, 1}}, kStatusPreview, kVcrModeTv},
      {"TV_StartRecording alone",
       [](CAvDeck& e) {
         e.TV_Stop();
         e.TV_StartRecording("b.mpg", 1000, 2, 0, 100);
       },
       {{kState, 0}, {kState, 1}},
       kStatusRecording,
       kVcrModeRecording},
      {"TV_End", [](CAvDeck& e) { e.TV_End(); }, {}, kStatusIdle, kVcrModeTv},
  };
  d.TV_SetRecordingPath("C:\\Rec");
  std::filesystem::create_directories(path("drives/c/Rec"));
  for (const Step& s : steps) {
    s.run(d);
    EXPECT_EQ(Codes(), s.posted) << s.call;
    EXPECT_EQ(d.TV_GetStatus(), s.status) << s.call;
    int mode = -1;
    EXPECT_EQ(d.TV_GetVCRMode(&mode), 0);
    EXPECT_EQ(mode, s.mode) << s.call;
  }
  EXPECT_EQ(d.TV_GetChannel(), 6u);  // the key after 4 in the demo table
}

// The answers the TV pane relies on besides the transport: board, sound, mute, voice, the
// watching flag, preview mode and the recording's file name.
TEST_F(AvDeckTest, TvPaneCallsAnswerWhatThePaneReliesOn) {
  CAvDeck& d = Deck(kAvDeckKindTv, 1);
  EXPECT_NE(d.TV_IsResetDriver(), 0);  // Play then keeps the session instead of restarting it
  EXPECT_EQ(d.TV_ResetDriver(), 0);
  EXPECT_NE(d.IsWTunerCtrl(), 0);
  WORD composite = 0, svideo = 0;
  d.TV_GetVideoInNum(&composite, &svideo);
  EXPECT_EQ(composite, 1);
  EXPECT_EQ(svideo, 1);

  EXPECT_TRUE(d.Audio_IsExecute());
  const int max = d.Audio_GetMaxVolume(1);
  EXPECT_GT(max, 0);
  int v = -1;
  for (auto [set, want] : {std::pair{max / 2, max / 2}, {max + 5, max}, {-3, 0}}) {
    d.Audio_SetVolume(1, set);
    d.Audio_GetVolume(1, &v);
    EXPECT_EQ(v, want) << set;
  }
  EXPECT_EQ(d.Audio_IsMuted(1), 0);
  d.Audio_ToggleMute(1);
  EXPECT_EQ(d.Audio_IsMuted(1), 1);
  d.Audio_ToggleMute(1);
  EXPECT_EQ(d.Audio_IsMuted(1), 0);
  d.TV_SetMute(1);
  EXPECT_EQ(d.TV_GetMute(), 1);
  d.TV_SetMute(0);
  EXPECT_EQ(d.TV_GetMute(), 0);
  d.TV_SetVoiceMode(3);
  EXPECT_EQ(d.TV_GetVoiceMode(), 3);
  d.TV_SetVoiceMode(4);  // out of range: kept
  EXPECT_EQ(d.TV_GetVoiceMode(), 3);

  d.TV_Begin(0);
  d.TV_Pellatune(1);
  EXPECT_EQ(d.TV_IsWatchingTV(), 0);
  d.TV_WatchTV();
  EXPECT_NE(d.TV_IsWatchingTV(), 0);
  d.TV_SetPreviewMode(true);  // accepted; the start that follows decides the state
  EXPECT_EQ(d.TV_GetStatus(), kStatusPlaying);
  d.TV_StartRT_Preview();
  EXPECT_EQ(d.TV_GetStatus(), kStatusPreview);
  EXPECT_NE(d.TV_IsWatchingTV(), 0);
  d.TV_Stop();
  EXPECT_EQ(d.TV_IsWatchingTV(), 0);

  d.TV_SetRecordingPath("C:\\Rec");
  std::filesystem::create_directories(path("drives/c/Rec"));
  EXPECT_EQ(d.TV_GetRecordFileName(), nullptr);
  ASSERT_EQ(d.TV_StartRecordingAndPlay("20240501-1200-1.mpg", 1000, 2, 0, 100), 0);
  ASSERT_NE(d.TV_GetRecordFileName(), nullptr);
  EXPECT_STREQ(d.TV_GetRecordFileName(), "20240501-1200-1.mpg");
  d.TV_SetRecordFileName("20240501-1200-2.mpg");
  EXPECT_STREQ(d.TV_GetRecordFileName(), "20240501-1200-2.mpg");
  EXPECT_EQ(d.TV_Stop(), 0);
  EXPECT_EQ(d.TV_GetRecordFileName(), nullptr);
}

// The threads of this process, by id.
std::set<std::string> Threads() {
  std::set<std::string> ids;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(e.path().filename());
  return ids;
}

// How a thread of this process waits: on a futex without a time limit (a condition with
// nothing to wake it but another thread), with one, or otherwise (running, sleeping).
enum class Waiting { kUntimed, kTimed, kOther };
Waiting HowItWaits(const std::string& tid) {
  std::ifstream in("/proc/self/task/" + tid + "/syscall");
  long number = -1;
  std::string address, op, value, timeout;
  if (!(in >> number >> address >> op >> value >> timeout) || number != SYS_futex) return Waiting::kOther;
  return timeout == "0x0" ? Waiting::kUntimed : Waiting::kTimed;
}

// An engine with nothing to keep up with the clock sleeps until a call gives it something:
// its thread waits without a time limit; watching TV or an on-screen text puts it back into
// its steps, and the end of them lets it sleep again.
TEST_F(AvDeckTest, AnEngineWithNothingToDoSleepsUntilACall) {
  const std::set<std::string> before = Threads();
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  std::vector<std::string> started;
  for (const std::string& t : Threads())
    if (!before.count(t)) started.push_back(t);
  ASSERT_EQ(started.size(), 1u);  // the engine's thread
  const std::string engine = started.front();
  auto waits = [&](Waiting how) { return plat::testing::WaitUntil([&] { return HowItWaits(engine) == how; }); };
  EXPECT_TRUE(waits(Waiting::kUntimed));
  d.TV_Begin(0);
  EXPECT_TRUE(waits(Waiting::kUntimed));  // a session alone shows nothing
  d.TV_Pellatune(1);
  d.TV_WatchTV();
  EXPECT_TRUE(waits(Waiting::kTimed));
  d.TV_Stop();
  EXPECT_TRUE(waits(Waiting::kUntimed));
  d.DisplayString("CH 1", 1, 0);
  EXPECT_TRUE(waits(Waiting::kTimed));
  d.DisplayClear(1);
  EXPECT_TRUE(waits(Waiting::kUntimed));
  d.TV_End();
}

// On-screen texts: slot 1 top left, 2 top right, 3 bottom left, in green over the picture; a
// text with seconds goes when they are over, one without stays until cleared.
TEST_F(AvDeckTest, OnScreenTextsShowInTheirSlotsUntilDueOrCleared) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  d.TV_Begin(0);
  d.TV_Pellatune(1);
  d.TV_WatchTV();
  const RECT slotArea[] = {{}, {8, 4, 150, 30}, {170, 4, 312, 30}, {8, 206, 150, 236}};
  auto shown = [&](int slot) {
    Advance(d, 200);
    Notices();  // paints
    gfx::Canvas shot;
    EXPECT_TRUE(plat::ui::CaptureWindow(video_, shot));
    int green = 0;
    const RECT& r = slotArea[slot];
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) green += (shot.at(x, y) & 0xFFFFFF) == 0x00FF00u;
    return green > 20;
  };
  for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(shown(slot)) << slot;
  d.DisplayString("12", 1, 5);
  d.DisplayString("\x88\xea\x8e\x9e\x92\xe2\x8e\x7e", 2, 0);  // "一時停止" in CP932, no end
  d.DisplayString("WWWW", 3, 3);
  for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(shown(slot)) << slot;
  Advance(d, 3000);
  EXPECT_TRUE(shown(1));
  EXPECT_TRUE(shown(2));
  EXPECT_FALSE(shown(3));
  Advance(d, 2000);
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  d.DisplayClear(2);
  EXPECT_FALSE(shown(2));
  d.DisplayString("12", 1, 0);
  d.DisplayString("34", 3, 0);
  d.DisplayClear();
  for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(shown(slot)) << slot;
}

// An engine with nothing to show (a library engine while another copies its file to DVD, or
// after) still shows its texts, over black, until they are due.
TEST_F(AvDeckTest, OnScreenTextsShowAlsoWhenNothingPlays) {
  CAvDeck& d = Deck(kAvDeckKindLibrary, 2);
  auto green = [&] {
    Advance(d, 200);
    Notices();  // paints
    gfx::Canvas shot;
    EXPECT_TRUE(plat::ui::CaptureWindow(video_, shot));
    int n = 0;
    for (int y = 4; y < 30; ++y)
      for (int x = 170; x < 312; ++x) n += (shot.at(x, y) & 0xFFFFFF) == 0x00FF00u;
    return n;
  };
  EXPECT_EQ(green(), 0);
  d.DisplayString("\x92\xe2\x8e\x7e", 2, 3);  // "停止" in CP932, for 3 s
  EXPECT_GT(green(), 20);
  Advance(d, 3000);
  EXPECT_EQ(green(), 0);
}

// The channel strip's live window: a 94x94 window of its own shows the card at its shape
// (black above and below) as a preview without time shift.
TEST_F(AvDeckTest, PreviewInASmallWindowShowsTheCardThere) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  HWND live = CreateWindowEx(0, "AvDeckTestWindow", "live", WS_VISIBLE, 400, 0, 94, 94, nullptr, 0, nullptr);
  d.TV_Begin(0);
  d.TV_TVVelsipPreviewTV(live, 94, 94);
  EXPECT_EQ(d.TV_GetStatus(), kStatusPreview);
  EXPECT_NE(d.TV_IsWatchingTV(), 0);
  d.TV_Pellatune(1);
  Advance(d, 200);
  Notices();
  gfx::Canvas shot;
  ASSERT_TRUE(plat::ui::CaptureWindow(live, shot));
  ASSERT_EQ(shot.width(), 94);
  // 320x240 fitted into 94x94 is 94x70 at y 12: black above, the bars, the name band below.
  EXPECT_EQ(shot.at(47, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(shot.at(47, 91) & 0xFFFFFF, 0u);
  EXPECT_EQ(shot.at(47, 25) & 0xFFFFFF, 0x00C000u);  // the fourth bar, green
  EXPECT_EQ(shot.at(2, 78) & 0xFFFFFF, 0x101040u);   // the band's left edge
  d.TV_Stop();
  d.TV_End();
  EXPECT_EQ(d.TV_GetStatus(), kStatusIdle);
  EXPECT_EQ(d.TV_IsWatchingTV(), 0);
  DestroyWindow(live);
}

TEST_F(AvDeckTest, TimeShiftPositionsFollowTheClockAndTheBuffer) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  d.TV_SetBufferSizeMins(1);
  d.TV_Begin(0);
  d.TV_Pellatune(1);
  d.TV_WatchTV();
  struct Step {
    const char* what;
    std::function<void(CAvDeck&)> run;
    std::int64_t advanceMs;
    double start, end, cur;
  };
  const Step steps[] = {
      {"live", [](CAvDeck&) {}, 30000, 0, 30, 30},
      {"paused", [](CAvDeck& e) { e.TV_Pause(); }, 10000, 0, 40, 30},
      {"playing behind live", [](CAvDeck& e) { e.TV_Play(); }, 5000, 0, 45, 35},
      {"buffer full: start trails", [](CAvDeck&) {}, 40000, 25, 85, 75},
      {"seek before the buffer", [](CAvDeck& e) { e.TV_SetPosition(3); }, 0, 25, 85, 25},
      {"double speed", [](CAvDeck& e) { e.TV_SetSpeed(2.0); }, 10000, 35, 95, 45},
      {"rewind", [](CAvDeck& e) { e.TV_FastRewind(); }, 2000, 37, 97, 41},
  };
  for (const Step& s : steps) {
    s.run(d);
    Advance(d, s.advanceMs);
    double start = -1, end = -1, cur = -1;
    d.TV_GetPositionAll(&start, &end, &cur);
    EXPECT_DOUBLE_EQ(start, s.start) << s.what;
    EXPECT_DOUBLE_EQ(end, s.end) << s.what;
    EXPECT_DOUBLE_EQ(cur, s.cur) << s.what;
  }
}

TEST_F(AvDeckTest, FastPlayReachingLiveAsksForNormalSpeedThroughAPointerThatStaysValid) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  d.TV_Begin(0);
  d.TV_Pellatune(1);
  d.TV_WatchTV();
  Advance(d, 20000);
  d.TV_SetPosition(10);
  d.TV_SetSpeed(2.0);
  Notices();
  Advance(d, 5000);  // 10 + 10 = 20 < 25: still behind
  EXPECT_EQ(d.TV_GetStatus(), kStatusFastForward);
  Advance(d, 10000);  // would pass the live edge
  const double* speed = nullptr;
  for (const MSG& m : Notices())
    if (m.message == WM_AVDECK_PLAYSPEED) speed = reinterpret_cast<const double*>(m.wParam);
  ASSERT_NE(speed, nullptr);
  d.TV_GetStatus();  // other calls in between leave the value alone
  d.Pump();
  EXPECT_EQ(*speed, 1.0);
  d.TV_CallBackPlaySpeed(*speed);
  EXPECT_EQ(d.TV_GetSpeed(), 1.0);
  EXPECT_EQ(d.TV_GetStatus(), kStatusPlaying);
}

TEST_F(AvDeckTest, RecordingIsAnMpeg2ProgramStreamAtTheAskedRateAndLength) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  std::filesystem::create_directories(path("drives/c/Rec"));
  std::filesystem::create_directories(path("drives/c/TS"));
  d.TV_SetRecordingPath("C:\\Rec");
  d.TV_SetBufferPath("C:\\TS");
  d.TV_Begin(0);
  d.TV_Pellatune(8);
  d.TV_WatchTV();
  ASSERT_EQ(d.TV_StartRecording("show.mpg", 1500, 2, 0, 100), 0);
  EXPECT_STREQ(d.TV_GetRecordFileName(), "show.mpg");
  Advance(d, 3000);
  double start = -1, end = -1, cur = -1;
  d.TV_GetPositionAll(&start, &end, &cur);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  // The time-shift buffer is a real stream too, removed when watching stops.
  const std::string buffer = path("drives/c/TS/TimeShift0_0.mpg");
  ASSERT_TRUE(std::filesystem::exists(buffer));
  EXPECT_GT(std::filesystem::file_size(buffer), 3 * 1000 * 1000 / 8 / 2);  // 3 s at 1 Mbit/s, at least half
  ASSERT_EQ(d.TV_Stop(), 0);
  EXPECT_EQ(d.TV_GetRecordFileName(), nullptr);

  const std::string file = path("drives/c/Rec/show.mpg");
  const std::string probe = Shell(
      "ffprobe -v error -show_entries format=format_name,duration:stream=codec_name "
      "-of default=nw=1 '" +
      file + "'");
  EXPECT_NE(probe.find("codec_name=mpeg2video"), std::string::npos) << probe;
  EXPECT_NE(probe.find("format_name=mpeg"), std::string::npos) << probe;
  const double seconds = std::stod(probe.substr(probe.find("duration=") + 9));
  EXPECT_NEAR(seconds, 3.0, 0.1);
  const double kbps = std::stod(Shell("ffprobe -v error -select_streams v -show_entries packet=size -of csv=p=0 '" +
                                      file + "' | awk '{s+=$1} END {print s*8/NR*25/1000}'"));
  EXPECT_NEAR(kbps, 1500, 50);
  EXPECT_FALSE(std::filesystem::exists(buffer));
}

// Watching opens the buffer's first segment on the engine's thread, not the caller's; what
// is in it still counts from the call, and a stop before or during the open leaves no file.
TEST_F(AvDeckTest, TheBufferFollowsTheWatchingThatAskedForIt) {
  const std::string buffer = path("drives/c/TS/TimeShift0_0.mpg");
  const double bytesPerSecond = (1000 + 192) * 1000 / 8.0;  // 1 Mbit/s of pictures, 192 kbit/s of sound
  struct Case {
    const char* what;
    std::function<void(CAvDeck&)> run;  // after watching began
    bool kept;
    double seconds;  // of pictures in the buffer after one more second
  };
  const Case cases[] = {
      {"watching", [&](CAvDeck& e) { Advance(e, 2000); }, true, 3},
      {"stopped at once", [](CAvDeck& e) { e.TV_Stop(); }, false, 0},
      {"stopped after a while",
       [&](CAvDeck& e) {
         Advance(e, 2000);
         e.TV_Stop();
       },
       false, 0},
      {"watching again",
       [&](CAvDeck& e) {
         Advance(e, 2000);
         e.TV_Stop();
         e.TV_WatchTV();
       },
       true, 1},
      {"ended at once", [](CAvDeck& e) { e.TV_End(); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAvDeck& d = Deck(kAvDeckKindTv, 0);
    std::filesystem::create_directories(path("drives/c/TS"));
    d.TV_SetBufferPath("C:\\TS");
    d.TV_Begin(0);
    d.TV_Pellatune(8);
    d.TV_WatchTV();
    c.run(d);
    Advance(d, 1000);  // a pump waits for an open in flight
    ASSERT_EQ(std::filesystem::exists(buffer), c.kept);
    if (c.kept) {
      const auto size = double(std::filesystem::file_size(buffer));
      EXPECT_GT(size, (c.seconds - 0.5) * bytesPerSecond);
      EXPECT_LT(size, (c.seconds + 0.5) * bytesPerSecond);
      EXPECT_EQ(d.TV_Stop(), 0);
    }
    d.TV_End();
    EXPECT_FALSE(std::filesystem::exists(buffer));
  }
}

// A buffer that cannot be made leaves watching and its positions as they are, without a file.
TEST_F(AvDeckTest, WatchingGoesOnWithoutABufferThatCannotBeMade) {
  std::ofstream(path("drives/c/TS")) << "a file where the folder would go";
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  d.TV_SetBufferPath("C:\\TS");
  d.TV_Begin(0);
  d.TV_Pellatune(8);
  d.TV_WatchTV();
  Advance(d, 2000);
  EXPECT_EQ(d.TV_GetStatus(), kStatusPlaying);
  double start = -1, end = -1, cur = -1;
  d.TV_GetPositionAll(&start, &end, &cur);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(cur, 2);
  EXPECT_TRUE(std::filesystem::is_regular_file(path("drives/c/TS")));
  EXPECT_EQ(d.TV_Stop(), 0);
}

// High rates at both sizes give whole files of the asked rate and length.
TEST_F(AvDeckTest, RecordingsAtHighRatesAreWhole) {
  struct Case {
    WORD kbps;
    int resolution;
  };
  const Case cases[] = {{8000, 0}, {9800, 0}, {8000, 2}};
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  std::filesystem::create_directories(path("drives/c/Rec"));
  d.TV_SetRecordingPath("C:\\Rec");
  d.TV_Begin(0);
  d.TV_Pellatune(8);
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.kbps) + "-" + std::to_string(c.resolution) + ".mpg";
    SCOPED_TRACE(name);
    ASSERT_EQ(d.TV_StartRecording(name.c_str(), c.kbps, c.resolution, 0, 100), 0);
    for (int i = 0; i < 6; ++i) Advance(d, 500);
    EXPECT_EQ(d.TV_GetStatus(), kStatusRecording);
    EXPECT_EQ(d.TV_Stop(), 0);
    const std::string file = path("drives/c/Rec/" + name);
    const std::string duration = Shell("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "'");
    ASSERT_FALSE(duration.empty());
    EXPECT_NEAR(std::stod(duration), 3.0, 0.1);
    const double kbps = std::stod(Shell("ffprobe -v error -select_streams v -show_entries packet=size -of csv=p=0 '" +
                                        file + "' | awk '{s+=$1} END {print s*8/NR*25/1000}'"));
    EXPECT_NEAR(kbps, c.kbps, c.kbps / 50);
  }
}

// A recording whose file cannot be written (the file-size limit stands in for a full disk)
// stops and asks the pane to stop (+207), on the clock's pump and at the stop alike.
TEST_F(AvDeckTest, FailedRecordingWriteStopsTheRecordingAndIsReported) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  std::filesystem::create_directories(path("drives/c/Rec"));
  d.TV_SetRecordingPath("C:\\Rec");
  d.TV_Begin(0);
  d.TV_Pellatune(8);
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &saved);
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 256 * 1024;

  // On the pump: 3 s at 8 Mbit/s is far beyond the limit.
  ASSERT_EQ(d.TV_StartRecording("pump.mpg", 8000, 0, 0, 100), 0);
  Codes();
  ::setrlimit(RLIMIT_FSIZE, &small);
  for (int i = 0; i < 6; ++i) Advance(d, 500);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(d.TV_GetRecordFileName(), nullptr);
  EXPECT_NE(d.TV_GetStatus(), kStatusRecording);
  std::vector<Notice> codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), Notice{WM_AVDECK_STOPREQUEST, 0}), codes.end());

  // At the stop: the pictures since the last pump do not fit.
  ASSERT_EQ(d.TV_StartRecording("stop.mpg", 8000, 0, 0, 100), 0);
  Codes();
  ::setrlimit(RLIMIT_FSIZE, &small);
  media::AdvanceTestClockMs(3000);
  const int stopped = d.TV_Stop();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_NE(stopped, 0);
  codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), Notice{WM_AVDECK_STOPREQUEST, 0}), codes.end());
}

TEST_F(AvDeckTest, DvdFolderGoesBlankFormattedRecordedFinalizedAndOut) {
  Optical('D', "dvd");
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  const int drive = 'D' - 'A';
  int type = -1;
  struct Check {
    const char* stage;
    int answer, type, finalize;
  };
  auto expect = [&](const Check& c) {
    EXPECT_EQ(d.TV_ChkVRRecodingDrive(drive, &type), c.answer) << c.stage;
    if (c.answer >= 0) {
      EXPECT_EQ(type, c.type) << c.stage;
    }
    EXPECT_EQ(d.TV_IsFinalizeMedium(), c.finalize) << c.stage;
  };
  expect({"blank", 2, 0, 0});
  EXPECT_EQ(d.TV_GetFreeBlocks(drive), 2295104u);
  ASSERT_EQ(d.TV_LoadRecordingSDK(), 0);
  EXPECT_NE(d.TV_IsInitializeRecordingSDK(), 0);

  ASSERT_EQ(d.TV_StartFormat(1), 0);
  EXPECT_NE(d.TV_StartFormat(1), 0);  // one job at a time
  std::vector<int> progress;
  for (int i = 0; i < 3; ++i) {
    progress.push_back(d.TV_GetFormatPercentage());
    media::AdvanceTestClockMs(5000);
  }
  EXPECT_EQ(progress, (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(d.TV_EndFormat(), 0);
  expect({"formatted", 0, 1, 0});

  d.TV_Begin(0);
  d.TV_Pellatune(1);
  ASSERT_EQ(d.TV_StartCaptureDR("", 1000, 2, false, 100, 1, 0), 0);
  Advance(d, 1000);
  ASSERT_EQ(d.TV_Stop(), 0);
  expect({"recorded", 0, 1, 1});
  EXPECT_LT(d.TV_GetRecFreeBlocks(), 2295104u - 1);
  EXPECT_TRUE(std::filesystem::exists(path("dvd/DVD_RTAV/TITLE01.VRO")));

  ASSERT_EQ(d.TV_StartFinalize(), 0);
  EXPECT_NE(d.TV_OpenTray(drive), 0);  // not while writing
  media::AdvanceTestClockMs(10000);
  EXPECT_EQ(d.TV_GetFinalizePercentage(), 50);
  EXPECT_NE(d.TV_EndFinalize(), 0);  // ended early: left recorded
  expect({"finalize cancelled", 0, 1, 1});
  ASSERT_EQ(d.TV_StartFinalize(), 0);
  media::AdvanceTestClockMs(20000);
  EXPECT_EQ(d.TV_GetFinalizePercentage(), 100);
  EXPECT_EQ(d.TV_EndFinalize(), 0);
  expect({"finalized", 3, 1, 0});
  EXPECT_EQ(d.TV_GetFreeBlocks(drive), 0u);

  EXPECT_EQ(d.TV_OpenTray(drive), 0);
  expect({"ejected", -1, 0, 0});
}

// A pressed DVD-Video disc cannot be recorded on: the medium check says there is no usable
// medium, a format or a copy never starts, and its files stay. Ejecting it marks the drive
// empty and leaves the rest of the drive's entry (its relative folder) as it was.
TEST_F(AvDeckTest, APressedDiscIsNeverWrittenAndItsEjectChangesOnlyTheMediumFlag) {
  const std::string key = "System\\Drives\\D";
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, key, "Path", "drives/d"), 0);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, key, "Type", 5), 0);
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, key, "FileSystem", "UDF"), 0);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, key, "ReadOnly", 1), 0);
  plat::testing::WriteFile(path("drives/d/VIDEO_TS/VIDEO_TS.IFO"), "ifo");
  Clip(path("drives/c/Lib/clip.mpg"), 5);
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  const int drive = 'D' - 'A';
  int type = -1;
  EXPECT_EQ(d.TV_ChkVRRecodingDrive(drive, &type), 3);
  EXPECT_EQ(d.TV_GetFreeBlocks(drive), 0u);
  EXPECT_NE(d.TV_StartFormat(0), 0);
  EXPECT_NE(d.TV_StartFileDRPreview("C:\\Lib\\clip.mpg", 0, 0), 0);
  EXPECT_NE(d.TV_StartFinalize(), 0);
  EXPECT_TRUE(std::filesystem::exists(path("drives/d/VIDEO_TS/VIDEO_TS.IFO")));
  EXPECT_FALSE(std::filesystem::exists(path("drives/d/DVD_RTAV")));

  ASSERT_EQ(d.TV_OpenTray(drive), 0);
  EXPECT_EQ(d.TV_ChkVRRecodingDrive(drive, &type), -1);
  std::string stored;
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, key, "Path", &stored));
  EXPECT_EQ(stored, "drives/d");
  DWORD readOnly = 0;
  ASSERT_TRUE(plat::RegReadDword(HKEY_LOCAL_MACHINE, key, "ReadOnly", &readOnly));
  EXPECT_EQ(readOnly, 1u);
}

// The copy of a file to the medium runs on the recording tuner's instance; the end of its
// source goes to the window that asked for it (the library pane), not to the tuner's pane.
TEST_F(AvDeckTest, FileCopyToTheMediumReportsToTheWindowThatAskedForIt) {
  Optical('D', "dvd");
  plat::testing::WriteFile(path("dvd/.avdeck-medium"), "formatted 0");
  const std::string file = Clip(path("drives/c/Lib/clip.mpg"), 25);
  CAvDeck& tuner = Deck(kAvDeckKindTv, 0);
  HWND library = CreateWindowEx(0, "AvDeckTestWindow", "library", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  int type = -1;
  ASSERT_EQ(tuner.TV_ChkVRRecodingDrive('D' - 'A', &type), 0);
  Notices();
  tuner.TV_SetFileCopyNotifyWindow(library);
  ASSERT_EQ(tuner.TV_StartFileDRPreview("C:\\Lib\\clip.mpg", type, 0), 0);
  EXPECT_TRUE(std::filesystem::exists(path("dvd/DVD_RTAV/TITLE01.VRO")));
  std::vector<WPARAM> toLibrary;
  MSG m;
  while (PeekMessage(&m, library, 0, 0, 1))
    if (m.message == WM_AVDECK_PLAYSTATE) toLibrary.push_back(m.wParam);
  EXPECT_EQ(toLibrary, (std::vector<WPARAM>{kPlayStatePlaying, kPlayStateStopped}));
  EXPECT_TRUE(Codes().empty());  // nothing for the tuner's own pane
  tuner.TV_SetFileCopyNotifyWindow(nullptr);
  DestroyWindow(library);
}

TEST_F(AvDeckTest, DvdTitleFieldsRefuseTitlesLongerThanTheirSize) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  struct Case {
    std::size_t bytes;
    int menu, programme;  // the answers: menu nonzero and programme 0 accept
  };
  for (const Case& c : {Case{18, 1, 0}, Case{19, 1, 0}, Case{20, 0, 0}, Case{64, 0, 0}, Case{65, 0, -1}}) {
    const std::string title(c.bytes, 'a');
    EXPECT_EQ(d.TV_SetPVRMenuInformation(1, "Tarvo", title.c_str(), 2026, 12, 17, 6, 10, 0), c.menu) << c.bytes;
    EXPECT_EQ(d.TV_SetProgramInfo(title.c_str(), 2026, 12, 17, 6, 10, 0), c.programme) << c.bytes;
  }
  // 17 bytes and "…" (two in CP932) fit the menu.
  const std::string cut = std::string(17, 'a') + "\x81\x63";
  EXPECT_EQ(d.TV_SetPVRMenuInformation(1, "Tarvo", cut.c_str(), 2026, 12, 17, 6, 10, 0), 1);
}

TEST_F(AvDeckTest, FilePlayerReportsStatesAndTheEndOfTheFile) {
  const std::string file = Clip(path("drives/c/Lib/clip.mpg"), 25);
  CAvDeck& d = Deck(kAvDeckKindLibrary, 2);
  ASSERT_EQ(d.FILE_StartPlaying("C:\\Lib\\clip.mpg"), 0);
  d.Pump();
  EXPECT_EQ(Codes(), (std::vector<Notice>{{WM_AVDECK_PLAYSTATE, 1}, {WM_AVDECK_FILESTATE, 0}}));
  EXPECT_NEAR(d.FILE_GetTotalTime(), 1.0, 0.1);
  d.FILE_Pause();
  d.Pump();
  EXPECT_EQ(d.FILE_GetStatus(), kStatusPaused);
  d.FILE_SetPosition(0.5);
  EXPECT_DOUBLE_EQ(d.FILE_GetPosition(), 0.5);
  d.FILE_Play();
  Notices();
  media::AdvanceTestClockMs(2000);
  // The graph's own thread finds the end and posts the graph notice.
  bool graphEvent = false;
  plat::testing::WaitUntil([&] {
    for (const MSG& m : Notices()) graphEvent |= m.message == WM_AVDECK_GRAPHEVENT;
    return graphEvent;
  });
  ASSERT_TRUE(graphEvent);
  d.TvcEvent_GraphNotify();
  d.Pump();
  EXPECT_EQ(d.FILE_GetStatus(), kStatusStopped);
  d.FILE_DeleteGraph();
  d.Pump();
  std::vector<MSG> after = Notices();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back().message, WM_AVDECK_FILESTATE);
  EXPECT_EQ(after.back().lParam, 0);
}

// A mono 16-bit PCM WAV file of `seconds` of a tone, as sox makes the CD's tracks.
void WriteWav(const std::string& file, int seconds) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  const std::uint32_t rate = 44100, samples = rate * std::uint32_t(seconds), bytes = samples * 2;
  std::vector<std::int16_t> pcm(samples);
  media::FillTone(pcm.data(), int(samples), 1, int(rate), 440, 0);
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f), u32(36 + bytes), std::fwrite("WAVEfmt ", 1, 8, f), u32(16), u16(1), u16(1);
  u32(rate), u32(rate * 2), u16(2), u16(16), std::fwrite("data", 1, 4, f), u32(bytes);
  std::fwrite(pcm.data(), 2, samples, f);
  std::fclose(f);
}

TEST_F(AvDeckTest, AudioCdPlaysItsTracksAsChaptersOfOneTitle) {
  AudioCdInE();
  WriteWav(path("cd/Track02.wav"), 2);
  WriteWav(path("cd/Track01.wav"), 1);
  CAvDeck& d = Deck(kAvDeckKindDvd, 3);
  ASSERT_EQ(d.DVD_Begin(0), 0) << "no DVD-Video in any drive: the CD, whatever the flag";
  ASSERT_EQ(d.DVD_Begin(1), 0);
  EXPECT_EQ(d.DVD_GetCurrentState(), 1);
  EXPECT_EQ(d.DVD_GetActiveDrive(), 'E');
  EXPECT_FALSE(d.DVD_IsDriveDoorOpen());
  EXPECT_EQ(d.DVD_GetNumTitles(), 1);
  EXPECT_EQ(d.DVD_GetNumChapters(-1), -1) << "nothing playing yet";
  ASSERT_EQ(d.DVD_Play(), 0);
  EXPECT_EQ(d.DVD_GetCurrentState(), 2);
  EXPECT_EQ(d.DVD_GetNumChapters(-1), 2);
  EXPECT_EQ(d.DVD_GetChapter(), 1);
  int secs = 0;
  ASSERT_EQ(d.DVD_GetLength(&secs), 0);
  EXPECT_EQ(secs, 3);
  ASSERT_EQ(d.DVD_SetChapter(2), 0);
  EXPECT_EQ(d.DVD_GetChapter(), 2);
  ASSERT_EQ(d.DVD_GetPosition(&secs), 0);
  EXPECT_EQ(secs, 1);
  EXPECT_NE(d.DVD_SetChapter(3), 0);
  EXPECT_EQ(d.DVD_Pause(), 0);
  EXPECT_EQ(d.DVD_GetCurrentState(), 3);
  EXPECT_EQ(d.DVD_Stop(), 0);
  EXPECT_EQ(d.DVD_GetCurrentState(), 1);
  EXPECT_EQ(d.DVD_Eject('e'), 0);
  EXPECT_TRUE(d.DVD_IsDriveDoorOpen());
  EXPECT_EQ(d.DVD_Begin(1), -1);
}

// DVD-Video through the DVD stack on the authored disc.
TEST_F(AvDeckTest, DvdVideoPlaysThroughTheDvdStack) {
  TestDiscInD();
  CAvDeck& d = Deck(kAvDeckKindDvd, 3);
  ASSERT_EQ(d.DVD_Begin(0), 0);
  EXPECT_EQ(d.DVD_GetDecodeEngineType(), 1);
  EXPECT_FALSE(d.DVD_IsDriveDoorOpen());
  EXPECT_EQ(d.DVD_GetActiveDrive(), 'D');
  EXPECT_EQ(d.DVD_GetNumTitles(), 2);
  ASSERT_EQ(d.DVD_SetTitle(1), 0);
  EXPECT_EQ(d.DVD_GetTitle(), 1);
  EXPECT_EQ(d.DVD_GetNumChapters(-1), 3);
  ASSERT_EQ(d.DVD_SetChapter(2), 0);
  EXPECT_EQ(d.DVD_GetChapter(), 2);
  int secs = -1;
  ASSERT_EQ(d.DVD_GetLength(&secs), 0);
  EXPECT_EQ(secs, 3);
  int count = 0, current = -1, off = 0, valid = 0;
  DWORD lcid = 0;
  ASSERT_EQ(d.DVD_GetAudioStream(&count, &current), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(d.DVD_GetAudioLanguage(&valid, &lcid, 0), 0);
  EXPECT_TRUE(valid);
  EXPECT_NE(lcid, 0u);
  ASSERT_EQ(d.DVD_GetSubpicture(&count, &current, &off), 0);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(d.DVD_SetSubpicture(0, true), 0);
  ASSERT_EQ(d.DVD_GetSubpicture(&count, &current, &off), 0);
  EXPECT_EQ(off, 0);
  ULONG uops = 1;
  ASSERT_EQ(d.DVD_GetCurrentUOPS(&uops), 0);
  EXPECT_EQ(uops & 1, 0u);
  EXPECT_EQ(d.DVD_Stop(), 0);
  EXPECT_EQ(d.DVD_GetCurrentState(), 1);
  EXPECT_EQ(d.DVD_Eject('d'), 0);
  EXPECT_TRUE(d.DVD_IsDriveDoorOpen());
  EXPECT_EQ(d.DVD_Begin(0), -1);
}

// With an audio CD in one drive and a DVD-Video disc in another, the DVD plays, as the DVD
// stack's drive order has it; the flag the pane passes (an audio CD is present) does not
// choose the CD.
TEST_F(AvDeckTest, ADvdVideoDiscComesBeforeAnAudioCd) {
  TestDiscInD();
  AudioCdInE();
  WriteWav(path("cd/Track01.wav"), 1);
  CAvDeck& d = Deck(kAvDeckKindDvd, 3);
  ASSERT_EQ(d.DVD_Begin(1), 0);
  EXPECT_EQ(d.DVD_GetActiveDrive(), 'D');
  EXPECT_EQ(d.DVD_GetNumTitles(), 2);
  EXPECT_EQ(d.DVD_End(), 0);
}

// The DVD audio output, the audio capabilities and the parental settings are the DVD
// stack's: the output reaches the disc's session, the capabilities are the stack's own
// answer also with no disc playing, and the level and password hold across decks, guarded by
// the password, which never comes out.
TEST_F(AvDeckTest, DvdOutputAndParentalSettingsAreTheDvdStacks) {
  TestDiscInD();
  CAvDeck& d = Deck(kAvDeckKindDvd, 3);
  EXPECT_EQ(d.DVD_GetAudioCapabilities(), 4023);  // no S/PDIF on this machine
  int output = 0;
  EXPECT_NE(d.DVD_SetAudioOutput(8), 0) << "no disc session to play it";
  ASSERT_EQ(d.DVD_Begin(0), 0);
  ASSERT_EQ(d.DVD_SetAudioOutput(8), 0);
  ASSERT_EQ(d.DVD_GetAudioOutput(&output), 0);
  EXPECT_EQ(output, 8);
  ASSERT_EQ(d.DVD_SetAudioOutput(1), 0);
  ASSERT_EQ(d.DVD_GetAudioOutput(&output), 0);
  EXPECT_EQ(output, 1);
  ASSERT_EQ(d.DVD_SetParentalPassword("1234"), 0);
  EXPECT_NE(d.DVD_SetParentalLevel(3), 0);
  ASSERT_EQ(d.DVD_End(), 0);

  CAvDeck& other = Deck(kAvDeckKindDvd, 3);
  int level = 0;
  char held[256] = {};
  WORD country = 0;
  ASSERT_EQ(other.DVD_GetParentalSettings(&level, held, &country), 0);
  EXPECT_EQ(level, 8);
  EXPECT_STREQ(held, "********");
  ASSERT_EQ(other.DVD_SetParentalPassword("1234"), 0);
  ASSERT_EQ(other.DVD_SetParentalLevel(3), 0);
  ASSERT_EQ(d.DVD_GetParentalSettings(&level, held, &country), 0);
  EXPECT_EQ(level, 3);
}

TEST_F(AvDeckTest, LivePictureIsPaintedAndStillImagesComeFromAWorkerAtTheSameTime) {
  CAvDeck& d = Deck(kAvDeckKindTv, 0);
  d.TV_Begin(0);
  d.TV_Pellatune(4);
  d.TV_WatchTV();
  d.DisplayString("\x82\x53\x83\x60\x83\x83\x83\x93\x83\x6c\x83\x8b", 1, 0);  // "4チャンネル" in CP932
  std::atomic<bool> stop{false};
  std::atomic<int> stills{0};
  std::thread worker([&] {  // the channel strip's thread
    while (!stop) {
      HANDLE dib = nullptr;
      DWORD size = 0;
      if (d.TV_CaptureStillImage(&dib, &size) == 0 && dib) {
        auto* hdr = static_cast<const BITMAPINFOHEADER*>(plat::GlobalLock(dib));
        EXPECT_EQ(hdr->biBitCount, 24);
        EXPECT_EQ(size, sizeof(BITMAPINFOHEADER) + 960u * 240);
        plat::GlobalUnlock(dib);
        d.TV_FreeDibHandle(dib);
        ++stills;
      }
      double a, b, c;
      d.TV_GetPositionAll(&a, &b, &c);
    }
  });
  for (int i = 0; i < 20; ++i) {
    d.TV_Pellatune(i % 2 ? 4 : 1);
    Advance(d, 200);
  }
  d.TV_Pellatune(4);
  Advance(d, 200);
  stop = true;
  worker.join();
  EXPECT_GT(stills.load(), 0);
  Notices();
  gfx::Canvas shot;
  ASSERT_TRUE(plat::ui::CaptureWindow(video_, shot));
  // The card's fourth bar is green; the name band is dark blue.
  EXPECT_EQ(shot.at(160, 20) & 0xFFFFFF, 0x00C000u);
  EXPECT_EQ(shot.at(5, 200) & 0xFFFFFF, 0x101040u);
  if (const char* out = std::getenv("AVDECK_SCREENSHOT")) plat::ui::SaveScreenshot(out, video_);
}

}  // namespace
