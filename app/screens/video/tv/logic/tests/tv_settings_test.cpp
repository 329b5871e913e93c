/*
 * Checks the values derived from the settings (speeds, buffer length, voice mode, folders) and the
 * choice of the call that starts live TV. Each test is a table or a list of direct calls with no
 * state between rows, so a new case can be added anywhere.
 */
#include "app/screens/video/tv/logic/tv_settings.h"

#include <gtest/gtest.h>

#include "app/screens/video/tv/logic/live_start.h"

namespace {

TEST(TvSettings, SpeedsMinutesAndVoice) {
  // 12 * 0.1 isn't exactly 1.2 in binary floating point, so the speeds are compared with
  // `EXPECT_DOUBLE_EQ`, which allows a few units in the last place.
  EXPECT_DOUBLE_EQ(video::tv::SpeedForIndex(1, 12, 25), 1.0);
  EXPECT_DOUBLE_EQ(video::tv::SpeedForIndex(2, 12, 25), 1.2);
  EXPECT_DOUBLE_EQ(video::tv::SpeedForIndex(3, 12, 25), 2.5);
  EXPECT_DOUBLE_EQ(video::tv::SpeedForIndex(3, 5, 40), 4.0);
  // Only the first element names `std::pair`; the remaining braces take their type from it, so the
  // first one must keep the name.
  for (auto [setting, minutes] : {std::pair{0, 5}, {-3, 5}, {1, 1}, {30, 30}})
    EXPECT_EQ(video::tv::BufferMinutes(setting), minutes) << setting;
  for (auto [n, mode] : {std::pair{0, 1}, {1, 1}, {3, 3}, {4, 1}, {-1, 1}})
    EXPECT_EQ(video::tv::SetVoiceMode(n), mode) << n;
  // 3 goes to 4, which is out of range and so becomes 1; 0 goes to 1 by plain counting.
  for (auto [current, next] : {std::pair{1, 2}, {2, 3}, {3, 1}, {0, 1}})
    EXPECT_EQ(video::tv::NextVoiceMode(current), next) << current;
}

TEST(TvSettings, BufferFolderPerTunerWithItsVbiFile) {
  struct Case {
    const char* setting;
    int kind;
    const char* stored;
    const char* folder;
    const char* vbi;
  } const cases[] = {
      // An empty setting stands for the work folder; the VBI file follows it, not the raw setting.
      {"", 1, "C:\\Work\\Buffer", "C:\\Work\\Buffer\\Buffer1", "C:\\Work\\Buffer\\Buffer1\\rec.vbi"},
      {"", 2, "C:\\Work\\Buffer", "C:\\Work\\Buffer\\Buffer2", "C:\\Work\\Buffer\\Buffer2\\rec.vbi"},
      {"D:\\TS\\", 2, "D:\\TS\\", "D:\\TS\\Buffer2", "D:\\TS\\Buffer2\\rec.vbi"},
      {"D:\\TS", 1, "D:\\TS", "D:\\TS\\Buffer1", "D:\\TS\\Buffer1\\rec.vbi"},
  };
  for (const Case& c : cases) {
    // "D:\TS\" is stored with its trailing backslash, yet the joined folder has a single
    // separator. The kind changes the folder and the VBI file but not the stored setting.
    const auto p = video::tv::SetBufferFolder(c.setting, "C:\\Work", c.kind);
    EXPECT_EQ(p.setting, c.stored) << c.setting << c.kind;
    EXPECT_EQ(p.folder, c.folder) << c.setting << c.kind;
    EXPECT_EQ(p.vbiFile, c.vbi) << c.setting << c.kind;
  }
  // The record folder has no part per tuner, and a given setting comes back unchanged.
  EXPECT_EQ(video::tv::SetRecordFolder("", "C:\\Work"), "C:\\Work\\Record");
  EXPECT_EQ(video::tv::SetRecordFolder("E:\\Rec", "C:\\Work"), "E:\\Rec");
}

// In these rows RT leads to the RT preview with time shift 1, except for play without an overlay,
// which keeps the time shift but starts the preview without TS. Without RT, the mini player
// matters for play only when its time shift is off. A mode change asks for time shift 1 even with
// `kWatchTV`, and the two session-unlocked rows are the ones that don't set the levels first.
TEST(ChooseLiveStart, Table) {
  using video::tv::LiveStart;
  using Caller = video::tv::LiveStartCaller;
  struct Case {
    const char* what;
    Caller caller;
    // The four flags stand in the argument order of `ChooseLiveStart`; being all `bool`, swapped
    // values in a row would still compile.
    bool mini, rt, tsMini, overlay;
    LiveStart::Call call;
    int timeShift;
    bool levels;
  } const cases[] = {
      {"play with RT", Caller::kPlay, false, true, false, true, LiveStart::kStartRTPreview, 1, true},
      {"play with RT, no overlay", Caller::kPlay, false, true, false, false, LiveStart::kStartPreviewNoTS, 1, true},
      {"play without RT", Caller::kPlay, false, false, false, true, LiveStart::kWatchTV, 0, true},
      {"play in the mini player with time shift", Caller::kPlay, true, false, true, true, LiveStart::kWatchTV, 0, true},
      {"play in the mini player without", Caller::kPlay, true, false, false, true, LiveStart::kStartPreviewNoTS, 0,
       true},
      {"mode change without RT", Caller::kModeChange, false, false, false, true, LiveStart::kWatchTV, 1, true},
      {"mode change with RT", Caller::kModeChange, true, true, false, true, LiveStart::kStartRTPreview, 1, true},
      {"recording stopped", Caller::kRecordingStopped, true, false, false, true, LiveStart::kWatchTV, 0, true},
      {"session unlocked", Caller::kSessionUnlocked, false, false, false, true, LiveStart::kWatchTV, 0, false},
      {"session unlocked with RT", Caller::kSessionUnlocked, false, true, false, true, LiveStart::kStartRTPreview, 1,
       false},
  };
  for (const Case& c : cases) {
    const LiveStart s = video::tv::ChooseLiveStart(c.caller, c.mini, c.rt, c.tsMini, c.overlay);
    EXPECT_EQ(s.call, c.call) << c.what;
    EXPECT_EQ(s.timeShift, c.timeShift) << c.what;
    EXPECT_EQ(s.setLevelsFirst, c.levels) << c.what;
  }
}

}  // namespace
