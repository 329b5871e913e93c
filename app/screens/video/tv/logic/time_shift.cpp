/*
 * Turns the engine's positions into the lag text and the seek bar's settings, and turns bar and
 * button input back into a position to seek to. `UpdateSeekBar` and `SeekTo` are opposites: one
 * maps a position to a thumb, the other a thumb to a position, so their spans and margin must be
 * changed together. `OnSeekBarScroll` decides when a seek happens. Nothing is kept here; the
 * caller passes the last scroll code back in.
 */
#include "app/screens/video/tv/logic/time_shift.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace video::tv {

namespace {

constexpr int kSeekBarScale = 32767;
constexpr double kBufferEndMargin = 5;  // seconds kept clear of the buffer's oldest end

}  // namespace

bool IsAtBufferStart(const TvPositions& p, bool recording) { return recording ? p.current == 0 : p.start >= p.current; }

// With the end at 100, a position of 98 already counts as live.
bool IsAtLiveEdge(const TvPositions& p) { return p.current + 2 >= p.end; }

LagDisplay LagText(int state, double speed, bool recording, const TvPositions& p) {
  if (IsAtBufferStart(p, recording) || IsAtLiveEdge(p)) return {};
  const bool shown = state == 3 || state == 4 || state == 5 || (state == 2 && speed != 1.0);
  if (!shown) return {};
  // Fractions are cut off before the split, so 3725.9 s behind gives "-01:02:05" and a panel value
  // of 3725.
  const long long lag = static_cast<long long>(p.end - p.current);
  const int minutes = static_cast<int>(lag / 60 % 60), seconds = static_cast<int>(lag % 60);
  char text[48];
  if (lag < 24 * 3600)
    std::snprintf(text, sizeof text, "-%02d:%02d:%02d", static_cast<int>(lag / 3600), minutes, seconds);
  else std::snprintf(text, sizeof text, "-%02.f:%02d:%02d", static_cast<double>(lag / 3600), minutes, seconds);
  return {text, static_cast<double>(lag)};
}

SeekBarSetting UpdateSeekBar(int state, bool recording, const TvPositions& p, int bufferMinutes, int seekBarSec) {
  SeekBarSetting s;
  if (state < 2 || state > 5) return s;
  // While recording, the bar covers what has been recorded so far; otherwise it covers the
  // configured buffer length, however little of it is filled.
  const double span = recording ? p.end - p.start - kBufferEndMargin : bufferMinutes * 60.0 - kBufferEndMargin;
  const double position = recording ? p.current : p.current - p.start;
  // The quotient reaches 1 at a span of about 32767 s, roughly nine hours. Shorter spans use one
  // bar unit per second.
  if (static_cast<int>(span * (1.0 / kSeekBarScale)) != 0) {
    // The page is a step of `seekBarSec` seconds on the bar's own scale.
    s.maximum = kSeekBarScale;
    // A 15 s step on a ten-hour buffer is 15 * 32767 / 35995, cut to 13; the lower bound keeps the
    // page from becoming 0.
    s.page = std::max(1, static_cast<int>(seekBarSec * kSeekBarScale / span));
  } else {
    // A recording shorter than the margin has a negative span, which becomes an empty range.
    s.maximum = std::max(0, static_cast<int>(span));
    s.page = std::min(seekBarSec, s.maximum);
  }
  if (span > 0) s.position = static_cast<int>(s.minimum + (s.maximum - s.minimum) * position / span);
  // The span leaves out 5 s, so a position may lie past it: with 30 minutes the maximum is 1795,
  // and 1798 s after the start is drawn at 1795.
  s.position = std::clamp(s.position, s.minimum, s.maximum);
  return s;
}

std::optional<double> SeekTo(int thumb, int maximum, int code, bool recording, const TvPositions& p, int bufferMinutes,
                             int seekBarSec) {
  if (recording) {
    const double span = p.end - p.start - kBufferEndMargin;
    if (span <= 0) return std::nullopt;
    if (code == kScrollPageEarlier) return std::max(p.current - seekBarSec, p.start);
    if (code == kScrollPageLater) return std::min(p.current + seekBarSec, span);
    // Tested after the page codes, which don't use the bar's range, and before the division by it.
    if (maximum <= 0) return std::nullopt;
    return thumb * span / maximum;
  }
  const double buffer = bufferMinutes * 60.0;
  const double span = (p.start < buffer ? buffer : p.end - p.start) - kBufferEndMargin;
  // Stays 5 s clear of the oldest data: with the start at 100 and playback at 110, a 15 s step
  // back goes to 105 and not 95.
  if (code == kScrollPageEarlier) return std::max(p.current - seekBarSec, p.start + kBufferEndMargin);
  if (code == kScrollPageLater) return std::min(p.current + seekBarSec, p.end);
  if (maximum <= 0) return std::nullopt;
  return p.start + thumb * span / maximum;
}

// The seek buttons step as the bar's page codes do.
std::optional<double> SeekLater(bool recording, const TvPositions& p, int seekBarSec) {
  // The zeros are unused: a page code returns before the thumb, the maximum or the buffer length
  // can affect the target.
  return SeekTo(0, 0, kScrollPageLater, recording, p, 0, seekBarSec);
}

std::optional<double> SeekEarlier(bool recording, const TvPositions& p, int seekBarSec) {
  return SeekTo(0, 0, kScrollPageEarlier, recording, p, 0, seekBarSec);
}

// A drag runs like this: from 255, code 5 pauses, seeks and is kept; each further 5 only seeks; 8
// then plays and puts 255 back.
ScrollStep OnSeekBarScroll(int lastCode, int code) {
  ScrollStep s;
  if (lastCode < 0 || lastCode > 7) {
    s.pause = code != kScrollThumbPosition;
    s.seek = true;
    s.seekCode = code;
    s.lastCode = code;
    return s;
  }
  // Whatever the new code is, this seeks to the thumb; `lastCode` stays at its default 255, so the
  // next event starts afresh.
  if (lastCode == kScrollThumbPosition) {
    s.seek = true;
    s.seekCode = kScrollThumbPosition;
    return s;
  }
  s.lastCode = lastCode;
  if (lastCode == kScrollThumbTrack && code == kScrollThumbTrack) {
    s.seek = true;
    s.seekCode = code;
  } else if (code == kScrollEnd) {
    s.play = true;
    s.lastCode = kNoScrollCode;
  } else {
    s.defaultHandling = true;
  }
  return s;
}

}  // namespace video::tv
