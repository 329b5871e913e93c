/*
 * Turns play states, volumes, client sizes and key messages into codes, rectangles and actions.
 * The functions keep no state between calls, so they can be used in any order. Buttons are placed
 * from the right and bottom edges, while the picture is inset from all four sides and then fitted
 * to 4:3. In the key mapping the order of the tests decides the result.
 */
#include "app/screens/video/pane/pane_rules.h"

#include "app/common/kit/buttons/bbutton_ex.h"

namespace video {

// Not reversible: states 2 and 6 both give 1, and every unlisted state gives 0.
int FrontPanelStateCode(int playState) {
  switch (playState) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    case 4: return 4;
    case 5: return 7;
    case 6: return 1;
    default: return 0;
  }
}

bool FrontPanelKeepsPosition(int playState) { return playState >= 2 && playState <= 5; }

bool DvdTakesMenuInput(int engineState) { return engineState != 4; }

int VolumeNumber(int volume, int maximum) {
  if (volume < 0 || maximum <= 0) return -1;
  // Whole-number arithmetic: the floating quotient falls just below some whole values.
  long long n = static_cast<long long>(volume) * 100 / maximum;
  // Volume 32767 of 65535 gives 49, and full volume gives 100, cut to 99 to stay within two
  // digits. The product is formed in long long because volume * 100 can exceed an int.
  return n > 99 ? 99 : static_cast<int>(n);
}

LibraryRequestAction ClassifyLibraryRequest(int type) {
  switch (type) {
    case 1:
    case 9:
    case 13: return LibraryRequestAction::kConsume;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 16: return LibraryRequestAction::kRefuse;
    default: return LibraryRequestAction::kQueue;
  }
}

// In both layouts the strip starts 7 pixels right of LayoutPaneButtons' tvBase, which keeps tv1 24
// and tv2 43 pixels inside it. Change the two formulas together.
int TvBackLeft(int cx, bool bigVideo, int tvBackWidth) { return bigVideo ? (cx - 580) / 2 - tvBackWidth + 97 : 7; }

PaneButtonLayout LayoutPaneButtons(int cx, int cy, bool bigVideo, int tvBackWidth) {
  const int b = bigVideo ? 1 : 0;
  PaneButtonLayout l{};
  const int tvBase = bigVideo ? (cx - 580) / 2 - tvBackWidth + 90 : 0;
  l.tv1 = {tvBase + 31, cy - 46};
  l.tv2 = {tvBase + 50, cy - 46};
  const int sysX = cx - 57 - 11 * b;
  l.mini = {sysX, cy - 126 - 12 * b};
  l.full = {sysX, cy - 90 - 12 * b};
  l.big = {sysX, cy - 54 - 12 * b};
  const int volX = cx - 56 - 11 * b;
  // At exactly 356 the formulas would give 65, 14 and 44, the fixed values below, so the volume
  // group stops 14 pixels from the top without a jump as the pane shrinks.
  if (cy - 12 * b > 356) {
    l.mute = {volX, cy - 291 - 12 * b};
    l.volume = {volX, cy - 342 - 12 * b};
    l.volumeNumber = {volX, cy - 312 - 12 * b, cx - 24 - 11 * b, cy - 291 - 12 * b};
  } else {
    l.mute = {volX, 65};
    l.volume = {volX, 14};
    l.volumeNumber = {volX, 44, cx - 24 - 11 * b, 65};
  }
  return l;
}

namespace {

RECT Inset(RECT r, int left, int top, int right, int bottom) {
  return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

RECT Fit43(RECT r) {
  const int w4 = (r.right - r.left) / 4, h3 = (r.bottom - r.top) / 3;
  // Trims the longer direction: 640 by 360 gives 160 against 120, so 160 pixels go, 80 from each
  // side, leaving 480 by 360. An odd pixel comes off the right or bottom.
  if (w4 < h3) {
    const int cut = (r.bottom - r.top) - 3 * w4;
    r.top += cut / 2, r.bottom -= cut - cut / 2;
  } else {
    const int cut = (r.right - r.left) - 4 * h3;
    r.left += cut / 2, r.right -= cut - cut / 2;
  }
  return r;
}

}  // namespace

RECT PanePictureRect(RECT r, int mode, bool bigVideo) {
  if (mode == 2) return Fit43(r);
  if (mode != 1) return r;
  RECT in = bigVideo ? Inset(r, 147, 68, 213, 120) : Inset(r, 77, 39, 129, 77);
  // A narrow pane gets smaller side margins: at 400 by 400 the first inset is 194 by 284, so this
  // one widens it to 302 before the fit.
  if (!bigVideo && (in.right - in.left) / 4 < (in.bottom - in.top) / 3) in = Inset(r, 22, 39, 76, 77);
  return Fit43(in);
}

SurfaceKeyAction MapSurfaceKey(UINT msg, UINT vk, bool alt, bool fullScreen, bool backPane) {
  const bool remote = kit::IsRemoteKey(vk);
  if (msg == WM_SYSKEYDOWN)
    return alt && (vk == VK_F4 || remote) ? SurfaceKeyAction::kPostToPane : SurfaceKeyAction::kSwallow;
  if (msg != WM_KEYDOWN) return SurfaceKeyAction::kDefault;
  // Tested before the full-screen keys, so the back pane posts play/pause in either mode, while
  // the surface posts it only in full screen. That key lies just above the VK_VOLUME_MUTE to
  // VK_MEDIA_STOP range and needs its own test.
  const bool alwaysPosted = vk == VK_RETURN || vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN ||
                            remote || (vk >= VK_VOLUME_MUTE && vk <= VK_MEDIA_STOP) ||
                            (backPane && vk == VK_MEDIA_PLAY_PAUSE);
  if (alwaysPosted) return SurfaceKeyAction::kPostToPane;
  if (vk == VK_ESCAPE) return fullScreen ? SurfaceKeyAction::kFullScreenCommand : SurfaceKeyAction::kSwallow;
  const bool fullScreenOnly = vk == VK_PRIOR || vk == VK_NEXT || vk == 'D' || vk == 'F' || vk == 'P' || vk == 'R' ||
                              vk == 'U' || vk == VK_MEDIA_PLAY_PAUSE;
  if (fullScreenOnly) return fullScreen ? SurfaceKeyAction::kPostToPane : SurfaceKeyAction::kSwallow;
  return SurfaceKeyAction::kDefault;
}

}  // namespace video
