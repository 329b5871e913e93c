// The surface's context menus by screen mode, as item lists: the TV menu, the DVD menu
// enabled from the engine's state and prohibited operations, the audio CD menu from the
// player's mode, the library's category menu. Submenus of streams, titles, chapters and
// angles belong to the DVD menus' own code and are not built here.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/menu.h"

namespace video {

struct MenuItem {
  std::string text;  // empty: a separator
  UINT id = 0;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> submenu;  // a popup item when it has items or `popup` is set
  bool popup = false;
};

// A submenu the DVD pane fills: its items, its family's item count and whether it could be
// built.
struct DvdSubmenu {
  std::vector<MenuItem> items;
  int count = 0;
  bool usable = false;
};

struct SurfaceMenuState {
  int screenMode = 1;
  bool fullScreen = false;
  int playState = 0;
  bool hasEngine = false;
  // DVD: the engine's state s (0 none), its prohibited operations U, caption service.
  int dvdState = 0;
  ULONG uops = 0;
  int captionService = 0;
  bool captionsOn = false;
  int screenWidth = 0, screenHeight = 0;
  // DVD submenus (empty unless the pane fills them); the chapter menu lists the audio CD's
  // tracks as "ﾄﾗｯｸ" while the active drive holds the audio CD.
  DvdSubmenu audio, subtitle, karaoke, title, chapter, angle, screenSize;
  bool chapterIsTracks = false;
  // Audio CD: disc present, MCI mode, repeat mode (0 none, 1 track, 2 all). The DVD screen
  // playing an audio CD (its active drive holds it) offers the audio CD's menu, not the DVD's.
  bool audioCd = false;
  bool cdPresent = false;
  int cdMode = 524;
  int cdRepeat = 0;
  DvdSubmenu tracks;
  // Library: the category captions of the four genre windows (recordings, videos, still
  // images, audio); without a content frame there is no menu.
  bool hasContentFrame = false;
  std::vector<std::string> categories[4];
};

// The audio CD menu's repeat items.
inline constexpr UINT kRepeatNone = 20007, kRepeatTrack = 20008, kRepeatAll = 20009;

// MCI modes.
inline constexpr int kMciModeNotReady = 524;
inline constexpr int kMciModeStop = 525;
inline constexpr int kMciModePause = 529;

std::vector<MenuItem> SurfaceMenu(const SurfaceMenuState& state);
HMENU BuildMenu(const std::vector<MenuItem>& items);

}  // namespace video
