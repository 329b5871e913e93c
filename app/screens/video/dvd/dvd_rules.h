// The DVD pane's small rules, kept apart from its windows: the pane state from the engine's,
// the position text, the seek arithmetic, the screen-fit and picture rectangles and the
// parental levels.
#pragma once

#include <climits>
#include <string>

#include "platform/ui/window.h"

namespace video::dvd {

// Pane states.
enum PaneState { kNoDisc = 0, kStopped = 1, kPlaying = 2, kPaused = 3, kForward = 4, kRewind = 5 };

// The pane state for what the engine reports. With a decode engine, a drive whose door is open
// (no disc) gives kNoDisc whatever the engine's state; engine state 1 counts as stopped only
// while some optical drive holds a disc. Unknown engine states keep `current`.
int PaneStateFor(bool decodeEngine, bool doorOpen, int engineState, bool discInDrive, int current);

// "%H:%M:%S/%H:%M:%S" of the position and the length; empty for a length under 1 second.
std::string PositionText(int positionSec, int lengthSec);

// The seek bar for a title: its range, page and thumb. Titles run to 5 s before their end; a
// title of 5 s or less has an empty range (0 to 0) and the thumb at 0.
struct SeekBar {
  int minimum = 0, maximum = 0, page = 0, thumb = 0;
};
inline constexpr int kSeekBarScale = 32767;
SeekBar SeekBarFor(int lengthSec, int positionSec, int stepSec);
// Where a seek goes: forward or back one step, or to a thumb position of a bar with `maximum`;
// always within 0 and 5 s before the end (0 for titles of 5 s or less).
int SeekForwardTarget(int positionSec, int lengthSec, int stepSec);
int SeekBackTarget(int positionSec, int lengthSec, int stepSec);
int SeekThumbTarget(int thumb, int maximum, int lengthSec);

// What the seek bar's scroll code does, given the last code (kScrollIdle when idle).
inline constexpr int kScrollIdle = 255;
struct ScrollStep {
  bool stopTimer = false, seek = false, repaint = false, restartTimer = false;
  int lastCode = kScrollIdle;
};
ScrollStep SeekBarScroll(int lastCode, int code);

// The surface's place for screen-fit modes 2 (a 4:3 picture filling the screen's width) and
// 3 (16:9 filling its height) on a screen of cx by cy; other modes give the whole screen.
RECT ScreenFitRect(int mode, int cx, int cy);

// The picture in the pane: the client rectangle inset for the pane's frame (large video or
// not), kept left of `rightLimit` (where the right-hand button column begins), then the
// largest 16:9 rectangle of whole units (width / 16 or height / 9) centred.
RECT DvdPictureRect(const RECT& client, bool bigVideo, int rightLimit = INT_MAX);
// The black video area the frame's corners are drawn into, also kept left of `rightLimit`.
RECT DvdVideoArea(const RECT& client, bool bigVideo, int rightLimit = INT_MAX);

// The digits of n in full width ("１２" for 12), as UTF-8.
std::string FullWidthDigits(int n);
// A chapter list row: "%03d  ＜%s%s＞" of the row number, "トラック" (an audio CD) or
// "チャプタ", and the number in full-width digits.
std::string ChapterRowText(int number, bool track);
// Whether a refill of the chapter list starts the audio CD at track 1: only when the CD is in
// the pane's drive and the pane is not already playing it (playing, paused, fast forward or
// rewind), so that a refill never moves a playing CD back to its first track.
bool RefillStartsTrackOne(bool audioCdInActiveDrive, int paneState);

// The engine's parental level for a rating index 0 to 5 (any other index: 1).
int LevelForRating(int index);

}  // namespace video::dvd
