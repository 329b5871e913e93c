// The time-shift buffer's arithmetic for the TV pane: the lag text behind live, the seek bar's
// scale and thumb, the seek targets of the bar and the seek buttons, and what a seek-bar scroll
// event does after the one before it. Positions are the engine's, in seconds.
#pragma once

#include <optional>
#include <string>

namespace video::tv {

// The engine's three positions: the oldest in the buffer, the live end, the playback position.
struct TvPositions {
  double start = 0, end = 0, current = 0;
};

// Whether playback stands at the buffer's start (while recording: at 0) or within 2 s of live.
bool IsAtBufferStart(const TvPositions& p, bool recording);
bool IsAtLiveEdge(const TvPositions& p);

// The lag display: "-%H:%M:%S" below 24 hours, "-25:00:00" and so on above; empty at the
// buffer's start, near live, and in states other than 3, 4, 5 and 2 at a speed other than 1.0.
// The front panel shows the lag in whole seconds, 0 with an empty text.
struct LagDisplay {
  std::string text;
  double panelPosition = 0;
};
LagDisplay LagText(int state, double speed, bool recording, const TvPositions& p);

// The seek bar's range, page and thumb position for a pane state.
struct SeekBarSetting {
  int minimum = 0, maximum = 0, page = 0, position = 0;
};
SeekBarSetting UpdateSeekBar(int state, bool recording, const TvPositions& p, int bufferMinutes, int seekBarSec);

// Seek-bar scroll codes.
inline constexpr int kScrollPageEarlier = 2, kScrollPageLater = 3, kScrollThumbPosition = 4, kScrollThumbTrack = 5,
                     kScrollEnd = 8, kNoScrollCode = 255;

// The target of a seek-bar seek (`thumb` of `maximum` for the thumb codes); none when nothing
// is to seek (no span while recording, or a bar without a range).
std::optional<double> SeekTo(int thumb, int maximum, int code, bool recording, const TvPositions& p, int bufferMinutes,
                             int seekBarSec);
// The targets of the seek buttons; none when a recording has no span yet.
std::optional<double> SeekLater(bool recording, const TvPositions& p, int seekBarSec);
std::optional<double> SeekEarlier(bool recording, const TvPositions& p, int seekBarSec);

// What a scroll event does, in this order: pause, seek (SeekTo with `seekCode`), play; then
// `lastCode` is the code to keep. `defaultHandling` passes the event on unhandled.
struct ScrollStep {
  bool pause = false, seek = false, play = false, defaultHandling = false;
  int seekCode = 0;
  int lastCode = kNoScrollCode;
};
ScrollStep OnSeekBarScroll(int lastCode, int code);

}  // namespace video::tv
