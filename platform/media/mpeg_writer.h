// Writes an MPEG-2 program stream: MPEG-2 video at a constant bit rate and MPEG-1 layer II
// sound, from canvases and 16-bit stereo samples handed over in time order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/canvas.h"

namespace media {

struct MpegSettings {
  int width = 352;
  int height = 240;
  int fps = 25;
  int videoKbps = 4000;
  int audioRate = 48000;
  int audioKbps = 192;
};

class MpegWriter {
 public:
  MpegWriter();
  ~MpegWriter();
  MpegWriter(const MpegWriter&) = delete;
  MpegWriter& operator=(const MpegWriter&) = delete;

  // Host path. False (and nothing kept open) when the file or the encoders cannot be made.
  bool Open(const std::string& path, const MpegSettings& s);
  // The next picture (scaled to the stream's size) and the sound that goes with it.
  bool WriteVideo(const gfx::Canvas& picture);
  bool WriteAudio(const std::int16_t* interleavedStereo, int frames);
  // Flushes the encoders and writes the trailer; false when any of the file could not be written.
  bool Close();
  bool isOpen() const;
  std::int64_t videoFrames() const;
  const MpegSettings& settings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace media
