// The audio CD player: the container's media-control wrapper for an audio CD, opened on the
// drive that holds one (file system "CDFS", label "Audio CD"): readiness, play mode, track
// count, current track and a check flag per track. The tracks play through the DVD pane's
// engine, which plays an audio CD as one title whose chapters are the tracks; the wrapper
// reads that engine as its device.
#pragma once

#include <vector>

#include "include/avdeck.h"

// Media-control modes.
inline constexpr int kCdModeNotReady = 524, kCdModeStop = 525, kCdModePlay = 526, kCdModePause = 529;

class CCdAudioPlayer {
 public:
  explicit CCdAudioPlayer(CAvDeck* engine = nullptr) : engine_(engine) {}
  ~CCdAudioPlayer() { Close(); }
  CCdAudioPlayer(const CCdAudioPlayer&) = delete;
  CCdAudioPlayer& operator=(const CCdAudioPlayer&) = delete;
  void SetEngine(CAvDeck* engine) { engine_ = engine; }

  // Opens the device on a drive (a letter); false when it holds no audio CD.
  bool Open(char drive);
  // Stops a playing disc and closes the device.
  void Close();
  bool IsOpen() const { return drive_ != 0; }
  char Drive() const { return drive_; }

  // Open and a disc in the drive.
  bool IsReady() const;
  bool IsPlaying() const { return GetMode() == kCdModePlay; }
  // 524 not ready, 525 stopped, 526 playing, 529 paused.
  int GetMode() const;
  // 0 when not ready; the check flags are made again for a count other than theirs (every
  // track checked), and kept for the same nonzero count.
  int GetTrackCount();
  // The playing or paused track from 1; 0 when stopped or not ready.
  int GetCurrentTrack() const;
  // Plays track n from 1; false when n is not a track or the engine refuses.
  bool PlayTrack(int n);
  void Stop();

  // The repeat of the CD menu: 0 none, 1 the track, 2 the whole disc; the DVD pane plays it.
  int RepeatMode() const { return repeat_; }
  void SetRepeatMode(int mode) { repeat_ = mode >= 0 && mode <= 2 ? mode : 0; }

  // Flags by track index from 0; 0 beyond the flags.
  bool IsTrackChecked(int index) const;
  void SetTrackChecked(int index, bool on);
  int CheckedCount() const { return checked_; }

 private:
  CAvDeck* engine_ = nullptr;
  char drive_ = 0;
  std::vector<unsigned char> flags_;
  int checked_ = 0;
  int repeat_ = 0;
};
