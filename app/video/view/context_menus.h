// The video surface's context menus as lists of items, made from the state of the pane and
// its engine: the TV menu, the DVD menu with the disc's prohibited operations, the audio CD
// menu by the CD player's mode. BuildMenu turns a list into a popup menu.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/menu.h"

namespace video {

// Commands of the menus.
inline constexpr UINT kCmdPlay = 4101, kCmdStop = 4103, kCmdNext = 4110, kCmdPrevious = 4111,
                      kCmdFastForward = 4112, kCmdFastRewind = 4113, kCmdPause = 4210, kCmdFullScreen = 4213;
inline constexpr UINT kCmdRootMenu = 20000, kCmdTitleMenu = 20001, kCmdChapterMenu = 20002, kCmdAngleMenu = 20003,
                      kCmdCaptionsOff = 20004, kCmdCaptionsOn = 20005, kCmdRepeatNone = 20007,
                      kCmdRepeatTrack = 20008, kCmdRepeatAll = 20009;

// The disc's prohibited operations (DVD_GetCurrentUOPS) that gray items.
inline constexpr unsigned long kUopChapter = 0x2, kUopPrevious = 0x40, kUopNext = 0x80, kUopFastForward = 0x100,
                               kUopFastRewind = 0x200, kUopTitleMenu = 0x400, kUopRootMenu = 0x800,
                               kUopAngleMenu = 0x4000, kUopChapterMenu = 0x8000, kUopAudio = 0x100000,
                               kUopSubtitle = 0x200000, kUopAngle = 0x400000, kUopKaraoke = 0x800000;

// MCI modes of the audio CD player.
inline constexpr unsigned kMciModeNotReady = 524, kMciModeStop = 525, kMciModePause = 529;

struct MenuItem {
  std::string text;  // empty: a separator
  UINT command = 0;  // 0 with a text: a submenu
  bool enabled = true;
  bool checked = false;
  bool operator==(const MenuItem&) const = default;
};
using MenuItems = std::vector<MenuItem>;

MenuItems TvMenu(bool fullScreen);

struct DvdMenuFacts {
  bool engine = true;
  int playState = 0;        // the current pane's
  int state = 0;            // DVD_GetCurrentState: 0 none, 1 stopped, 2 playing, 3 paused ...
  unsigned long uops = 0;   // DVD_GetCurrentUOPS, 0 when the call failed
  int captionService = 0;   // DVD_GetClosedCaptionService
  bool captionsOn = false;
  bool audioItems = false, subtitleItems = false, karaokeItems = false;  // the stream submenus have items
  int titles = 0, chapters = 0, angles = 0;
  bool titlesUsable = false, chaptersUsable = false, anglesUsable = false;
  bool audioCdDrive = false;  // the active DVD drive holds the audio CD: chapters are tracks
  bool fullScreen = false;
  bool fitScreen = false;  // a 1280 x 768 or 1280 x 800 screen offers the screen-fit submenu
};
MenuItems DvdMenu(const DvdMenuFacts& f);

struct AudioCdMenuFacts {
  bool disc = false;
  unsigned mode = kMciModeNotReady;
  int repeat = 0;  // 0 none, 1 track, 2 all
  bool tracksUsable = false;  // the track submenu has items and the player is not busy
};
MenuItems AudioCdMenu(const AudioCdMenuFacts& f);

// A popup menu of the items (submenus empty); the caller destroys it.
HMENU BuildMenu(const MenuItems& items);

}  // namespace video
