/*
 * Holds the DVD screen's arithmetic and decisions as functions of their arguments alone, with no
 * window or engine call; the caller gathers the state and acts on the result. The seek bar and the
 * seek targets share one limit, five seconds before the end, so they have to change together.
 */
#include "app/screens/video/dvd/dvd_rules.h"

#include <algorithm>
#include <cstdio>

namespace video::dvd {

// An open door overrides the engine's state only with decodeEngine set. A stopped engine without a
// disc counts as no disc, and an unknown state keeps the current one.
int PaneStateFor(bool decodeEngine, bool doorOpen, int engineState, bool discInDrive, int current) {
  if (decodeEngine && doorOpen) return kNoDisc;
  switch (engineState) {
    case 0: return kNoDisc;
    case 1: return discInDrive ? kStopped : kNoDisc;
    case 2: return kPlaying;
    case 3:
    case 4: return kPaused;
    case 5: return kForward;
    case 6: return kRewind;
    default: return current;
  }
}

std::string PositionText(int positionSec, int lengthSec) {
  // No length gives an empty text. Otherwise 65 of 3725 seconds reads 00:01:05/01:02:05.
  if (lengthSec < 1) return {};
  auto hms = [](int s) {
    s = std::max(0, s);
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return std::string(b);
  };
  return hms(positionSec) + "/" + hms(lengthSec);
}

SeekBar SeekBarFor(int lengthSec, int positionSec, int stepSec) {
  SeekBar b;
  const int length5 = std::max(0, lengthSec - 5);
  // Up to the scale one bar unit is one second; a longer disc is squeezed into the fixed scale.
  if (length5 >= kSeekBarScale) {
    b.maximum = kSeekBarScale;
    b.page = stepSec;
  } else {
    b.maximum = length5;
    b.page = std::min(stepSec, length5);
  }
  if (length5 > 0) {
    // The product is taken in 64 bits so that it cannot overflow, and a position in the last five
    // seconds stays at the maximum.
    const long long t = (long long)(b.maximum - b.minimum) * std::max(0, positionSec) / length5;
    b.thumb = int(std::min<long long>(b.minimum + t, b.maximum));
  }
  return b;
}

namespace {
// With a length of 3600, 30 seconds forward from 3590 gives 3595, not 3620, and 30 back from 10
// gives 0.
int ClampTarget(long long target, int lengthSec) {
  return int(std::clamp<long long>(target, 0, std::max(0, lengthSec - 5)));
}
}  // namespace

int SeekForwardTarget(int positionSec, int lengthSec, int stepSec) {
  return ClampTarget((long long)positionSec + stepSec, lengthSec);
}
int SeekBackTarget(int positionSec, int lengthSec, int stepSec) {
  return ClampTarget((long long)positionSec - stepSec, lengthSec);
}
// The way back from thumb to seconds; a bar without a range would divide by zero, so it answers 0.
int SeekThumbTarget(int thumb, int maximum, int lengthSec) {
  if (maximum <= 0) return 0;
  return ClampTarget((long long)thumb * std::max(0, lengthSec - 5) / maximum, lengthSec);
}

ScrollStep SeekBarScroll(int last, int code) {
  ScrollStep s;
  s.lastCode = last;
  // A new scroll seeks at once. Code 5 then also stops the timer, each further 5 seeks and
  // repaints, and 8 restarts the timer and returns to idle.
  if (last > 7) {
    s.stopTimer = code != 4;
    s.seek = true;
    s.lastCode = code;
  } else if (last == 4) {
    s.seek = true;
    s.lastCode = kScrollIdle;
  } else if (code == 8) {
    s.restartTimer = true;
    s.lastCode = kScrollIdle;
  } else if (last == 5 && code == 5) {
    s.seek = s.repaint = true;
  }
  return s;
}

RECT ScreenFitRect(int mode, int cx, int cy) {
  if (mode == 2) {
    // A 720 by 480 pane needs a height of 540, so a = 30 and the picture runs from -30 to 510,
    // past the pane. In a taller pane a is negative and the picture shrinks inside it.
    const int a = (cx / 4 * 3 - cy) / 2;
    return {0, -a, cx, cy + a};
  }
  if (mode == 3) {
    const int a = (cy * 16 / 9 - cx) / 2;
    return {-a, 0, cx + a, cy};
  }
  return {0, 0, cx, cy};
}

RECT DvdPictureRect(const RECT& client, bool bigVideo, int rightLimit) {
  RECT r = client;
  if (bigVideo) r.left += 40, r.top += 68, r.right -= 106, r.bottom -= 120;
  else r.left += 22, r.top += 39, r.right -= 76, r.bottom -= 77;
  r.right = std::min<LONG>(r.right, rightLimit);
  const int w = std::max<int>(0, r.right - r.left), h = std::max<int>(0, r.bottom - r.top);
  // Whole units of 16 by 9 keep the ratio exact: 622 by 400 gives min(38, 44) = 38, a picture of
  // 608 by 342, centred. A client smaller than the margins gives an empty rectangle.
  const int unit = std::min(w / 16, h / 9);
  const int x = r.left + (w - unit * 16) / 2, y = r.top + (h - unit * 9) / 2;
  return {x, y, x + unit * 16, y + unit * 9};
}

RECT DvdVideoArea(const RECT& client, bool bigVideo, int rightLimit) {
  return {client.left + (bigVideo ? 13 : 14), client.top + 14,
          std::min<LONG>(client.right - (bigVideo ? 81 : 68), rightLimit), client.bottom - 52};
}

std::string FullWidthDigits(int n) {
  std::string out;
  for (char c : std::to_string(n)) {
    // Lets a minus sign through unchanged.
    if (c < '0' || c > '9') {
      out += c;
      continue;
    }
    // U+FF10 to U+FF19.
    out += "\xEF\xBC";
    // Only the last UTF-8 byte varies with the digit: 7 ends in 0x97.
    out += char(0x90 + (c - '0'));
  }
  return out;
}

// Chapter 7 gives "007  ＜チャプタ７＞"; the leading number is padded, the one in brackets is not.
std::string ChapterRowText(int number, bool track) {
  char head[16];
  std::snprintf(head, sizeof head, "%03d  ", number);
  return std::string(head) + "＜" + (track ? "トラック" : "チャプタ") + FullWidthDigits(number) + "＞";
}

bool RefillStartsTrackOne(bool audioCdInActiveDrive, int paneState) {
  return audioCdInActiveDrive && (paneState == kNoDisc || paneState == kStopped);
}

int LevelForRating(int index) {
  // The levels are not consecutive: index 1 is level 3. An index outside the table gets level 1,
  // like index 0.
  static constexpr int kLevels[6] = {1, 3, 4, 6, 7, 8};
  return index >= 0 && index < 6 ? kLevels[index] : 1;
}

}  // namespace video::dvd
