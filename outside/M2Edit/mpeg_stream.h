// A small, bounded reader of MPEG-1 system streams and MPEG-2 program streams: the pack
// and PES layers, the video sequence header (with its MPEG-2 extension and the first
// picture header) and the header of the first audio stream (MPEG audio, AC-3 or DVD LPCM).
// It reads only what it is given; nothing is trusted beyond the buffer's length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mpeg {

enum class AudioKind : std::uint8_t { kNone, kMpeg, kAc3, kLpcm };

struct AudioInfo {
  AudioKind kind = AudioKind::kNone;
  unsigned layer = 0;            // MPEG audio layer 1..3 (0 for AC-3 and LPCM)
  std::uint32_t bitRate = 0;     // bit/s; 0 for a free-format MPEG audio stream
  std::uint32_t sampleRate = 0;  // Hz
  unsigned mode = 0;             // MPEG audio mode: 0 stereo, 1 joint, 2 dual channel, 3 mono
  unsigned channels = 0;
};

struct StreamInfo {
  unsigned systemVersion = 0;  // pack header: 1 ISO 11172-1, 2 ISO 13818-1
  unsigned videoVersion = 0;   // 1 MPEG-1 video, 2 MPEG-2 video (sequence extension present)
  unsigned width = 0;
  unsigned height = 0;
  unsigned aspectCode = 0;  // 4-bit aspect_ratio_information (MPEG-1: pel aspect code)
  unsigned frameRateCode = 0;
  std::uint32_t videoBitRate = 0;  // bit/s: the header's value (×400, with its extension)
  unsigned chromaFormat = 1;       // 1 4:2:0, 2 4:2:2, 3 4:4:4 (MPEG-1 is always 4:2:0)
  bool progressive = false;
  bool pictureSeen = false;
  // The first picture's vbv_delay is 0xFFFF: the header's rate is a peak, not a constant.
  bool variableBitRate = false;
  AudioInfo audio;
};

// Reads a program stream that starts with a pack header. True when the pack layer is sound
// and a video sequence header was found; `info` then holds what the buffer carried.
bool ParseProgramStream(const std::uint8_t* data, std::size_t size, StreamInfo* info);

// One MPEG audio frame header at `p` (4 bytes). False for a header that is not valid.
bool ParseMpegAudioHeader(const std::uint8_t* p, std::size_t size, AudioInfo* info, std::size_t* frameBytes);
// One AC-3 sync frame header at `p` (7 bytes).
bool ParseAc3Header(const std::uint8_t* p, std::size_t size, AudioInfo* info);
// The six header bytes of a DVD LPCM packet that follow its sub-stream id.
bool ParseLpcmHeader(const std::uint8_t* p, std::size_t size, AudioInfo* info);

// How much of a file the stand-ins read to find these headers.
constexpr std::size_t kStreamHeadBytes = 4 << 20;

}  // namespace mpeg
