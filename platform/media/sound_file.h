// What a plain sound file holds, read from its bytes without FFmpeg's demuxers: a RIFF WAVE
// file of PCM samples, a bare run of MPEG audio frames (MP3, MP2), or a native FLAC file, the
// last two behind an optional ID3v2 tag. The background music reads these kinds with the
// sound reader alone; any other file (WMA, Ogg, AAC, a WAVE file of compressed sound, MPEG
// audio behind other bytes) is left to the full reader.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace media::sound {

// One MPEG audio frame header.
struct MpegHeader {
  int layer = 0;  // 1, 2, 3
  bool mpeg1 = false;
  int rate = 0;  // samples per second
  int channels = 0;
  int bitrate = 0;  // bits per second
  int samplesPerFrame = 0;
  int bytes = 0;  // the whole frame, header included
};
// The header at `p` (4 bytes); none when they are not one (free format included).
std::optional<MpegHeader> ReadMpegHeader(const std::uint8_t* p);

struct SoundLayout {
  enum Kind { kNone, kWave, kMpeg, kFlac } kind = kNone;
  std::int64_t soundStart = 0, soundEnd = 0;  // the bytes of sound
  // kWave, kFlac: the sample format.
  int formatTag = 0;  // kWave: 1 integer PCM, 3 floating point
  int channels = 0;
  int rate = 0;
  int bits = 0;  // per sample, as stored
  int blockAlign = 0;
  std::uint64_t channelMask = 0;  // 0 when the file names no speakers
  // kMpeg: the first frame of sound (after an information frame, which holds none).
  MpegHeader first;
  std::int64_t frames = 0;    // frames of sound the information frame counts; 0 unknown
  std::int64_t tocBytes = 0;  // the bytes the table of contents spans; 0 unknown
  std::optional<std::array<std::uint8_t, 100>> toc;
  // The encoder's delay and padding, when the information frame names them.
  bool gapless = false;
  int startPadding = 0, endPadding = 0;
  // kFlac: the stream information block (the decoder's set-up) and the samples it counts
  // (0 unknown).
  std::string streamInfo;
  std::int64_t samples = 0;
};

// `read(at, n)`: up to n bytes of the file from `at` (fewer at its end).
using ReadAt = std::function<std::string(std::int64_t at, std::size_t n)>;
SoundLayout ReadSoundLayout(const ReadAt& read, std::int64_t fileSize);

}  // namespace media::sound
