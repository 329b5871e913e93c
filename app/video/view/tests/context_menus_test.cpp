/*
 * Checks the menu rules by comparing whole lists: texts for the order of items, and one letter per
 * item for its enabled and checked state. Tables of cases drive the DVD and audio CD menus, each
 * row changing the facts that one rule depends on. The last test builds a real popup menu and
 * reads it back through the Windows menu calls. Several checks go by position, so adding or moving
 * an item means updating the indexes as well as the expected strings.
 */
#include "app/video/view/context_menus.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace video;

// "E" enabled, "g" grayed, per item text (separators left out), "C" enabled and checked.
std::string Marks(const MenuItems& items) {
  // A lower-case "c" stands for checked but grayed. Since separators add no letter, a position in
  // the result is not a position in the list.
  std::string s;
  for (const MenuItem& i : items)
    if (!i.text.empty()) s += i.checked ? (i.enabled ? 'C' : 'c') : (i.enabled ? 'E' : 'g');
  return s;
}

std::vector<std::string> Texts(const MenuItems& items) {
  std::vector<std::string> t;
  for (const MenuItem& i : items) t.push_back(i.text.empty() ? "-" : i.text);
  return t;
}

TEST(DvdMenu, ItemsAndSeparators) {
  DvdMenuFacts f;
  f.state = 2;
  f.playState = 2;
  f.fullScreen = true;
  EXPECT_EQ(Texts(DvdMenu(f)),
            (std::vector<std::string>{"再生", "停止", "一時停止", "早送り", "早戻し", "送る", "戻る", "-", "ｵｰﾃﾞｨｵ言語",
                                      "字幕", "ｶﾗｵｹ音声", "-", "ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ", "-", "ﾙｰﾄﾒﾆｭｰ表示",
                                      "ﾀｲﾄﾙﾒﾆｭｰ表示", "ﾁｬﾌﾟﾀﾒﾆｭｰ表示", "ｱﾝｸﾞﾙﾒﾆｭｰ表示", "-", "ﾀｲﾄﾙ", "ﾁｬﾌﾟﾀ",
                                      "ｱﾝｸﾞﾙ", "-", "表示切替", "全画面表示"}));
  f.fullScreen = false;
  f.audioCdDrive = true;
  const MenuItems m = DvdMenu(f);
  // Counted from the end: full screen, a separator, the angle submenu, then this one. The
  // screen-fit submenu is gone because fullScreen is now false.
  EXPECT_EQ(m[m.size() - 4].text, "ﾄﾗｯｸ");
  EXPECT_EQ(m.back().text, "全画面表示");
  EXPECT_EQ(m[m.size() - 2].text, "");
}

// Each row: engine state s, prohibited operations U, pane play state, and the submenus'
// contents; the marks follow the items in order: play, stop, pause, FF, FR, next, previous,
// audio, subtitle, karaoke, captions, root, title, chapter and angle menus, title, chapter,
// angle submenus, full screen.
TEST(DvdMenu, EnablingFromStateAndProhibitedOperations) {
  struct Case {
    const char* what;
    int s;
    unsigned long u;
    int playState;
    bool streams;  // audio, subtitle and karaoke have items; 2 titles, chapters, angles; captions
    // The spaces only group the letters for reading and are removed before the comparison.
    const char* marks;
  } const cases[] = {
      // transport (7), streams (3), captions, menus (4), title/chapter/angle, full screen
      {"playing, nothing prohibited", 2, 0, 2, true, "gEEEEEE EEE E EEEE EEE E"},
      {"stopped", 1, 0, 1, true, "EggEEEE EEE E EEEE EEE E"},
      {"engine paused", 3, 0, 2, true, "EEgEEEE EEE E EEEE EEE E"},
      {"engine fast forward (4)", 4, 0, 2, true, "EEgEEEE EEE E EEEE EEE E"},
      {"playing, no streams", 2, 0, 2, false, "gEEEEEE ggg g EEEE ggg E"},
      {"FF and FR prohibited", 2, 0x100 | 0x200, 2, true, "gEEggEE EEE E EEEE EEE E"},
      {"next and previous prohibited", 2, 0x80 | 0x40, 2, true, "gEEEEgg EEE E EEEE EEE E"},
      {"menus prohibited", 2, 0x800 | 0x400 | 0x8000 | 0x4000, 2, true, "gEEEEEE EEE E gggg EEE E"},
      {"streams prohibited", 2, 0x100000 | 0x200000 | 0x800000, 2, true, "gEEEEEE ggg E EEEE EEE E"},
      {"chapter and angle prohibited", 2, 0x2 | 0x400000, 2, true, "gEEEEEE EEE E EEEE Egg E"},
      {"pane paused: transport only", 2, 0xFFFFFFFF, 3, true, "EEgEEEE ggg g gggg ggg E"},
      {"no disc state", 0, 0, 2, true, "ggggggg ggg g gggg ggg E"},
      {"no pane play state", 2, 0, 0, true, "ggggggg ggg g gggg ggg E"},
      {"no engine", 2, 0, 2, true, "ggggggg ggg g gggg ggg E"},
  };
  for (const Case& c : cases) {
    DvdMenuFacts f;
    // The row is recognised by its text, so renaming "no engine" here or in the table would
    // quietly give that row an engine.
    f.engine = std::string(c.what) != "no engine";
    f.state = c.s;
    f.uops = c.u;
    f.playState = c.playState;
    f.audioItems = f.subtitleItems = f.karaokeItems = c.streams;
    // Without streams the caption service is 1 and the counts below are 1, each just under the
    // limit the menu asks for (above 1, and at least 2). The rows thus test the edge of the rule.
    f.captionService = c.streams ? 2 : 1;
    f.titles = f.chapters = f.angles = c.streams ? 2 : 1;
    // Kept true in every row, so a grayed title, chapter or angle submenu comes from the count,
    // the prohibitions or the state.
    f.titlesUsable = f.chaptersUsable = f.anglesUsable = true;
    std::string want;
    for (char m : std::string(c.marks))
      if (m != ' ') want += m;
    EXPECT_EQ(Marks(DvdMenu(f)), want) << c.what;
  }
}

TEST(DvdMenu, CaptionsAndScreenFitAndFullScreen) {
  DvdMenuFacts f;
  f.state = 2;
  f.playState = 2;
  f.captionService = 2;
  f.captionsOn = true;
  f.fullScreen = true;
  f.fitScreen = false;
  const MenuItems m = DvdMenu(f);
  auto find = [&m](const std::string& text) {
    for (const MenuItem& i : m)
      if (i.text == text) return i;
    // An item that is not found comes back as a default MenuItem, which is enabled and has no
    // text. The checks below therefore also fail if the item is missing.
    return MenuItem{};
  };
  EXPECT_EQ(find("ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ"), (MenuItem{"ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ", kCmdCaptionsOff, true, true}));
  EXPECT_FALSE(find("表示切替").enabled);
  EXPECT_EQ(find("全画面表示"), (MenuItem{"全画面表示", kCmdFullScreen, true, true}));
  f.captionsOn = false;
  f.fitScreen = true;
  // Index 12 follows seven transport items, a separator, three stream submenus and another
  // separator. Index 23 is the screen-fit submenu, which is present because fullScreen is still
  // true.
  EXPECT_EQ(DvdMenu(f)[12].command, kCmdCaptionsOn);
  EXPECT_TRUE(DvdMenu(f)[23].enabled);
  EXPECT_EQ(TvMenu(false), (MenuItems{{"全画面表示", kCmdFullScreen, true, false}}));
  EXPECT_TRUE(TvMenu(true)[0].checked);
}

TEST(AudioCdMenu, EnablingFromDiscModeAndRepeat) {
  struct Case {
    const char* what;
    // The braces in the rows fill this in member order: disc, mode, repeat, tracksUsable. The mode
    // 526 stands for any mode that is not stopped, paused or not ready.
    AudioCdMenuFacts f;
    std::vector<std::string> texts;
    const char* marks;
  } const cases[] = {
      // play, stop, pause, (FF, FR,) next, previous, repeat none, track, all, tracks
      {"stopped", {true, kMciModeStop, 1, true},
       {"再生", "停止", "一時停止", "早送り", "早戻し", "送る", "戻る", "-", "リピート－なし", "リピート－曲",
        "リピート－全曲", "-", "ﾄﾗｯｸ"},
       "EggggggECEE"},
      {"playing", {true, 526, 2, true},
       {"再生", "停止", "一時停止", "送る", "戻る", "-", "リピート－なし", "リピート－曲", "リピート－全曲", "-", "ﾄﾗｯｸ"},
       "gEEEEEECE"},
      {"paused, no tracks", {true, kMciModePause, 0, false}, {}, "EEgEECEEg"},
      {"not ready", {true, kMciModeNotReady, 2, true}, {}, "ggggggggg"},
      {"no disc", {false, kMciModePause, 1, true}, {}, "ggggggggg"},
  };
  for (const Case& c : cases) {
    const MenuItems m = AudioCdMenu(c.f);
    // Rows with no texts check the marks alone. The last two rows ask for a repeat mode yet expect
    // no check, since the player is not ready.
    if (!c.texts.empty()) {
      EXPECT_EQ(Texts(m), c.texts) << c.what;
    }
    EXPECT_EQ(Marks(m), c.marks) << c.what;
  }
}

TEST(ContextMenu, BuildsThePopupMenu) {
  DvdMenuFacts f;
  f.state = 1;
  f.playState = 1;
  f.fullScreen = true;
  const MenuItems items = DvdMenu(f);
  HMENU menu = BuildMenu(items);
  // An assertion, not an expectation, because the positions used below mean nothing if the count
  // is wrong.
  ASSERT_EQ(GetMenuItemCount(menu), int(items.size()));
  EXPECT_EQ(GetMenuItemID(menu, 0), kCmdPlay);
  // Position 1 is stop, grayed because the disc state is 1, stopped.
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(menu, 7), 0u);
  // The audio submenu is grayed, as no stream items were given, but its empty popup must still
  // exist.
  EXPECT_NE(GetSubMenu(menu, 8), nullptr);
  EXPECT_EQ(GetMenuState(menu, UINT(items.size() - 1), MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  // BuildMenu leaves the menu to its caller; destroying it takes the submenus along.
  DestroyMenu(menu);
}

}  // namespace
