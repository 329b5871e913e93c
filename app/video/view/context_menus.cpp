/*
 * Decides which items the video surface's context menus hold and which are grayed or checked, then
 * turns such a list into a Windows popup menu. The list makers depend only on the facts passed in,
 * so the rules can be tested without a window or a player. BuildMenu relies on two conventions of
 * the lists: an empty text is a separator, and a text with command 0 is a submenu. Item order is
 * menu order, and submenus are created empty for the caller to fill.
 */
#include "app/video/view/context_menus.h"

namespace video {
namespace {

MenuItem Item(const char* text, UINT command, bool enabled = true, bool checked = false) {
  return {text, command, enabled, checked};
}
MenuItem Submenu(const char* text, bool enabled) { return {text, 0, enabled, false}; }
MenuItem Separator() { return {}; }

}  // namespace

MenuItems TvMenu(bool fullScreen) { return {Item("全画面表示", kCmdFullScreen, true, fullScreen)}; }

MenuItems DvdMenu(const DvdMenuFacts& f) {
  MenuItems m;
  const unsigned long u = f.uops;
  const bool paused = f.playState == 3;
  // A disc state of 0 or a pane state of 0 counts as not live, just as a missing engine does.
  const bool live = f.engine && f.state != 0 && f.playState != 0;
  const int s = f.state;
  // A set bit means that the disc forbids the operation. With uops 0, as after a failed call,
  // nothing is forbidden.
  auto lacks = [u](unsigned long bit) { return (u & bit) == 0; };
  // The transport: while paused all but pause; from the disc's state; else all grayed.
  m.push_back(Item("再生", kCmdPlay, paused || (live && s != 2)));
  m.push_back(Item("停止", kCmdStop, paused || (live && s != 1)));
  m.push_back(Item("一時停止", kCmdPause, !paused && live && s != 1 && s != 3 && s != 4));
  m.push_back(Item("早送り", kCmdFastForward, paused || (live && lacks(kUopFastForward))));
  m.push_back(Item("早戻し", kCmdFastRewind, paused || (live && lacks(kUopFastRewind))));
  m.push_back(Item("送る", kCmdNext, paused || (live && lacks(kUopNext))));
  m.push_back(Item("戻る", kCmdPrevious, paused || (live && lacks(kUopPrevious))));
  m.push_back(Separator());
  // The rest is grayed while paused.
  const bool rest = live && !paused;
  m.push_back(Submenu("ｵｰﾃﾞｨｵ言語", rest && f.audioItems && lacks(kUopAudio)));
  m.push_back(Submenu("字幕", rest && f.subtitleItems && lacks(kUopSubtitle)));
  m.push_back(Submenu("ｶﾗｵｹ音声", rest && f.karaokeItems && lacks(kUopKaraoke)));
  m.push_back(Separator());
  // One item serves both directions: the check shows the present setting and the command asks for
  // the opposite one.
  m.push_back(Item("ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ", f.captionsOn ? kCmdCaptionsOff : kCmdCaptionsOn, rest && f.captionService > 1,
                   f.captionsOn));
  m.push_back(Separator());
  m.push_back(Item("ﾙｰﾄﾒﾆｭｰ表示", kCmdRootMenu, rest && lacks(kUopRootMenu)));
  m.push_back(Item("ﾀｲﾄﾙﾒﾆｭｰ表示", kCmdTitleMenu, rest && lacks(kUopTitleMenu)));
  m.push_back(Item("ﾁｬﾌﾟﾀﾒﾆｭｰ表示", kCmdChapterMenu, rest && lacks(kUopChapterMenu)));
  m.push_back(Item("ｱﾝｸﾞﾙﾒﾆｭｰ表示", kCmdAngleMenu, rest && lacks(kUopAngleMenu)));
  m.push_back(Separator());
  // A single title, chapter or angle leaves nothing to choose, so at least 2 are needed.
  m.push_back(Submenu("ﾀｲﾄﾙ", rest && f.titles >= 2 && f.titlesUsable));
  m.push_back(Submenu(f.audioCdDrive ? "ﾄﾗｯｸ" : "ﾁｬﾌﾟﾀ", rest && f.chapters >= 2 && f.chaptersUsable && lacks(kUopChapter)));
  m.push_back(Submenu("ｱﾝｸﾞﾙ", rest && f.angles >= 2 && f.anglesUsable && lacks(kUopAngle)));
  m.push_back(Separator());
  if (f.fullScreen) m.push_back(Submenu("表示切替", f.fitScreen));
  m.push_back(Item("全画面表示", kCmdFullScreen, true, f.fullScreen));
  return m;
}

MenuItems AudioCdMenu(const AudioCdMenuFacts& f) {
  MenuItems m;
  const bool ready = f.disc && f.mode != kMciModeNotReady;
  // Only the stopped menu has the two fast-winding items, both grayed. The other modes leave them
  // out, so positions after pause differ by two.
  if (ready && f.mode == kMciModeStop) {
    m = {Item("再生", kCmdPlay),           Item("停止", kCmdStop, false),          Item("一時停止", kCmdPause, false),
         Item("早送り", kCmdFastForward, false), Item("早戻し", kCmdFastRewind, false), Item("送る", kCmdNext, false),
         Item("戻る", kCmdPrevious, false)};
  } else {
    const bool paused = f.mode == kMciModePause;
    m = {Item("再生", kCmdPlay, ready && paused), Item("停止", kCmdStop, ready),
         Item("一時停止", kCmdPause, ready && !paused), Item("送る", kCmdNext, ready),
         Item("戻る", kCmdPrevious, ready)};
  }
  m.push_back(Separator());
  // The check also needs a ready player, so without a disc no repeat mode is marked.
  m.push_back(Item("リピート－なし", kCmdRepeatNone, ready, ready && f.repeat == 0));
  m.push_back(Item("リピート－曲", kCmdRepeatTrack, ready, ready && f.repeat == 1));
  m.push_back(Item("リピート－全曲", kCmdRepeatAll, ready, ready && f.repeat == 2));
  m.push_back(Separator());
  m.push_back(Submenu("ﾄﾗｯｸ", ready && f.tracksUsable));
  return m;
}

HMENU BuildMenu(const MenuItems& items) {
  HMENU menu = CreatePopupMenu();
  for (const MenuItem& i : items) {
    if (i.text.empty()) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT flags = (i.enabled ? MF_ENABLED : MF_GRAYED) | (i.checked ? MF_CHECKED : MF_UNCHECKED);
    // Each submenu made below belongs to the menu it is appended to, and destroying that menu
    // destroys it too.
    if (i.command) AppendMenu(menu, MF_STRING | flags, i.command, i.text.c_str());
    else AppendMenu(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), i.text.c_str());
  }
  return menu;
}

}  // namespace video
