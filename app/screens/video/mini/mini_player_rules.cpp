/*
 * Does the mini player's arithmetic without touching a window: callers hand in measured sizes or
 * states and get back a rectangle, limits, a zone or a set of flags. Nothing is kept between
 * calls. Sizing, limits and layout rest on the same margins (10 pixels at each side, 44 above and
 * below together, 16 more for the control panel), so these numbers must change together.
 */
#include "app/screens/video/mini/mini_player_rules.h"

#include <algorithm>

namespace video::mini {
namespace {
// These equal the system's HT codes, because the window returns HitZone's answer to the hit-test
// message unchanged.
constexpr int kHtLeft = 10, kHtRight = 11, kHtTop = 12, kHtTopLeft = 13, kHtTopRight = 14, kHtBottom = 15,
              kHtBottomLeft = 16, kHtBottomRight = 17;
void Shift(RECT& r, int dx, int dy) { r.left += dx, r.right += dx, r.top += dy, r.bottom += dy; }
// Numbered like the WMSZ codes, since SizeByEdge gets the edge straight from the sizing message.
enum Edge { kEdgeLeft = 1, kEdgeRight, kEdgeTop, kEdgeTopLeft, kEdgeTopRight, kEdgeBottom, kEdgeBottomLeft, kEdgeBottomRight };
}  // namespace

double AspectRatio(int screenMode) { return screenMode == 2 ? 0.5625 : 0.75; }

RECT SizeByEdge(RECT r, int edge, double ratio, const Frame& frame, bool controlPanel) {
  const int p = controlPanel ? 16 : 0;
  const int b = frame.extraWidth + 20, a = frame.extraHeight + 44 + p;
  int w = (r.right - r.left) - b, m = (r.bottom - r.top) - a;
  // l is the height that the width asks for, k the width that the height asks for. At ratio 0.75
  // with 8 extra pixels each way and no panel, a 348 by 252 proposal holds a 320 by 200 picture: l
  // = 240, k = 266.
  const int l = int(w * ratio), k = int(m / ratio);
  switch (edge) {
    case kEdgeLeft:
    case kEdgeRight: m = l; break;
    case kEdgeTop:
    case kEdgeBottom: w = k; break;
    // A corner enlarges whichever side falls short: 320 by 200 becomes 320 by 240.
    default:
      if (m < l) m = l;
      else if (w < k) w = k;
      break;
  }
  const int width = w + b, height = m + a;
  const bool movesLeft = edge == kEdgeLeft || edge == kEdgeBottomLeft || edge == kEdgeTopLeft;
  const bool movesTop = edge == kEdgeTop || edge == kEdgeTopRight || edge == kEdgeTopLeft;
  if (movesLeft) r.left = r.right - width;
  else r.right = r.left + width;
  if (movesTop) r.top = r.bottom - height;
  else r.bottom = r.top + height;
  // Both corrections move the whole rectangle, so the size just worked out is kept.
  if (const int least = frame.sizingWidth + 10; r.right < least) Shift(r, least - r.right, 0);
  if (const int least = -(frame.captionHeight - 2); r.top < least) Shift(r, 0, least - r.top);
  return r;
}

Limits SizeLimits(int fx, int fy, int sx, int sy, double ratio, bool controlPanel, bool docked) {
  const int less = controlPanel ? 0 : 16;
  Limits l{};
  l.minWidth = 2 * fx + 148;
  // 60 is the 44 of margins plus the panel's 16, which less takes off again. With fy 4 and ratio
  // 0.75 that gives 8 + 60 + 96 = 164, or 148 without the panel.
  l.minHeight = 2 * fy + 60 + int(128 * ratio) - less;
  // The largest picture must fit both ways: on 1024 by 768 at 0.75 it is min(1004, 944) = 944
  // wide, so with fx 4 g is 972.
  const int g = std::min(sx - 20, int((sy - 60) / ratio)) + 2 * fx + 20;
  if (docked) {
    l.maxWidth = std::min(sx / 2, g);
    l.maxHeight = sy;
  } else {
    l.maxWidth = g;
    l.maxHeight = 2 * fy + std::min(sy - 60, int((sx - 20) * ratio)) + 60 - less;
  }
  return l;
}

int HitZone(POINT p, int cx, int cy, int c, int f) {
  const bool left = p.x < c, right = p.x >= cx - c, top = p.y < c, bottom = p.y >= cy - c;
  // Corners are tested before the strips, which would otherwise claim the corner points lying
  // within f of a side.
  if (top && left) return kHtTopLeft;
  if (top && right) return kHtTopRight;
  if (bottom && left) return kHtBottomLeft;
  if (bottom && right) return kHtBottomRight;
  if (p.x < f) return kHtLeft;
  if (p.x >= cx - f) return kHtRight;
  if (p.y < f) return kHtTop;
  if (p.y >= cy - f) return kHtBottom;
  return 0;
}

RECT PullOnScreen(RECT r, int sx, int sy, int f) {
  if (r.right > sx + f) Shift(r, sx + f - r.right, 0);
  if (r.bottom > sy + f) Shift(r, 0, sy + f - r.bottom);
  // Left and top come last and so win when the window is larger than the screen. With sx 1024 and
  // f 4, a window from 100 to 1200 first goes to -72 and 1028, then to -4 and 1096.
  if (r.left < -f) Shift(r, -f - r.left, 0);
  if (r.top < -f) Shift(r, 0, -f - r.top);
  return r;
}

// Each channel button sends what its picture shows: the "Down" picture the channel-down
// command (4209, the pane's previous entry) with "下へ", the "Up" picture 4208 with "上へ".
const ButtonSpec kButtons[15] = {
    {kFull, "FullScreen", "MINI_FULL_BTN_", nullptr, 4213, "全画面"},
    {kFloat, "MiniFloat", "MINI_FLOAT_BTN_", nullptr, 0, "フロートミニ画面"},
    {kRight, "MiniRight", "MINI_RIGHT_BTN_", nullptr, 0, "右占有ミニ画面"},
    {kRestore, "Restore", "MINI_RESTORE_BTN_", nullptr, 0, "メイン画面に戻る"},
    {kClose, "SysClose", "MINI_SYS_BTN_CLOSE_", nullptr, 0, "閉じる"},
    {kCtrlPanel, "CtrlPanel", "MINI_CTRLPANEL_BTN_", nullptr, 0, "操作パネルの表示/非表示"},
    {kChannelDown, "Down", "MINI_CH_DOWN_BTN_", nullptr, 4209, "下へ"},
    {kChannelUp, "Up", "MINI_CH_UP_BTN_", nullptr, 4208, "上へ"},
    {kPrev, "Prev", "MINI_CH_PREV_BTN_", nullptr, 4111, "前へ"},
    {kNext, "Next", "MINI_CH_NEXT_BTN_", nullptr, 4110, "次へ"},
    {kPlay, "Play", "MINI_PLAY_BTN_", "MINI_PLAY_BTN_D", 4101, "再生"},
    {kPause, "Pause", "MINI_PAUSE_BTN_", "MINI_PAUSE_BTN_D", 4210, "一時停止"},
    {kStop, "Stop", "MINI_STOP_BTN_", nullptr, 4103, "停止"},
    {kMute, "Mute", "MINI_MUTE_BTN_", "MINI_MUTE_BTN_D", 4100, "ミュート"},
    {kVolume, "Volume", "MINI_VOLUME_BTN_", nullptr, 4120, "ボリューム"},
};

const ButtonSpec* FindButton(UINT id) {
  for (const ButtonSpec& b : kButtons)
    if (b.id == id) return &b;
  return nullptr;
}

ButtonStates StatesFor(const PaneState& s, bool panel) {
  bool a = true, play = true, pause = true, stop = true;
  if (s.play == 0) a = play = pause = stop = false;
  if (s.play == 1) pause = stop = false;
  if (s.play == 6) play = pause = false;
  if (s.mode == 0 || s.mode == 1) {
    // This case comes before recording, so in play state 7 a recording does not disable the
    // channel buttons.
    if (s.play == 7) {
      play = pause = false;
      if (!s.timeShift) stop = false;
    } else if (s.recording) {
      a = false;
      if (s.dvdRecordMode) play = pause = false;
    }
  }
  if (s.mode == 2 && s.play == 1) a = false;
  // Replaces what was decided above: even in play state 0 the channel buttons are enabled while
  // there is a library window.
  if (s.mode == 4) a = s.libraryWindow;
  ButtonStates out{};
  out.channelShown = panel && (s.mode == 0 || s.mode == 1 || s.mode == 4);
  out.chapterShown = panel && (s.mode == 2 || s.mode == 3);
  out.transportShown = panel;
  out.channelEnabled = a, out.playEnabled = play, out.pauseEnabled = pause, out.stopEnabled = stop;
  out.playSecond = s.play == 2, out.pauseSecond = s.play == 3, out.muteSecond = s.muted;
  return out;
}

Layout LayoutFor(int cx, double ratio, bool panel, bool docked, int extraWidth, int extraHeight) {
  const int p = panel ? 16 : 0;
  Layout l{};
  if (docked) {
    l.video = int((cx - 20 - extraWidth) * ratio);
    l.used = l.video + extraHeight + p + 44;
  } else {
    l.video = int((cx - 20) * ratio);
    l.used = l.video + p + 44;
  }
  // Floating with the panel, cx 276 at 0.75 gives video 192, used 252 and a picture from (10, 22)
  // to (266, 214).
  l.picture = {10, 22, 10 + (cx - 20), 22 + (l.used - p - 44)};
  return l;
}

}  // namespace video::mini
