// What the simulated tuners receive: the channel table's channels (by tuning key), the two
// kinds of video input, and an encoder that turns a channel's test card and tone into an
// MPEG-2 program stream frame by frame as the media clock moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/media/mpeg_writer.h"
#include "platform/media/test_card.h"

namespace avdeck {

inline constexpr int kFrameMs = 40;  // 25 pictures a second

struct Tuned {
  DWORD channel = 0;    // as tuned: a key, 0x4000n or 0x5000n
  std::string name;     // UTF-8, shown on the card
  bool signal = false;  // false: a key no channel uses
  int inputKind = 0;    // 4 composite, 5 S-video, 0 tuner
};

// Looks the channel up in the channel table ("ChTable.dat" in the channel program's folder).
Tuned Tune(DWORD channel);
// The key after `channel` in table order (the first after the last).
DWORD NextChannelKey(DWORD channel);

// Draws the picture of a tuned channel frame after frame: the card for `tuned` at media time
// `ms` with the local time `unixSeconds` as its clock, or black without a signal. What stays
// the same between frames (the card's still parts, the clock text) is kept.
class BroadcastCard {
 public:
  void Draw(gfx::Canvas& out, const Tuned& tuned, std::int64_t ms, std::int64_t unixSeconds);

 private:
  media::TestCard card_;
  std::int64_t clockSeconds_ = 0;
  std::string clock_;
};

class BroadcastEncoder {
 public:
  // Host path; the first picture is the one at `startMs`.
  bool Open(const std::string& hostPath, const media::MpegSettings& s, std::int64_t startMs);
  // Encodes every picture (and its sound) due before `nowMs`. False on a write error.
  bool WriteUpTo(std::int64_t nowMs, const Tuned& tuned, std::int64_t unixAtStart);
  bool Close();
  bool isOpen() const { return writer_.isOpen(); }
  std::int64_t startMs() const { return startMs_; }
  double seconds() const { return double(writer_.videoFrames()) * kFrameMs / 1000.0; }

 private:
  media::MpegWriter writer_;
  BroadcastCard card_;
  gfx::Canvas picture_;
  std::vector<std::int16_t> tone_;
  std::int64_t startMs_ = 0;
};

}  // namespace avdeck
