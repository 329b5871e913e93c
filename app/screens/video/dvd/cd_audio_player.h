// The audio CD player: a media-control wrapper opened on the drive that holds an audio CD
// (file system "CDFS", label "Audio CD"), answering ready, mode, track count, current track
// and per-track check flags. The tracks play through the DVD pane's engine, which plays an
// audio CD as one title whose chapters are the tracks.
#pragma once

#include <vector>

#include "include/avdeck.h"

// Media-control modes.
inline constexpr int kCdModeNotReady = 524, kCdModeStop = 525, kCdModePlay = 526, kCdModePause = 529;

class CCdAudioPlayer {
 public:
  explicit CCdAudioPlayer(CAvDeck* engine = nullptr) : engine_(engine) {}
  void SetEngine(CAvDeck* engine) { engine_ = engine; }

  // Opens the wrapper on the drive (a letter); false when it holds no audio CD.
  bool Open(char drive);
  void Close();
  bool IsOpen() const { return drive_ != 0; }
  char Drive() const { return drive_; }

  // A disc is in the opened drive.
  bool IsMediaPresent() const;
  // 524 not ready, 525 stopped, 526 playing, 529 paused.
  int GetMode() const;
  // 0 when not ready.
  int GetTrackCount() const;
  // The playing or paused track from 1; 0 when stopped or not ready.
  int GetCurrentTrack() const;
  // Plays track n from 1; false when n is not a track or the engine refuses.
  bool PlayTrack(int n);
  void Stop();

  // One check flag a track (the chapter list's marks); remade for the track count, keeping
  // the flags of the tracks that stay.
  void RemakeTrackFlags();
  const std::vector<bool>& TrackFlags() const { return flags_; }
  void SetTrackFlag(int n, bool on);

 private:
  CAvDeck* engine_ = nullptr;
  char drive_ = 0;
  std::vector<bool> flags_;
};
