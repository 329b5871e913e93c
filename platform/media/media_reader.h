// The source: demuxes and decodes a media file into pictures (32-bit canvases) and sound
// (16-bit stereo at 48 kHz), in stream order, with seeking.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace media {

inline constexpr int kOutputRate = 48000;

struct Decoded {
  enum Kind { kNone, kPicture, kSound, kEnd } kind = kNone;
  double seconds = 0;               // presentation time from the stream's start
  gfx::Canvas picture;              // kPicture
  std::vector<std::int16_t> sound;  // kSound, interleaved stereo
};

class MediaReader {
 public:
  MediaReader();
  ~MediaReader();
  MediaReader(const MediaReader&) = delete;
  MediaReader& operator=(const MediaReader&) = delete;

  bool Open(const std::string& hostPath);  // false when it has neither picture nor sound
  // For the sound alone: a plain sound file (PCM WAVE, bare MPEG audio) is read by the sound
  // reader, which maps no demuxer; any other file as by Open.
  bool OpenSound(const std::string& hostPath);
  double duration() const;                 // seconds, 0 when unknown
  bool hasVideo() const;
  bool hasAudio() const;
  int width() const;
  int height() const;
  std::int64_t fileSize() const;
  // Moves to the key frame at or before `seconds`.
  bool Seek(double seconds);
  // The next decoded unit; kEnd at the end or on a read error.
  Decoded Next();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace media
