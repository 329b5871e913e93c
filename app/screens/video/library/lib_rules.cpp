/*
 * Turns the file player's values into what the library pane shows: a play state, seek bar
 * positions, time text and the picture's rectangle. The functions compute from their arguments
 * alone and keep no state. In byte mode the result of ByteStep is the step that BytePosition and
 * ByteSeekTarget take, and both picture functions end in FitToDisplay.
 */
#include "app/screens/video/library/lib_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace video::lib {

int PlayStateOfStatus(int status) {
  switch (status) {
    case 1: return kPlaying;
    case 2: return kForward;
    // The two numberings differ from here on: status 3 is rewind, while pane state 3 is paused, so
    // a status cannot be passed through unchanged.
    case 3: return kRewind;
    case 4: return kPaused;
    case 5: return 7;
    case 6: return 6;
    default: return kStopped;
  }
}

SeekBar TimeSeekBar(double total, double current, int stepSec) {
  SeekBar b;
  const double span = total - 5;
  if (span >= kSeekBarTop) {
    b.maximum = kSeekBarTop;
    b.page = stepSec;
  } else {
    const int n = span > 0 ? int(span) : 0;
    // At least 1, so the bar keeps a range even when the total is 5 s or less.
    b.maximum = std::max(n, 1);
    b.page = stepSec < n ? stepSec : std::max(n, 1);
  }
  // With a total of 40000 and a position of 20000, the thumb is 32767 * 20000 / 39995, or 16385.
  // In the last 5 s the result passes the maximum and is clamped below.
  if (span > 0) b.thumb = b.minimum + int(double(b.maximum - b.minimum) * current / span);
  b.thumb = std::clamp(b.thumb, b.minimum, b.maximum);
  return b;
}

std::int64_t ByteStep(std::int64_t fileSize) { return fileSize > 0 ? fileSize / kBytePositions : 0; }

int BytePosition(std::int64_t bytes, std::int64_t step) {
  if (step <= 0 || bytes <= 0) return 0;
  // The step is rounded down, so the cap is needed: 250 bytes give step 2, and byte 240 would be
  // position 120.
  return int(std::min<std::int64_t>(bytes / step, kBytePositions));
}

std::int64_t ByteSeekTarget(std::int64_t bytes, std::int64_t step, bool forward) {
  if (step <= 0) return -1;
  // Counts from the start of the current step: with step 100, byte 1050 moves forward to 1100 and
  // back to 900.
  const std::int64_t i = bytes / step + (forward ? 1 : -1);
  if (i < 0 || i >= kBytePositions) return -1;
  return i * step;
}

namespace {
std::string Hms(long long s) {
  char b[40];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return b;
}
}  // namespace

std::string TimeText(double current, double duration) {
  // Anything under one second counts as no duration, 0.5 too.
  if (duration < 1) return "";
  const long long d = (long long)duration;
  current = std::max(current, 0.0);
  // Under a day each half is a clock time of whole seconds; from a day on the hours run on,
  // rounded to the nearest second.
  if (d < 24 * 3600) return Hms((long long)current % (24 * 3600)) + "/" + Hms(d);
  return Hms(std::llround(current)) + "/" + Hms(std::llround(duration));
}

bool Watched80(double position, double duration) { return duration > 0 && position / duration >= 0.8; }

// 66 minutes already exceed a 32-bit int, so callers must keep the 64-bit result.
std::int64_t DiskThreshold(int minutes) { return std::int64_t(minutes) * kBytesPerRecordingMinute; }

}  // namespace video::lib

namespace video::lib {

namespace {
// Fits `r` to 4:3 in whole units, centred, then corrects it for the display's aspect code on a
// screen of cx by cy.
RECT FitToDisplay(RECT r, int aspect, int cx, int cy) {
  int w = std::max<int>(0, r.right - r.left), h = std::max<int>(0, r.bottom - r.top);
  // Compares whole units of 4 and 3, then trims the longer side: 1920 by 1080 becomes 1440 wide,
  // starting at 240.
  const int w4 = w / 4, h3 = h / 3;
  if (w4 < h3) {
    r.top += (h - 3 * w4) / 2;
    h = 3 * w4;
  } else {
    r.left += (w - 4 * h3) / 2;
    w = 4 * h3;
  }
  // Without a screen size the correction is skipped, which also avoids dividing by zero.
  if (cx > 0 && cy > 0) {
    if (aspect == 16 || aspect == 17) {
      const int nh = int(std::int64_t(w) * 15 * cy / (16 * std::int64_t(cx)));
      r.top += (h - nh) / 2, h = nh;
    } else if (aspect == 32 || aspect == 33) {
      // A wider result makes the offset negative and moves the left edge out: 1440 at 240 becomes
      // 1920 at 0 on a 1920 by 1080 screen.
      const int nw = int(std::int64_t(h) * cx / cy);
      r.left += (w - nw) / 2, w = nw;
    } else if (aspect == 48 || aspect == 49) {
      const int nw = int(std::int64_t(h) * 12 * cx / (15 * std::int64_t(cy)));
      r.left += (w - nw) / 2, w = nw;
    }
  }
  return {r.left, r.top, r.left + w, r.top + h};
}
}  // namespace

RECT PictureRect(const RECT& client, bool big, int aspect, int cx, int cy) {
  RECT r = client;
  // A client smaller than these insets gives negative extents, which FitToDisplay treats as 0.
  if (big) r.left += 147, r.top += 68, r.right -= 213, r.bottom -= 120;
  else r.left += 77, r.top += 39, r.right -= 129, r.bottom -= 77;
  return FitToDisplay(r, aspect, cx, cy);
}

RECT FullScreenPictureRect(const RECT& screen, int aspect, int cx, int cy) {
  return FitToDisplay(screen, aspect, cx, cy);
}

}  // namespace video::lib
