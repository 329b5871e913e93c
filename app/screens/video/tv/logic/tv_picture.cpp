/*
 * Fits the picture to the display aspect and decides when the full-screen resolution changes.
 * `GetVideoRect` first takes the 4:3 rectangle from `PanePictureRect` and then corrects one
 * dimension of it; `SwitchResolution` works separately on the caller's flag.
 */
#include "app/screens/video/tv/logic/tv_picture.h"

#include "app/screens/video/pane/pane_rules.h"

namespace video::tv {

RECT CorrectForDisplayAspect(RECT r, int aspectCode, int screenWidth, int screenHeight) {
  // Also keeps the divisions below from dividing by zero.
  if (screenWidth <= 0 || screenHeight <= 0) return r;
  const double sw = screenWidth, sh = screenHeight;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (aspectCode == 16 || aspectCode == 17) {
    const int half = static_cast<int>(height - width * 15.0 * sh / (16.0 * sw)) / 2;
    r.top += half, r.bottom -= half;
  } else if (aspectCode == 32 || aspectCode == 33 || aspectCode == 48 || aspectCode == 49) {
    const double wanted = aspectCode < 48 ? height * sw / sh : height * 12.0 * sw / (15.0 * sh);
    // The cast cuts toward zero before the integer halving, so both sides move equally and the
    // centre stays. A negative half widens: 320 wide with 409.6 wanted gives -89, then -44, and a
    // width of 408.
    const int half = static_cast<int>(width - wanted) / 2;
    r.left += half, r.right -= half;
  }
  return r;
}

RECT GetVideoRect(RECT r, int mode, const PictureSettings& s) {
  if (mode != 1 && mode != 2) return r;
  if (mode == 2 && s.dspSqueeze2) return r;
  return CorrectForDisplayAspect(PanePictureRect(r, mode, s.bigVideo), s.aspectCode, s.screenWidth, s.screenHeight);
}

ResolutionStep SwitchResolution(bool on, bool allowed, bool& switched) {
  if (on) {
    if (!allowed || switched) return ResolutionStep::kNone;
    switched = true;
    return ResolutionStep::kSaveAndSwitch;
  }
  if (!switched) return ResolutionStep::kNone;
  switched = false;
  return ResolutionStep::kRestore;
}

}  // namespace video::tv
