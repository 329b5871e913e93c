/*
 * Turns a snapshot of the surface's state into a list of menu items, and such a list into a popup
 * menu. SurfaceMenu chooses the list by screen mode and BuildMenu converts it recursively, so what
 * is offered, checked or grayed is settled before any menu handle exists. The order of the DVD
 * list matters, because the menu of a paused pane cuts it by position.
 */
#include "app/screens/video/pane/surface_menus.h"

#include "platform/controls/menu.h"

namespace video {
namespace {

MenuItem Item(const char* text, UINT id, bool enabled = true, bool checked = false) {
  MenuItem m;
  m.text = text;
  m.id = id;
  m.enabled = enabled;
  m.checked = checked;
  return m;
}
MenuItem Separator() { return MenuItem{}; }
MenuItem Popup(const char* text, bool enabled) {
  MenuItem m = Item(text, 0, enabled);
  // Keeps an item with no entries a popup, so BuildMenu does not turn it into a plain command with
  // id 0.
  m.popup = true;
  return m;
}
MenuItem Popup(const char* text, const DvdSubmenu& sub, bool enabled) {
  MenuItem m = Popup(text, enabled);
  m.submenu = sub.items;
  return m;
}

MenuItem FullScreenItem(const SurfaceMenuState& s) { return Item("全画面表示", 4213, true, s.fullScreen); }

// With `allGrayed` the same items are added in the same order, only disabled, so the menu keeps
// its shape.
void AddDvdList(std::vector<MenuItem>& out, const SurfaceMenuState& s, bool allGrayed) {
  const int st = s.dvdState;
  const ULONG u = s.uops;
  auto on = [&](bool cond) { return !allGrayed && cond; };
  out.push_back(Item("再生", 4101, on(st != 2)));
  out.push_back(Item("停止", 4103, on(st != 1)));
  out.push_back(Item("一時停止", 4210, on(st != 1 && st != 3 && st != 4)));
  // A set bit in `u` prohibits its operation: with u = 0x180 the commands 4112 and 4110 are
  // grayed, while 4113 and 4111 stay enabled.
  out.push_back(Item("早送り", 4112, on(!(u & 0x100))));
  out.push_back(Item("早戻し", 4113, on(!(u & 0x200))));
  out.push_back(Item("送る", 4110, on(!(u & 0x80))));
  out.push_back(Item("戻る", 4111, on(!(u & 0x40))));
  out.push_back(Separator());
  // The submenus come filled by the DVD pane (empty without one).
  out.push_back(Popup("ｵｰﾃﾞｨｵ言語", s.audio, on(!s.audio.items.empty() && !(u & 0x100000))));
  out.push_back(Popup("字幕", s.subtitle, on(!s.subtitle.items.empty() && !(u & 0x200000))));
  out.push_back(Popup("ｶﾗｵｹ音声", s.karaoke, on(!s.karaoke.items.empty() && !(u & 0x800000))));
  out.push_back(Separator());
  // Services 0 and 1 gray the item. Otherwise its id follows the current setting, 20004 while
  // captions are on and 20005 while they are off.
  if (!allGrayed && s.captionService > 1)
    out.push_back(Item("ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ", s.captionsOn ? 20004 : 20005, true, s.captionsOn));
  else
    out.push_back(Item("ｸﾛｰｽﾞﾄﾞｷｬﾌﾟｼｮﾝ", 20005, false));
  out.push_back(Separator());
  out.push_back(Item("ﾙｰﾄﾒﾆｭｰ表示", 20000, on(!(u & 0x800))));
  out.push_back(Item("ﾀｲﾄﾙﾒﾆｭｰ表示", 20001, on(!(u & 0x400))));
  out.push_back(Item("ﾁｬﾌﾟﾀﾒﾆｭｰ表示", 20002, on(!(u & 0x8000))));
  out.push_back(Item("ｱﾝｸﾞﾙﾒﾆｭｰ表示", 20003, on(!(u & 0x4000))));
  out.push_back(Separator());
  // Fewer than two titles leave nothing to choose, and `usable` covers a submenu that could not be
  // built. Chapters and angles follow the same rule and also need their operation allowed.
  out.push_back(Popup("ﾀｲﾄﾙ", s.title, on(s.title.count >= 2 && s.title.usable)));
  out.push_back(Popup(s.chapterIsTracks ? "ﾄﾗｯｸ" : "ﾁｬﾌﾟﾀ", s.chapter,
                      on(s.chapter.count >= 2 && s.chapter.usable && !(u & 0x2))));
  out.push_back(Popup("ｱﾝｸﾞﾙ", s.angle, on(s.angle.count >= 2 && s.angle.usable && !(u & 0x400000))));
  out.push_back(Separator());
}

std::vector<MenuItem> DvdMenu(const SurfaceMenuState& s) {
  std::vector<MenuItem> out;
  if (s.playState == 3) {
    // Paused by the pane: the transport items, then the rest grayed.
    out.push_back(Item("再生", 4101));
    out.push_back(Item("停止", 4103));
    out.push_back(Item("一時停止", 4210, false));
    out.push_back(Item("早送り", 4112));
    out.push_back(Item("早戻し", 4113));
    out.push_back(Item("送る", 4110));
    out.push_back(Item("戻る", 4111));
    std::vector<MenuItem> rest;
    AddDvdList(rest, s, true);
    // The first seven entries of `rest` are the transport items already added above, so copying
    // starts at the separator after them. A transport item added to AddDvdList has to change this
    // 7 as well.
    out.insert(out.end(), rest.begin() + 7, rest.end());
  } else {
    // Without an engine, or while either state is 0, the full list still appears, all grayed.
    AddDvdList(out, s, !(s.hasEngine && s.dvdState != 0 && s.playState != 0));
  }
  if (s.fullScreen) {
    // On other screens, such as 1024 by 768, the item is shown but grayed.
    const bool fit = s.screenWidth == 1280 && (s.screenHeight == 768 || s.screenHeight == 800);
    out.push_back(Popup("表示切替", s.screenSize, fit && s.screenSize.usable));
  }
  out.push_back(FullScreenItem(s));
  return out;
}

std::vector<MenuItem> CdMenu(const SurfaceMenuState& s) {
  std::vector<MenuItem> out;
  // A state left at its defaults has cdMode 524 and so counts as not ready.
  const bool ready = s.cdPresent && s.cdMode != kMciModeNotReady;
  if (ready && s.cdMode == kMciModeStop) {
    out = {Item("再生", 4101),         Item("停止", 4103, false), Item("一時停止", 4210, false),
           Item("早送り", 4112, false), Item("早戻し", 4113, false), Item("送る", 4110, false),
           Item("戻る", 4111, false)};
  } else if (ready) {
    // Every ready mode but stop lands here, and exactly one of play and pause is enabled: play
    // while paused, pause otherwise.
    out = {Item("再生", 4101, s.cdMode == kMciModePause), Item("停止", 4103),
           Item("一時停止", 4210, s.cdMode != kMciModePause), Item("送る", 4110), Item("戻る", 4111)};
  } else {
    out = {Item("再生", 4101, false), Item("停止", 4103, false), Item("一時停止", 4210, false),
           Item("送る", 4110, false), Item("戻る", 4111, false)};
  }
  out.push_back(Separator());
  // The check mark shows the repeat mode even while the items are grayed.
  out.push_back(Item("リピート－なし", kRepeatNone, ready, s.cdRepeat == 0));
  out.push_back(Item("リピート－曲", kRepeatTrack, ready, s.cdRepeat == 1));
  out.push_back(Item("リピート－全曲", kRepeatAll, ready, s.cdRepeat == 2));
  out.push_back(Separator());
  out.push_back(Popup("ﾄﾗｯｸ", s.tracks, ready && !s.tracks.items.empty()));
  return out;
}

std::vector<MenuItem> LibraryMenu(const SurfaceMenuState& s) {
  if (!s.hasContentFrame) return {};
  static constexpr const char* kGenres[4] = {"録画", "動画", "静止画", "音声"};
  // An item's id is its genre's base plus its index, so the third category of the second genre
  // gets 30002. The bases lie 5000 apart, which is the most categories a genre can hold before its
  // ids run into the next range.
  static constexpr UINT kBases[4] = {25000, 30000, 35000, 40000};
  std::vector<MenuItem> out;
  for (int g = 0; g < 4; ++g) {
    MenuItem sub = Popup(kGenres[g], !s.categories[g].empty());
    for (size_t i = 0; i < s.categories[g].size(); ++i)
      sub.submenu.push_back(Item(s.categories[g][i].c_str(), kBases[g] + UINT(i)));
    out.push_back(sub);
  }
  out.push_back(Separator());
  out.push_back(FullScreenItem(s));
  return out;
}

}  // namespace

std::vector<MenuItem> SurfaceMenu(const SurfaceMenuState& s) {
  switch (s.screenMode) {
    case 0:
    case 1: return {FullScreenItem(s)};
    case 2: return s.audioCd ? CdMenu(s) : DvdMenu(s);
    case 3: return CdMenu(s);
    case 4: return LibraryMenu(s);
    default: return {};
  }
}

// The caller owns the returned menu. As usual in Win32, DestroyMenu on it also destroys the
// submenus attached with MF_POPUP.
HMENU BuildMenu(const std::vector<MenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  for (const MenuItem& m : items) {
    if (m.text.empty()) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = (m.enabled ? MF_ENABLED : MF_GRAYED) | (m.checked ? MF_CHECKED : MF_UNCHECKED);
    // For a popup the id argument carries the submenu's handle, so m.id is not used.
    if (m.popup || !m.submenu.empty())
      AppendMenu(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(m.submenu)), m.text.c_str());
    else
      AppendMenu(menu, flags | MF_STRING, m.id, m.text.c_str());
  }
  return menu;
}

}  // namespace video
