// The surface's context menus: what is enabled from the DVD engine's state and prohibited
// operations, and from the audio CD player's mode.
#include "app/video/pane/surface_menus.h"

#include <gtest/gtest.h>

namespace {

using video::MenuItem;
using video::SurfaceMenuState;

// One mark per item that has a text: E enabled, g grayed, C enabled and checked, c grayed and checked.
std::string Marks(const std::vector<MenuItem>& items) {
  std::string s;
  for (const MenuItem& i : items)
    if (!i.text.empty()) s += i.checked ? (i.enabled ? 'C' : 'c') : (i.enabled ? 'E' : 'g');
  return s;
}

std::string NoBlanks(const char* marks) {
  std::string s;
  for (const char* p = marks; *p; ++p)
    if (*p != ' ') s += *p;
  return s;
}

// Marks in the order: play, stop, pause, fast forward, fast rewind, next, previous; the audio,
// subtitle and karaoke submenus; captions; root, title, chapter and angle menus; the title,
// chapter and angle submenus; full screen.
TEST(SurfaceMenus, DvdMenuFromStateAndProhibitedOperations) {
  struct Case {
    const char* what;
    int s;
    ULONG u;
    int playState;
    bool engine;
    int captions;
    const char* marks;
  } const cases[] = {
      {"playing", 2, 0, 2, true, 2, "gEEEEEE ggg E EEEE ggg E"},
      {"stopped", 1, 0, 1, true, 2, "EggEEEE ggg E EEEE ggg E"},
      {"engine paused", 3, 0, 2, true, 2, "EEgEEEE ggg E EEEE ggg E"},
      {"engine fast forward", 4, 0, 2, true, 2, "EEgEEEE ggg E EEEE ggg E"},
      {"FF and FR prohibited", 2, 0x100 | 0x200, 2, true, 2, "gEEggEE ggg E EEEE ggg E"},
      {"next and previous prohibited", 2, 0x80 | 0x40, 2, true, 2, "gEEEEgg ggg E EEEE ggg E"},
      {"menus prohibited", 2, 0x800 | 0x400 | 0x8000 | 0x4000, 2, true, 2, "gEEEEEE ggg E gggg ggg E"},
      {"one caption service", 2, 0, 2, true, 1, "gEEEEEE ggg g EEEE ggg E"},
      {"pane paused: transport only", 2, 0xFFFFFFFF, 3, true, 2, "EEgEEEE ggg g gggg ggg E"},
      {"no disc state", 0, 0, 2, true, 2, "ggggggg ggg g gggg ggg E"},
      {"no pane play state", 2, 0, 0, true, 2, "ggggggg ggg g gggg ggg E"},
      {"no engine", 2, 0, 2, false, 2, "ggggggg ggg g gggg ggg E"},
  };
  for (const Case& c : cases) {
    SurfaceMenuState st;
    st.screenMode = 2;
    st.dvdState = c.s;
    st.uops = c.u;
    st.playState = c.playState;
    st.hasEngine = c.engine;
    st.captionService = c.captions;
    EXPECT_EQ(Marks(video::SurfaceMenu(st)), NoBlanks(c.marks)) << c.what;
  }
}

TEST(SurfaceMenus, DvdMenuInFullScreenAndCaptions) {
  SurfaceMenuState st;
  st.screenMode = 2;
  st.dvdState = st.playState = 2;
  st.hasEngine = true;
  st.captionService = 2;
  st.captionsOn = true;
  st.fullScreen = true;
  for (auto [w, h, fit] : {std::tuple{1280, 800, 'E'}, {1280, 768, 'E'}, {1024, 768, 'g'}}) {
    st.screenWidth = w;
    st.screenHeight = h;
    const std::vector<MenuItem> m = video::SurfaceMenu(st);
    EXPECT_EQ(Marks(m), NoBlanks("gEEEEEE ggg C EEEE ggg") + fit + "C") << w << "x" << h;
    EXPECT_EQ(m[m.size() - 2].text, "表示切替");
    EXPECT_EQ(m.back().id, 4213u);
    EXPECT_EQ(m[12].id, 20004u) << "captions on: the command turns them off";
  }
  st.captionsOn = false;
  EXPECT_EQ(video::SurfaceMenu(st)[12].id, 20005u);
}

// Marks: the transport (play, stop, pause, [fast forward, fast rewind,] next, previous), the
// repeat items none, track and all, the track submenu.
TEST(SurfaceMenus, AudioCdMenuFromDiscModeAndRepeat) {
  struct Case {
    const char* what;
    bool disc;
    int mode;
    int repeat;
    const char* marks;
  } const cases[] = {
      {"stopped", true, 525, 1, "Egggggg ECE g"},
      {"playing", true, 526, 2, "gEEEE EEC g"},
      {"paused", true, 529, 0, "EEgEE CEE g"},
      {"not ready", true, 524, 2, "ggggg ggc g"},
      {"no disc", false, 529, 1, "ggggg gcg g"},
  };
  for (const Case& c : cases) {
    SurfaceMenuState st;
    st.screenMode = 3;
    st.cdPresent = c.disc;
    st.cdMode = c.mode;
    st.cdRepeat = c.repeat;
    EXPECT_EQ(Marks(video::SurfaceMenu(st)), NoBlanks(c.marks)) << c.what;
  }
}

TEST(SurfaceMenus, TvMenuAndOtherModes) {
  SurfaceMenuState st;
  for (int mode : {0, 1}) {
    st.screenMode = mode;
    st.fullScreen = mode == 1;
    EXPECT_EQ(Marks(video::SurfaceMenu(st)), mode == 1 ? "C" : "E");
  }
  st.screenMode = 4;  // no content frame: no library menu
  EXPECT_TRUE(video::SurfaceMenu(st).empty());
  st.screenMode = 5;
  EXPECT_TRUE(video::SurfaceMenu(st).empty());
}

}  // namespace
