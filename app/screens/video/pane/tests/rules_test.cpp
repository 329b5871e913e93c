// The pane's rules as tables: front-panel state codes, the volume number, library requests,
// button layout, the surface's and the container's key mapping, the context menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/screens/video/pane/pane_rules.h"
#include "app/screens/video/pane/surface_menus.h"
#include "app/screens/video/pane/video_keys.h"

namespace {

using video::LibraryRequestAction;
using video::SurfaceKeyAction;
using video::VideoKeyOp;

// States outside the known range, such as -1 and 7, fall back to code 0 without a position. States
// 2 and 6 share code 1 but differ in keeping the position, so the second answer cannot be derived
// from the code.
TEST(PaneRules, FrontPanelStateFollowsThePlayState) {
  const struct {
    int playState, code;
    bool keepsPosition;
  } cases[] = {{0, 0, false}, {1, 2, false}, {2, 1, true},  {3, 3, true},
               {4, 4, true},  {5, 7, true},  {6, 1, false}, {7, 0, false}, {-1, 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(video::FrontPanelStateCode(c.playState), c.code) << c.playState;
    EXPECT_EQ(video::FrontPanelKeepsPosition(c.playState), c.keepsPosition) << c.playState;
  }
}

// The number is volume * 100 / maximum rounded down, then held at 99. 655 * 100 / 65535 is just
// under 1 and gives 0, while 656 gives 1. 51 * 100 / 255 is exactly 20, so an answer of 19 would
// betray a rounding error. A result of -1 means that there is no number to show.
TEST(PaneRules, VolumeNumberIsExactAndAtMost99) {
  const struct {
    int volume, maximum, number;
  } cases[] = {
      {65535, 65535, 99}, {100, 100, 99},   // the maximum shows as 99 whatever the maximum is
      {51, 255, 20},      {204, 255, 80},   // the floating quotient falls just below these
      {32768, 65535, 50}, {0, 65535, 0},   {655, 65535, 0}, {656, 65535, 1},
      {-1, 65535, -1},    {10, 0, -1},  // unknown volume, no maximum: no number
  };
  for (const auto& c : cases) EXPECT_EQ(video::VolumeNumber(c.volume, c.maximum), c.number) << c.volume << "/" << c.maximum;
}

TEST(PaneRules, LibraryRequestsThatReachAnotherPane) {
  // Goes through every type from 0 to 17, so the types named in neither condition are checked as
  // well: 0, 2, 3, 11, 12, 14, 15 and 17 are queued. Type 9 is consumed although its neighbours 8
  // and 10 are refused.
  for (int type = 0; type <= 17; ++type) {
    LibraryRequestAction want = LibraryRequestAction::kQueue;
    if (type == 1 || type == 9 || type == 13) want = LibraryRequestAction::kConsume;
    if ((type >= 4 && type <= 8) || type == 10 || type == 16) want = LibraryRequestAction::kRefuse;
    EXPECT_EQ(video::ClassifyLibraryRequest(type), want) << type;
  }
}

// In the small layout the right-hand column hangs on the right and bottom edges: the mini button
// is at cx - 57 and cy - 126, so 526 x 500 gives 469 and 374. The large layout first takes 11 off
// the width and 12 off the height: 1000 x 700 gives 989 - 57 = 932 and 688 - 126 = 562.
TEST(PaneRules, ButtonLayoutByLayoutAndPaneHeight) {
  // The points are the top left corners of the buttons. The number's rectangle is 32 wide and 21
  // high and ends where the mute button begins, so in the first row it runs from 44 to 65.
  struct Case {
    int cx, cy;
    bool big;
    POINT tv1, tv2, mini, full, bigButton, mute, volume;
    RECT number;
  };
  // TV_BACK 60 pixels wide.
  const Case cases[] = {
      // Short pane, small layout: volume and mute at the top.
      {526, 356, false, {31, 310}, {50, 310}, {469, 230}, {469, 266}, {469, 302}, {470, 65}, {470, 14}, {470, 44, 502, 65}},
      // Tall pane, small layout: counted from the bottom.
      {526, 500, false, {31, 454}, {50, 454}, {469, 374}, {469, 410}, {469, 446}, {470, 209}, {470, 158},
       {470, 188, 502, 209}},
      // Large layout, tall: the strip moves with the centred picture, the column by 11 and 12.
      {1000, 700, true, {271, 654}, {290, 654}, {932, 562}, {932, 598}, {932, 634}, {933, 397}, {933, 346},
       {933, 376, 965, 397}},
      // Large layout where cy - 12 is not above 356: the top positions again.
      {1000, 368, true, {271, 322}, {290, 322}, {932, 230}, {932, 266}, {932, 302}, {933, 65}, {933, 14},
       {933, 44, 965, 65}},
  };
  // At a height of 356 the top positions and those counted from the bottom meet: mute is at 65,
  // which is also 356 - 291. The first and the last row sit on that border, the last one after its
  // 12 pixels are taken off, so the buttons do not jump there.
  for (const Case& c : cases) {
    const video::PaneButtonLayout l = video::LayoutPaneButtons(c.cx, c.cy, c.big, 60);
    SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << (c.big ? " large" : ""));
    EXPECT_EQ(l.tv1, c.tv1);
    EXPECT_EQ(l.tv2, c.tv2);
    EXPECT_EQ(l.mini, c.mini);
    EXPECT_EQ(l.full, c.full);
    EXPECT_EQ(l.big, c.bigButton);
    EXPECT_EQ(l.mute, c.mute);
    EXPECT_EQ(l.volume, c.volume);
    EXPECT_EQ(l.volumeNumber, c.number);
  }
  // At this width the large layout moves the strip 240 pixels to the right. The TV buttons go
  // along at 24 and 43 pixels from its left edge: 247 + 24 = 271 and 247 + 43 = 290, as in the
  // large rows above.
  EXPECT_EQ(video::TvBackLeft(1000, false, 60), 7);
  EXPECT_EQ(video::TvBackLeft(1000, true, 60), 247);
}

// The 4:3 cut divides before it multiplies, in whole numbers. A width of 502 gives 502 / 4 = 125
// and a height of 125 * 3 = 375, not 376. A height of 800 gives 266 * 4 = 1064. Changing the order
// of the two steps would move the picture by a pixel or more.
TEST(PaneRules, PictureRectangleInThePaneAndFullScreen) {
  // Mode 1 is the picture inside the pane and mode 2 the full screen, which has no insets. Mode 0
  // gives the rectangle back unchanged, however small it is.
  const struct {
    RECT r;
    int mode;
    bool big;
    RECT want;
  } cases[] = {
      // 494 x 384 is narrower than 4:3: the smaller insets give 602 x 384, cut to 512 wide.
      {{0, 0, 700, 500}, 1, false, {67, 39, 579, 423}},
      {{0, 0, 600, 600}, 1, false, {22, 93, 524, 468}},     // still narrow: the height cut to 375
      {{0, 0, 1000, 700}, 1, true, {147, 84, 787, 564}},    // 640 x 512: the height cut to 480
      {{0, 0, 1280, 800}, 2, false, {108, 0, 1172, 800}},   // full screen on a wide screen: bars at the sides
      {{0, 0, 1024, 768}, 2, false, {0, 0, 1024, 768}},
      {{5, 6, 7, 8}, 0, false, {5, 6, 7, 8}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(video::PanePictureRect(c.r, c.mode, c.big), c.want) << c.r.right << "x" << c.r.bottom << " " << c.mode;
}

// Escape becomes the full-screen command while in full screen and is swallowed otherwise, so it
// cannot enter full screen. The letters 'P' and 'U' follow the same split: posted to the pane in
// full screen, swallowed outside it. A letter without a meaning, such as 'A', goes on to the
// default handling.
TEST(PaneRules, SurfaceAndBackPaneKeys) {
  const auto kPost = SurfaceKeyAction::kPostToPane, kSwallow = SurfaceKeyAction::kSwallow,
             kDefault = SurfaceKeyAction::kDefault, kFull = SurfaceKeyAction::kFullScreenCommand;
  // The flag `back` says that the back pane got the key, not the surface. It matters for 0xB3
  // outside full screen, which the surface swallows and the back pane posts.
  const struct {
    // Alt is a column of its own because WM_SYSKEYDOWN can also come without it, for example when
    // no window has the keyboard focus. The same 0x84 is then swallowed instead of posted.
    UINT msg, vk;
    bool alt, full, back;
    SurfaceKeyAction want;
  } cases[] = {
      {WM_KEYDOWN, VK_ESCAPE, false, true, false, kFull},   {WM_KEYDOWN, VK_ESCAPE, false, false, false, kSwallow},
      {WM_KEYDOWN, VK_ESCAPE, false, true, true, kFull},    {WM_KEYDOWN, VK_ESCAPE, false, false, true, kSwallow},
      {WM_KEYDOWN, VK_PRIOR, false, true, false, kPost},    {WM_KEYDOWN, 'P', false, false, false, kSwallow},
      {WM_KEYDOWN, 'U', false, true, true, kPost},          {WM_KEYDOWN, 0xB3, false, false, false, kSwallow},
      {WM_KEYDOWN, 0xB3, false, true, false, kPost},        {WM_KEYDOWN, 0xB3, false, false, true, kPost},
      {WM_KEYDOWN, VK_RETURN, false, false, false, kPost},  {WM_KEYDOWN, VK_LEFT, false, false, true, kPost},
      {WM_KEYDOWN, 0x80, false, false, false, kPost},       {WM_KEYDOWN, 0xAD, false, false, false, kPost},
      {WM_KEYDOWN, 0xB2, false, false, false, kPost},       {WM_KEYDOWN, 'A', false, true, false, kDefault},
      {WM_SYSKEYDOWN, VK_F4, true, false, false, kPost},    {WM_SYSKEYDOWN, 0x84, true, true, false, kPost},
      {WM_SYSKEYDOWN, 'X', true, false, false, kSwallow},   {WM_SYSKEYDOWN, 0x84, false, false, false, kSwallow},
      {WM_KEYUP, VK_ESCAPE, false, true, false, kDefault},
  };
  for (const auto& c : cases)
    EXPECT_EQ(video::MapSurfaceKey(c.msg, c.vk, c.alt, c.full, c.back), c.want)
        << std::hex << c.msg << " " << c.vk << " alt " << c.alt << " full " << c.full << " back " << c.back;
}

// Ctrl and Alt turn the keys from 0x80 on into numbers. With Ctrl the number is the code less
// 0x7F, so 0x82 gives 3 and 0x87 gives 8. With Alt it is the code less 0x77, so 0x80 gives 9 and
// 0x83 gives 12. From 0x84 on, Alt runs operations instead.
TEST(VideoKeys, KeyMappingTable) {
  using K = video::VideoKey;
  // The flags are given by position in the order ctrl, alt, repeat, fen, full, so a row that needs
  // a late one has to spell out those before it.
  auto key = [](UINT msg, UINT vk, bool ctrl = false, bool alt = false, bool repeat = false, bool fen = false,
                bool full = false) {
    K k;
    k.msg = msg, k.vk = vk, k.ctrl = ctrl, k.alt = alt, k.repeat = repeat, k.fenActive = fen, k.fullScreen = full;
    return k;
  };
  const struct {
    K key;
    VideoKeyOp op;
    int number;
    // Set for the keys that work in full screen alone, such as VK_PRIOR and the letters. The codes
    // from 0x80 on leave the focus where it is, even in full screen.
    bool focusSurface;
  } cases[] = {
      {key(WM_KEYDOWN, VK_RETURN), VideoKeyOp::kMenuActivate, 0, false},
      {key(WM_KEYDOWN, VK_LEFT, true), VideoKeyOp::kMenuLeft, 0, false},
      {key(WM_KEYDOWN, VK_DOWN), VideoKeyOp::kMenuDown, 0, false},
      {key(WM_KEYDOWN, VK_PRIOR), VideoKeyOp::kNone, 0, false},  // full screen only
      {key(WM_KEYDOWN, VK_PRIOR, false, false, false, false, true), VideoKeyOp::kSkipUp, 0, true},
      {key(WM_KEYDOWN, 'D', true, false, false, false, true), VideoKeyOp::kSkipUp, 0, true},
      {key(WM_KEYDOWN, 'U', false, false, false, false, true), VideoKeyOp::kSkipDown, 0, true},
      {key(WM_KEYDOWN, 'F', false, false, false, false, true), VideoKeyOp::kFastForward, 0, true},
      {key(WM_KEYDOWN, 'P', false, false, false, false, true), VideoKeyOp::kPlay, 0, true},
      {key(WM_KEYDOWN, 'R', false, false, false, false, true), VideoKeyOp::kFastRewind, 0, true},
      {key(WM_KEYDOWN, 0x80), VideoKeyOp::kNone, 0, false},
      {key(WM_KEYDOWN, 0x82, true), VideoKeyOp::kSelectNumber, 3, false},
      {key(WM_KEYDOWN, 0x83), VideoKeyOp::kContextMenu, 0, false},
      {key(WM_KEYDOWN, 0x83, true), VideoKeyOp::kSelectNumber, 4, false},
      {key(WM_KEYDOWN, 0x84), VideoKeyOp::kSkipDown, 0, false},
      {key(WM_KEYDOWN, 0x85), VideoKeyOp::kSkipUp, 0, false},
      {key(WM_KEYDOWN, 0x86), VideoKeyOp::kNextInput, 0, false},
      {key(WM_KEYDOWN, 0x87), VideoKeyOp::kNextVoiceMode, 0, false},
      {key(WM_KEYDOWN, 0x87, true), VideoKeyOp::kSelectNumber, 8, false},
      {key(WM_KEYDOWN, 0x84, false, false, true), VideoKeyOp::kNone, 0, false},  // auto-repeat
      {key(WM_KEYDOWN, 0xAE), VideoKeyOp::kVolumeKey, 0, false},
      {key(WM_KEYDOWN, 0xB0, true), VideoKeyOp::kSkipDown, 0, false},
      {key(WM_KEYDOWN, 0xB1), VideoKeyOp::kSkipUp, 0, false},
      {key(WM_KEYDOWN, 0xB2), VideoKeyOp::kStop, 0, false},
      {key(WM_KEYDOWN, 0xB3), VideoKeyOp::kPlayPause, 0, false},
      {key(WM_KEYDOWN, 0x84, false, false, false, true, false), VideoKeyOp::kNone, 0, false},  // Fen screen
      {key(WM_KEYDOWN, 0x84, false, false, false, true, true), VideoKeyOp::kSkipDown, 0, false},
      {key(WM_SYSKEYDOWN, 0x80, false, true), VideoKeyOp::kSelectNumber, 9, false},
      {key(WM_SYSKEYDOWN, 0x83, false, true), VideoKeyOp::kSelectNumber, 12, false},
      {key(WM_SYSKEYDOWN, 0x84, false, true), VideoKeyOp::kToggleFullScreen, 0, false},
      {key(WM_SYSKEYDOWN, 0x84, false, true, false, true, true), VideoKeyOp::kNone, 0, false},
      {key(WM_SYSKEYDOWN, 0x85, false, true), VideoKeyOp::kFastRewind, 0, false},
      {key(WM_SYSKEYDOWN, 0x86, false, true), VideoKeyOp::kFastForward, 0, false},
      {key(WM_SYSKEYDOWN, 0x87, false, true), VideoKeyOp::kRecordNow, 0, false},
      {key(WM_SYSKEYDOWN, 0x87, false, false), VideoKeyOp::kNone, 0, false},
      {key(WM_KEYUP, VK_UP), VideoKeyOp::kFocusArrow, 0, false},
      {key(WM_KEYUP, VK_RETURN), VideoKeyOp::kNone, 0, false},
  };
  // Among the letters 'D' skips up and 'U' skips down, and the rows fix it that way. Code 0x84
  // skips down and 0x85 up.
  for (const auto& c : cases) {
    const video::VideoKeyAction a = video::MapVideoKey(c.key);
    SCOPED_TRACE(testing::Message() << std::hex << c.key.msg << " " << c.key.vk << std::dec << " ctrl " << c.key.ctrl
                                    << " alt " << c.key.alt << " repeat " << c.key.repeat << " fen "
                                    << c.key.fenActive << " full " << c.key.fullScreen);
    EXPECT_EQ(a.op, c.op);
    EXPECT_EQ(a.number, c.number);
    EXPECT_EQ(a.focusSurface, c.focusSurface);
    // Worked out from the key instead of listed in the table: a system key goes on to the dialog
    // unless the Fen panel is active outside full screen. It does not depend on the operation. Alt
    // with 0x84 in full screen with the panel active runs nothing, yet the dialog still gets the
    // key.
    EXPECT_EQ(a.dialogKeys, c.key.msg == WM_SYSKEYDOWN && !(c.key.fenActive && !c.key.fullScreen));
  }
}

// The enabled state of the named items of a menu.
std::string Enabled(const std::vector<video::MenuItem>& items) {
  std::string out;
  for (const auto& m : items) {
    // Entries without text and entries that open a submenu give no digit, so a position in the
    // result is not an index into the menu.
    if (m.text.empty() || m.popup) continue;
    out += m.enabled ? '1' : '0';
  }
  return out;
}

// The thirteen digits follow the order of the labels below. Digit 8, the captions, is 0 in every
// row because the state names no caption service. The last digit, the full-screen item, stays 1
// even where all the others are grayed.
TEST(SurfaceMenus, DvdItemsFromStateAndProhibitedOperations) {
  // 再生 停止 一時停止 早送り 早戻し 送る 戻る, CC, ﾙｰﾄ ﾀｲﾄﾙ ﾁｬﾌﾟﾀ ｱﾝｸﾞﾙ, 全画面表示
  const struct {
    // The first column goes into dvdState, where 2 is playing, 1 stopped and 3 paused. In the rows
    // with 2, the pane's own play state can still override it: play state 3 gives the first three
    // digits of a paused disc, and play state 0 grays everything but full screen.
    int s, playState;
    // A set bit prohibits an operation. The sixth row takes away rewind, next, title and chapter,
    // so digits 5, 6, 10 and 11 turn to 0. In the last row all bits are set, but the transport
    // items stay enabled because the pane has paused.
    ULONG uops;
    const char* enabled;
  } cases[] = {
      {2, 2, 0, "0111111011111"},                       // playing: no 再生
      {1, 2, 0, "1001111011111"},                       // stopped: no 停止, no 一時停止
      {3, 2, 0, "1101111011111"},                       // paused: no 一時停止
      {2, 2, 0x100 | 0x40, "0110110011111"},            // no fast forward, no previous
      {2, 2, 0x800 | 0x4000, "0111111001101"},          // no root or angle menu
      {2, 2, 0x200 | 0x80 | 0x400 | 0x8000, "0111001010011"},
      {0, 2, 0, "0000000000001"},                       // no DVD state: all grayed
      {2, 0, 0, "0000000000001"},                       // no play state: all grayed
      {2, 3, 0xFFFFFFFF, "1101111000001"},              // paused by the pane: transport, the rest grayed
  };
  for (const auto& c : cases) {
    video::SurfaceMenuState s;
    s.screenMode = 2, s.hasEngine = true, s.dvdState = c.s, s.playState = c.playState, s.uops = c.uops;
    EXPECT_EQ(Enabled(video::SurfaceMenu(s)), c.enabled) << c.s << " " << c.playState << " " << std::hex << c.uops;
  }
  // A fresh state with a caption service, unlike the rows above, so that the caption item is
  // enabled and can show its check mark.
  video::SurfaceMenuState s;
  s.screenMode = 2, s.hasEngine = true, s.dvdState = 2, s.playState = 2, s.captionService = 2, s.captionsOn = true;
  s.fullScreen = true;
  const auto items = video::SurfaceMenu(s);
  auto cc = std::find_if(items.begin(), items.end(), [](const auto& m) { return m.text == "ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ"; });
  // Stops here if the item is missing, since the lines below follow the iterator.
  ASSERT_NE(cc, items.end());
  EXPECT_TRUE(cc->enabled && cc->checked);
  EXPECT_EQ(cc->id, 20004u);
  // Counted from the end, where the full-screen item is last and checked because the state says
  // full screen.
  EXPECT_EQ(items[items.size() - 2].text, "表示切替");  // grayed off a 1280-wide screen
  EXPECT_FALSE(items[items.size() - 2].enabled);
  EXPECT_TRUE(items.back().checked);
}

// The length of the string is part of the check. The stopped row has ten digits because the two
// bracketed items are in the menu, while the other rows have eight without them. Comparing the
// whole string thus also catches an item that appears in the wrong mode.
TEST(SurfaceMenus, AudioCdItemsFromDiscModeAndRepeat) {
  // 再生 停止 一時停止 (早送り 早戻し) 送る 戻る | なし 曲 全曲
  const struct {
    bool disc;
    int mode, repeat;
    const char* enabled;
    // The check mark follows the repeat setting even where the items are grayed: the last row has
    // no disc, yet its third item stays checked.
    int checked;  // index of the checked repeat item
  } cases[] = {
      {true, video::kMciModeStop, 1, "1000000111", 1},
      {true, 526, 0, "01111111", 0},  // playing
      {true, video::kMciModePause, 2, "11011111", 2},
      {true, video::kMciModeNotReady, 0, "00000000", 0},
      {false, 526, 2, "00000000", 2},
  };
  for (const auto& c : cases) {
    video::SurfaceMenuState s;
    s.screenMode = 3, s.cdPresent = c.disc, s.cdMode = c.mode, s.cdRepeat = c.repeat;
    const auto items = video::SurfaceMenu(s);
    EXPECT_EQ(Enabled(items), c.enabled) << c.disc << " " << c.mode;
    int checked = -1, i = 0;
    // The comma keeps both steps under the condition, so `i` counts repeat items alone and the
    // result is a place from 0 to 2. If no item is checked, -1 is left and the comparison fails.
    for (const auto& m : items)
      if (m.id >= 20007 && m.id <= 20009) checked = m.checked ? i : checked, ++i;
    EXPECT_EQ(checked, c.checked);
    // 4213 is the full-screen command that makes up the whole TV menu in the last test. The audio
    // CD menu must not offer it.
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const auto& m) { return m.id == 4213; }));
  }
}

TEST(SurfaceMenus, LibraryCategoriesAndTvItem) {
  video::SurfaceMenuState s;
  // Screen mode 4 is the library. Its menu needs the content frame, and without one it is empty
  // instead of grayed.
  s.screenMode = 4;
  EXPECT_TRUE(video::SurfaceMenu(s).empty());  // no content frame
  s.hasContentFrame = true;
  // Lists 0 and 2 are filled and 1 is left empty, so an enabled entry stands on both sides of a
  // grayed one. An empty list keeps its place in the menu and does not move the later ones up.
  s.categories[0] = {"ドラマ", "映画"};
  s.categories[2] = {"旅行"};
  const auto items = video::SurfaceMenu(s);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(items[0].enabled);
  // The id is a base for the list plus the place in it. List 0 starts at 25000, so its second
  // entry is 25001. List 2 starts at 35000, which leaves room between the lists.
  EXPECT_EQ(items[0].submenu[1].id, 25001u);
  EXPECT_FALSE(items[1].enabled);  // no video categories: grayed
  EXPECT_EQ(items[2].submenu[0].id, 35000u);
  EXPECT_FALSE(items[3].enabled);
  // The categories and the content frame stay set on purpose: in mode 0 they must not add anything
  // to the single full-screen item.
  s.screenMode = 0, s.fullScreen = true;
  const auto tv = video::SurfaceMenu(s);
  ASSERT_EQ(tv.size(), 1u);
  EXPECT_EQ(tv[0].id, 4213u);
  EXPECT_TRUE(tv[0].checked);
  // A mode without a menu of its own gives an empty list, although full screen is still set.
  s.screenMode = 5;
  EXPECT_TRUE(video::SurfaceMenu(s).empty());
}

}  // namespace
