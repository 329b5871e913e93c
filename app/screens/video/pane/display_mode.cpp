/*
 * Walks the display's modes by index and applies the first match, returning true only when the
 * change succeeds at once.
 */
#include "app/screens/video/pane/display_mode.h"

#include "platform/ui/display_modes.h"

namespace video {

bool SwitchDisplayTo(int width, int height, int bitsPerPixel, int frequency) {
  DEVMODE mode{};
  for (DWORD i = 0; EnumDisplaySettings(nullptr, i, &mode); ++i) {
    if (int(mode.dmPelsWidth) != width || int(mode.dmPelsHeight) != height) continue;
    // Zero depth or frequency matches any, so 1024, 768, 0, 0 takes the first 1024 x 768 mode.
    if (bitsPerPixel && int(mode.dmBitsPerPel) != bitsPerPixel) continue;
    if (frequency && int(mode.dmDisplayFrequency) != frequency) continue;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    return ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
  }
  return false;
}

}  // namespace video
