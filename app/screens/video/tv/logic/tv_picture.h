// The TV picture's geometry: the picture rectangle in the pane and at full screen with the
// display-aspect correction, and the full-screen resolution switch that is undone only when
// it was made.
#pragma once

#include "platform/base/win_types.h"

namespace video::tv {

// Takes the picture rectangle to the screen's display aspect (code 16/17: height from width
// for 16:15 pixels; 32/33: width from height for square pixels; 48/49: width for 12:15),
// keeping its centre. Other codes, and an unknown screen size, change nothing.
RECT CorrectForDisplayAspect(RECT r, int aspectCode, int screenWidth, int screenHeight);

struct PictureSettings {
  bool bigVideo = false;     // the main view's large-video layout
  bool dspSqueeze2 = false;  // full screen uses the whole rectangle
  int aspectCode = 0;        // the application's display aspect code
  int screenWidth = 0, screenHeight = 0;
};
// The picture within `r`: mode 1 in the pane, mode 2 full screen (as given with
// `dspSqueeze2`), both fitted to 4:3 and corrected for the display aspect; other modes as given.
RECT GetVideoRect(RECT r, int mode, const PictureSettings& s);

// The full-screen resolution switch. `allowed`: the panel-fit capability, `m_DspSqueeze` and no
// recording. Switching on saves the current mode and switches when allowed and not yet
// switched; switching off restores the saved mode only when a switch was made (whatever
// `allowed` says now, so that a recording started in between does not leave the screen
// switched). `switched` is the pane's kept flag, updated here.
enum class ResolutionStep { kNone, kSaveAndSwitch, kRestore };
ResolutionStep SwitchResolution(bool on, bool allowed, bool& switched);

}  // namespace video::tv
