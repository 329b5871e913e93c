/*
 * Holds the TV pane's calculations: folder names, lag text, seek bar, channel and input stepping,
 * and the picture's place. The functions work from their arguments and keep no state between
 * calls. SeekBarScaleFor turns a time into a thumb position and SeekTarget turns it back, both
 * leaving 5 seconds off the span, so the two must change together.
 */
#include "app/video/tv/tv_pane_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/fs/paths.h"

namespace video::tv {

TunerFolders TunerFoldersOf(const std::string& bufferDir, int paneKind) {
  TunerFolders f;
  char name[16];
  std::snprintf(name, sizeof name, "Buffer%d", paneKind);
  f.buffer = plat::fs::JoinPath(bufferDir, name);
  f.vbi = plat::fs::JoinPath(f.buffer, "rec.vbi");
  return f;
}

std::string LagTextFor(int state, double speed, double lag, bool atBufferStart, bool atLiveEdge) {
  if (atBufferStart || atLiveEdge) return "";
  // State 2 shows a lag only when the speed is not 1.0. The fraction is cut off, so 3725.9 gives
  // "-01:02:05".
  if (!(state == 3 || state == 4 || state == 5 || (state == 2 && speed != 1.0))) return "";
  const long long s = static_cast<long long>(lag);
  char text[32];
  if (s < 24 * 3600)
    std::snprintf(text, sizeof text, "-%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "-%02.f:%02d:%02d", double(s / 3600), int(s / 60 % 60), int(s % 60));
  return text;
}

SeekBarScale SeekBarScaleFor(bool recording, double start, double end, double current, int bufferMinutes,
                             int pageSeconds) {
  SeekBarScale s;
  const double span = recording ? end - start - 5 : bufferMinutes * 60.0 - 5;
  const double position = recording ? current : current - start;
  // The quotient is non-zero from 32767 seconds up, and the bar is then scaled to that many units.
  // Below it one unit is one second: a 5-minute buffer gives 295.
  if (static_cast<long long>(span / 32767) != 0) {
    s.maximum = 32767;
    s.page = pageSeconds;
  } else {
    s.maximum = std::max(0, static_cast<int>(span));
    s.page = std::min(pageSeconds, s.maximum);
  }
  // An empty or negative span puts the thumb at the minimum and avoids the division.
  s.position = span > 0 ? s.minimum + static_cast<int>((s.maximum - s.minimum) * position / span) : s.minimum;
  return s;
}

// The caller passes the returned keep back in as last; a value above 7 means that no scroll is
// under way. From 255, the codes 5, 5, 8 give pause and seek, then seek, then play with 255 kept
// again.
ScrollStep NextScrollStep(int last, int code) {
  ScrollStep s;
  if (last > 7) {
    s.pause = code != 4;
    s.seek = true;
    s.seekCode = code;
    s.keep = code;
  } else if (last == 4) {
    s.seek = true;
    s.seekCode = 4;
  } else if (last == 5) {
    s.keep = last;
    if (code == 5) s.seek = true, s.seekCode = 5;
    else if (code == 8) s.play = true, s.keep = 255;
  } else {
    s.keep = last;
    if (code == 8) s.play = true, s.keep = 255;
  }
  return s;
}

bool SeekTarget(bool recording, double start, double end, double current, int bufferMinutes, int stepSeconds,
                int thumb, int maximum, int code, double* target) {
  // A recording of 5 seconds or less has nowhere to seek to: the result is false and target stays
  // unset. At 605 seconds from start 0 the span is 600, so thumb 150 of 600 gives 150.
  if (recording) {
    const double span = end - start - 5;
    if (span <= 0) return false;
    if (code == 2) *target = std::max(current - stepSeconds, start);
    else if (code == 3) *target = std::min(current + stepSeconds, span);
    else *target = maximum > 0 ? thumb * span / maximum : 0;
    return true;
  }
  const double length = start < bufferMinutes * 60.0 ? bufferMinutes * 60.0 : end - start;
  const double span = length - 5;
  if (code == 2) *target = std::max(current - stepSeconds, start + 5);
  else if (code == 3) *target = std::min(current + stepSeconds, end);
  else *target = start + (maximum > 0 ? thumb * span / maximum : 0);
  return true;
}

// Uses the same limits as codes 2 and 3 of SeekTarget.
bool SeekButtonTarget(bool recording, bool later, double start, double end, double current, int stepSeconds,
                      double* target) {
  if (recording) {
    if (end - start - 5 <= 0) return false;
    *target = later ? std::min(current + stepSeconds, end - start - 5) : std::max(current - stepSeconds, start);
    return true;
  }
  *target = later ? std::min(current + stepSeconds, end) : std::max(current - stepSeconds, start + 5);
  return true;
}

int StepChannel(const chtable::CChannelTable& channels, int number, ChannelStep step) {
  const auto& e = channels.Entries();
  const int n = static_cast<int>(e.size());
  if (n == 0) return -1;
  // Only the low 16 bits are compared, and an entry with key -1 cannot be the starting point.
  auto matches = [&](int i) { return (e[i].number & 0xFFFF) == (number & 0xFFFF) && e[i].key != -1; };
  // Up means towards the front of the list, wrapping at its ends: with 1, 4, 6, up from 1 gives 6
  // and down from 6 gives 1.
  if (step == ChannelStep::kUp) {
    for (int i = n - 1; i >= 0; --i)
      if (matches(i)) return e[i == 0 ? n - 1 : i - 1].number;
  } else {
    for (int i = 0; i < n; ++i)
      if (matches(i)) return e[i == n - 1 ? 0 : i + 1].number;
  }
  return -1;
}

// The high word is 4 for composite and 5 for S-Video, the low word the input's number. With two
// composite and one S-Video input the round is 0x40001, 0x40002, 0x50001, tuner, then 0x40001
// again.
NextSource NextInputOf(unsigned long source, int composite, int svideo) {
  const unsigned long high = source >> 16, n = source & 0xFFFF;
  NextSource next;
  auto input = [&next](unsigned long code) {
    next.kind = NextSource::kInput;
    next.code = code;
  };
  if (high == 4) {
    if (int(n) + 1 <= composite) input(0x40000 | (n + 1));
    else if (svideo > 0) input(0x50001);
    else next.kind = NextSource::kTuner;
  } else if (high == 5) {
    if (int(n) + 1 <= svideo) input(0x50000 | (n + 1));
    else next.kind = NextSource::kTuner;
  } else if (composite > 0) {
    input(0x40001);
  } else if (svideo > 0) {
    input(0x50001);
  }
  return next;
}

namespace {
RECT Inset(RECT r, int l, int t, int rr, int b) { return {r.left + l, r.top + t, r.right - rr, r.bottom - b}; }
RECT Fit43(RECT given, RECT r, bool big, bool paneInsets) {
  int w4 = (r.right - r.left) / 4, h3 = (r.bottom - r.top) / 3;
  // A pane too narrow for its height starts again from the full rectangle with smaller margins.
  if (paneInsets && w4 < h3 && !big) {
    r = Inset(given, 22, 39, 76, 77);
    w4 = (r.right - r.left) / 4, h3 = (r.bottom - r.top) / 3;
  }
  if (w4 < h3) {
    const int cut = (r.bottom - r.top) - 3 * w4;
    r.top += cut / 2, r.bottom -= cut - cut / 2;
  } else {
    // 800 by 450 gives units of 200 and 150, so 200 is cut, 100 on each side, leaving 600 by 450.
    // The second side takes the odd pixel.
    const int cut = (r.right - r.left) - 4 * h3;
    r.left += cut / 2, r.right -= cut - cut / 2;
  }
  return r;
}
}  // namespace

RECT PictureRect(RECT r, const PictureFacts& f) {
  if (f.mode == 1) {
    const RECT inner = f.bigVideo ? Inset(r, 147, 68, 213, 120) : Inset(r, 77, 39, 129, 77);
    r = Fit43(r, inner, f.bigVideo, true);
  } else if (f.mode == 2) {
    // This returns before the aspect correction as well, so the picture fills the whole rectangle.
    if (f.squeeze2) return r;
    r = Fit43(r, r, f.bigVideo, false);
  } else {
    return r;
  }
  if (f.screenWidth <= 0 || f.screenHeight <= 0) return r;
  const double sw = f.screenWidth, sh = f.screenHeight;
  const double w = r.right - r.left, h = r.bottom - r.top;
  switch (f.aspectCode) {
    case 16:
    case 17: {
      // For 640 by 480 on a 640 by 480 screen the wanted height is 450, so d is 15 at top and
      // bottom. A negative d would enlarge the rectangle.
      const int d = static_cast<int>(h - w * 15 * sh / (16 * sw)) / 2;
      r.top += d, r.bottom -= d;
      break;
    }
    case 32:
    case 33: {
      const int d = static_cast<int>(w - h * sw / sh) / 2;
      r.left += d, r.right -= d;
      break;
    }
    case 48:
    case 49: {
      // The same rectangle and screen give a width of 512, so 64 goes from each side.
      const int d = static_cast<int>(w - h * 12 * sw / (15 * sh)) / 2;
      r.left += d, r.right -= d;
      break;
    }
    default: break;
  }
  return r;
}

}  // namespace video::tv
