// The library pane's small rules, kept apart from its window: the pane state from the file
// player's status, the seek bar's range and thumb, the elapsed/total text, the byte-mode
// steps and the dubbing's free-space limit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window.h"

namespace video::lib {

// Content kinds: what the pane plays and who plays it.
enum Kind { kNone = 0, kLinks = 1, kRecording = 2, kPictures = 3, kMovie = 4, kSound = 5 };
// Pane play states.
enum State { kNoContent = 0, kStopped = 1, kPlaying = 2, kPaused = 3, kForward = 4, kRewind = 5 };
// The file mode of a recording played by bytes (no times, no speeds).
inline constexpr int kByteMode = 14;

// FILE_GetStatus -> pane state: 1 playing, 2 forward, 3 rewind, 4 paused, 5 -> 7, 6 -> 6,
// everything else (0 stopped, 7 idle) stopped.
int PlayStateOfStatus(int status);

// The seek bar of a timed recording: the playable span is the total time less 5 s.
struct SeekBar {
  int minimum = 0, maximum = 0, page = 1, thumb = 0;
};
inline constexpr int kSeekBarTop = 32767;
SeekBar TimeSeekBar(double total, double current, int stepSec);

// Byte mode: 101 positions (0 to 100), one step a hundredth of the file. A file under 100
// bytes (or one that could not be opened) has no step: its bar stays at 0 and the seek
// buttons do nothing.
inline constexpr int kBytePositions = 100;
std::int64_t ByteStep(std::int64_t fileSize);
int BytePosition(std::int64_t bytes, std::int64_t step);
// The byte a seek button moves to, one step forward or back from `bytes`; -1 when it cannot.
std::int64_t ByteSeekTarget(std::int64_t bytes, std::int64_t step, bool forward);

// "HH:MM:SS/HH:MM:SS" of the position and the duration; the hours go past 23 from a
// duration of 24 h on. Empty for a duration of 0 or less.
std::string TimeText(double current, double duration);

// Whether the position has reached 80 % of the duration.
bool Watched80(double position, double duration);

// The dubbing's warning limit: the free space must still hold `minutes` of recording.
inline constexpr std::int64_t kBytesPerRecordingMinute = 32'897'280;
std::int64_t DiskThreshold(int minutes);

}  // namespace video::lib

namespace video::lib {
// The embedded picture: the client inset for the pane's frame (large video or not), fitted
// to 4:3 in whole units and centred, then corrected for the display's aspect code on a
// screen of cx by cy (16/17, 32/33, 48/49; others unchanged).
RECT PictureRect(const RECT& client, bool bigVideo, int aspectCode, int cx, int cy);
// The full-screen picture of a recording: the whole of `screen` fitted and corrected the same
// way, without the pane's insets.
RECT FullScreenPictureRect(const RECT& screen, int aspectCode, int cx, int cy);
}  // namespace video::lib
