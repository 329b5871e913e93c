// The mini player's geometry, kept apart from its window: the picture's aspect ratio, sizing
// by an edge or corner that keeps it, the size limits, the hit-test zones and the pull back on
// screen.
#pragma once

#include "platform/ui/window.h"

namespace video::mini {

// Height over width of the picture: 16:9 in the DVD screen (mode 2), else 4:3.
double AspectRatio(int screenMode);

// The window's frame around its client area (window less client size), the sizing frame's
// width and the caption height.
struct Frame {
  int extraWidth = 0, extraHeight = 0;
  int sizingWidth = 4, captionHeight = 18;
};

// The rectangle a floating drag of `edge` (WMSZ 1 left ... 8 bottom right) proposes, made to
// keep the picture's ratio: 10 pixels beside the picture, 44 (and 16 with the control panel)
// above and below it. The dragged sides move; the window stays reachable (its right side at
// least sizing width + 10, its top at least -(caption height - 2)).
RECT SizeByEdge(RECT proposed, int edge, double ratio, const Frame& frame, bool controlPanel);

struct Limits {
  int minWidth, minHeight, maxWidth, maxHeight;
};
// The limits on a screen of sx by sy with a sizing frame of fx by fy.
Limits SizeLimits(int fx, int fy, int sx, int sy, double ratio, bool controlPanel, bool docked);

// The hit-test answer of a client point in a client area of cx by cy: the corner squares of
// the caption height, the edge strips of the sizing width; 0 elsewhere (the default answer).
int HitZone(POINT p, int cx, int cy, int captionHeight, int sizingWidth);

// The window moved back so that its left and top are not below -f and its right and bottom
// not beyond the screen size plus f.
RECT PullOnScreen(RECT r, int sx, int sy, int f);

// The buttons: id, window text, image base ("U", "D", "F", "X" follow), second image (one
// image for every face but the disabled one) or null, the command posted to the container
// (0: the window's own) and the tooltip. The dock button is one control that shows the
// kFloat row while docked and the kRight row while floating.
struct ButtonSpec {
  UINT id;
  const char* text;
  const char* images;
  const char* second;
  UINT command;
  const char* tip;
};
enum : UINT {
  kClose = 4500, kRestore = 4501, kCtrlPanel = 4502, kNext = 4503, kPrev = 4504, kPlay = 4505, kPause = 4506,
  kStop = 4507, kMute = 4508, kVolume = 4509, kChannelDown = 4510, kChannelUp = 4511, kFull = 4512, kFloat = 4513,
  kRight = 4515
};
const ButtonSpec* FindButton(UINT id);
extern const ButtonSpec kButtons[15];

// What the buttons show from the main frame's screen mode (-1: no main window), the current
// pane's play state and what it records.
struct PaneState {
  int mode = -1, play = 0;
  bool timeShift = false, recording = false, dvdRecordMode = false, libraryWindow = false, muted = false;
};
struct ButtonStates {
  bool channelShown, chapterShown, transportShown;  // up/down; previous/next; play ... volume
  bool channelEnabled, playEnabled, pauseEnabled, stopEnabled;
  bool playSecond, pauseSecond, muteSecond;  // the second image set
};
ButtonStates StatesFor(const PaneState& s, bool controlPanel);

// Layout of a client area cx wide: the picture's height, the height the picture and its rows
// take (the channel panel, docked, starts there) and the picture's rectangle.
struct Layout {
  int video, used;
  RECT picture;
};
// `extraWidth`/`extraHeight`: window less client size.
Layout LayoutFor(int cx, double ratio, bool controlPanel, bool docked, int extraWidth, int extraHeight);

}  // namespace video::mini
