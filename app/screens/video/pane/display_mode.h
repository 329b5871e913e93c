// The full-screen display switch: the first display mode of the wanted size, colour depth
// and refresh rate is applied for this run only (never stored, so the next start of the
// display is its own).
#pragma once

namespace video {

bool SwitchDisplayTo(int width, int height, int bitsPerPixel, int frequency);

}  // namespace video
