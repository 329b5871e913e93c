// The mini player's geometry as tables: sizing by edge and corner for both ratios, the limits
// with the control panel on and off, docked and floating, the hit-test zones and the pull
// back on screen.
#include <gtest/gtest.h>

#include "app/screens/video/mini/mini_player_rules.h"

namespace {

namespace mini = video::mini;

TEST(MiniPlayerRules, RatioIsSixteenByNineInTheDvdScreen) {
  EXPECT_DOUBLE_EQ(mini::AspectRatio(2), 0.5625);
  for (int mode : {0, 1, 3, 4}) EXPECT_DOUBLE_EQ(mini::AspectRatio(mode), 0.75);
}

TEST(MiniPlayerRules, SizingKeepsThePicturesRatioFromTheDraggedSide) {
  // Frame 8 x 8 around the client; picture overheads b = 28, a = 8 + 44 + 16 = 68.
  const mini::Frame frame{8, 8, 4, 18};
  struct Case {
    int edge;
    double ratio;
    RECT proposed, expected;
  };
  const Case cases[] = {
      // Right edge, 4:3: width 348 -> picture 320 -> 240 high -> window 308.
      {2, 0.75, {100, 100, 448, 300}, {100, 100, 448, 408}},
      // Left edge in the DVD screen: 320 wide -> 180 high, the bottom moves.
      {1, 0.5625, {100, 100, 448, 300}, {100, 100, 448, 348}},
      // Bottom edge: 240 high picture (window 308) -> 320 wide, the right side moves.
      {6, 0.75, {100, 100, 300, 408}, {100, 100, 448, 408}},
      // Top edge: the right side and the top move.
      {3, 0.75, {100, 100, 300, 408}, {100, 100, 448, 408}},
      // Top-left corner, too short for the width: the height grows, the top moves up.
      {4, 0.75, {100, 200, 448, 300}, {100, -8, 448, 300}},
      // Bottom-right corner, too narrow for the height: the width grows.
      {8, 0.75, {100, 100, 200, 408}, {100, 100, 448, 408}},
      // Bottom-left corner in the DVD screen: the left side and the bottom move.
      {7, 0.5625, {100, 100, 448, 150}, {100, 100, 448, 348}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mini::SizeByEdge(c.proposed, c.edge, c.ratio, frame, true), c.expected) << "edge " << c.edge;
  // Without the control panel the window is 16 lower.
  EXPECT_EQ(mini::SizeByEdge({100, 100, 448, 300}, 2, 0.75, frame, false), (RECT{100, 100, 448, 392}));
  // Dragged far off: the right side stays at least 14 in, the top at most 16 above the screen.
  EXPECT_EQ(mini::SizeByEdge({-400, -100, -52, 100}, 2, 0.75, frame, true), (RECT{-334, -16, 14, 292}));
}

TEST(MiniPlayerRules, LimitsFollowTheScreenTheRatioAndThePanel) {
  struct Case {
    double ratio;
    bool panel, docked;
    mini::Limits expected;
  };
  // Sizing frame 4 x 4, screen 1024 x 768.
  const Case cases[] = {
      {0.75, true, false, {156, 164, 972, 776}},  {0.75, false, false, {156, 148, 972, 760}},
      {0.5625, true, false, {156, 140, 1032, 632}}, {0.75, true, true, {156, 164, 512, 768}},
  };
  for (const Case& c : cases) {
    const mini::Limits l = mini::SizeLimits(4, 4, 1024, 768, c.ratio, c.panel, c.docked);
    EXPECT_EQ(l.minWidth, c.expected.minWidth);
    EXPECT_EQ(l.minHeight, c.expected.minHeight) << c.ratio << c.panel;
    EXPECT_EQ(l.maxWidth, c.expected.maxWidth) << c.ratio << c.docked;
    EXPECT_EQ(l.maxHeight, c.expected.maxHeight) << c.ratio << c.panel << c.docked;
  }
}

TEST(MiniPlayerRules, HitZonesAreCornerSquaresAndEdgeStrips) {
  struct Case {
    POINT p;
    int expected;
  };
  // Client 300 x 200, caption 18, sizing frame 4.
  const Case cases[] = {{{0, 0}, 13},    {{17, 17}, 13},   {{299, 0}, 14},   {{0, 199}, 16},  {{299, 199}, 17},
                        {{2, 100}, 10},  {{297, 100}, 11}, {{150, 3}, 12},   {{150, 197}, 15}, {{150, 100}, 0},
                        {{18, 100}, 0},  {{150, 4}, 0}};
  for (const Case& c : cases) EXPECT_EQ(mini::HitZone(c.p, 300, 200, 18, 4), c.expected) << c.p.x << "," << c.p.y;
}

TEST(MiniPlayerRules, AWindowOffTheScreenIsPulledBack) {
  EXPECT_EQ(mini::PullOnScreen({1000, 700, 1300, 900}, 1024, 768, 4), (RECT{728, 572, 1028, 772}));
  EXPECT_EQ(mini::PullOnScreen({-50, -60, 250, 140}, 1024, 768, 4), (RECT{-4, -4, 296, 196}));
  EXPECT_EQ(mini::PullOnScreen({10, 10, 310, 210}, 1024, 768, 4), (RECT{10, 10, 310, 210}));
}

TEST(MiniPlayerRules, LayoutFloatingAndDocked) {
  struct Case {
    int cx;
    double ratio;
    bool panel, docked;
    int extraW, extraH;
    int video, used;
    RECT picture;
  };
  const Case cases[] = {
      // Floating 4:3: 300 wide -> picture 280 x 210, 44 (+16) rows around it.
      {300, 0.75, true, false, 0, 0, 210, 270, {10, 22, 290, 232}},
      {300, 0.75, false, false, 0, 0, 210, 254, {10, 22, 290, 232}},
      // Floating in the DVD screen: 16:9.
      {340, 0.5625, true, false, 0, 0, 180, 240, {10, 22, 330, 202}},
      // Docked: the frame's size counts; the channel panel starts at `used`.
      {256, 0.75, true, true, 8, 8, 171, 239, {10, 22, 246, 201}},
      {256, 0.5625, true, true, 0, 0, 132, 192, {10, 22, 246, 154}},
  };
  for (const Case& c : cases) {
    const mini::Layout l = mini::LayoutFor(c.cx, c.ratio, c.panel, c.docked, c.extraW, c.extraH);
    EXPECT_EQ(l.video, c.video) << c.cx << " " << c.docked;
    EXPECT_EQ(l.used, c.used) << c.cx << " " << c.docked;
    EXPECT_EQ(l.picture, c.picture) << c.cx << " " << c.docked;
  }
}

TEST(MiniPlayerRules, ButtonStatesFollowTheModeAndThePane) {
  struct Case {
    mini::PaneState s;
    bool panel;
    // channel shown, chapter shown, channel enabled, play, pause, stop enabled
    bool ch, chap, a, p, q, st;
  };
  auto S = [](int mode, int play, bool ts = false, bool rec = false, bool dvdRec = false, bool lib = false) {
    mini::PaneState s;
    s.mode = mode, s.play = play, s.timeShift = ts, s.recording = rec, s.dvdRecordMode = dvdRec, s.libraryWindow = lib;
    return s;
  };
  const Case cases[] = {
      {S(1, 2), true, true, false, true, true, true, true},
      {S(1, 2), false, false, false, true, true, true, true},  // no panel: nothing shown
      {S(1, 0), true, true, false, false, false, false, false},
      {S(1, 1), true, true, false, true, true, false, false},
      {S(1, 6), true, true, false, true, false, false, true},
      {S(0, 7), true, true, false, true, false, false, false},
      {S(0, 7, true), true, true, false, true, false, false, true},
      {S(1, 2, false, true), true, true, false, false, true, true, true},
      {S(1, 2, false, true, true), true, true, false, false, false, false, true},
      {S(2, 1), true, false, true, false, true, false, false},
      {S(3, 2), true, false, true, true, true, true, true},
      {S(4, 2), true, true, false, false, true, true, true},
      {S(4, 2, false, false, false, true), true, true, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    const mini::ButtonStates b = mini::StatesFor(c.s, c.panel);
    const std::string at = std::to_string(c.s.mode) + "/" + std::to_string(c.s.play);
    EXPECT_EQ(b.channelShown, c.ch) << at;
    EXPECT_EQ(b.chapterShown, c.chap) << at;
    EXPECT_EQ(b.transportShown, c.panel) << at;
    EXPECT_EQ(b.channelEnabled, c.a) << at;
    EXPECT_EQ(b.playEnabled, c.p) << at;
    EXPECT_EQ(b.pauseEnabled, c.q) << at;
    EXPECT_EQ(b.stopEnabled, c.st) << at;
  }
}

}  // namespace
