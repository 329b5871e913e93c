// The pane's small rules, kept apart from its windows: the front-panel state code, the
// volume number, what a pane does with a library request, and where its buttons go.
#pragma once

#include "platform/ui/window.h"

namespace video {

// The front-panel display's state code for a pane's play state.
int FrontPanelStateCode(int playState);
// Whether a play state keeps the front panel's position (1, 6 and unknown states clear it).
bool FrontPanelKeepsPosition(int playState);

// Whether the DVD engine takes menu-button moves, activations and clicks in its state: not
// while the user has paused the disc (4). A disc menu waiting for a button is a still (3)
// and takes them.
bool DvdTakesMenuInput(int engineState);

// The volume as a number of the pane's "%02d" text: volume / (maximum / 100), whole, at most
// 99; -1 while the volume is unknown (negative) or the maximum is not positive.
int VolumeNumber(int volume, int maximum);

// A library request that reached a pane other than the library pane.
enum class LibraryRequestAction {
  kConsume,  // answered 1, nothing done
  kRefuse,   // answered 0: the container hands it to the library pane
  kQueue,    // kept until the library screen is up, answered 1
};
LibraryRequestAction ClassifyLibraryRequest(int type);

// Top-left corners of the pane's buttons and the volume number's rectangle for a client size,
// the large-video layout and the width of the TV button strip's bitmap.
struct PaneButtonLayout {
  POINT tv1, tv2, mini, full, big, mute, volume;
  RECT volumeNumber;
};
PaneButtonLayout LayoutPaneButtons(int cx, int cy, bool bigVideo, int tvBackWidth);
// The x of the TV button strip's bitmap.
int TvBackLeft(int cx, bool bigVideo, int tvBackWidth);

// The picture's rectangle within `r`: mode 1 inside the pane's frame and buttons, mode 2 the
// whole of `r` (full screen), each fitted to 4:3 and centred; other modes leave `r` as it is.
RECT PanePictureRect(RECT r, int mode, bool bigVideo);

// What the surface (or the back pane) does with a key message.
enum class SurfaceKeyAction {
  kDefault,          // the window's own handling
  kSwallow,          // nothing
  kPostToPane,       // posted unchanged to the owner pane
  kFullScreenCommand,  // WM_COMMAND 4213 posted to the owner pane
};
// `msg` WM_KEYDOWN or WM_SYSKEYDOWN (others take the default); `backPane` for the back
// pane's rules.
SurfaceKeyAction MapSurfaceKey(UINT msg, UINT vk, bool alt, bool fullScreen, bool backPane);

}  // namespace video
