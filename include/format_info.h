// _FORMAT_INFO: the format of an MPEG recording in small codes, filled by MediaProbe and
// read by the side-file library (MTMKMTV). 20 bytes; the caller zero-fills it, and bytes
// the probe does not set stay 0.
#pragma once

#include <cstddef>
#include <cstdint>

struct _FORMAT_INFO {
  std::uint8_t streamKind;  // 0: 0 MPEG-1, 1 MPEG-2
  std::uint8_t chroma420;   // 1: MPEG-2 only: 1 for 4:2:0 pictures, 0 for 4:2:2
  std::uint8_t aspectCode;  // 2: MPEG-2 only: 0 for 4:3, 1 for 16:9
  std::uint8_t sizeCode;    // 3: 720x480 0, 704x480 1, 352x480 2, 352x240 3, 544x480 4,
                            //    480x480 5, any other size 0
  std::uint8_t mpeg2Type;   // 4: MPEG-2 only: 0 constant bit rate, 1 variable (peak rate)
  std::uint8_t reserved5[3];
  std::uint32_t videoBitRate;  // 8: bit/s
  std::uint8_t always2;        // 12: 2
  std::uint8_t audioModeCode;  // 13: stereo or joint stereo 1, dual channel 9, mono 0
  std::uint8_t audioRateCode;  // 14: 64 kbit/s 1 ... 448 kbit/s 12, 768 kbit/s 13,
                               //     1536 kbit/s 14, other rates 0
  std::uint8_t samplingCode;   // 15: 48 kHz 0, 44.1 kHz 1, 32 kHz 2, other 0
  std::uint8_t hasAudio;       // 16: MPEG-2 only: 1 when the stream carries sound
  std::uint8_t reserved17[3];
};
static_assert(sizeof(_FORMAT_INFO) == 20);
static_assert(offsetof(_FORMAT_INFO, videoBitRate) == 8);
static_assert(offsetof(_FORMAT_INFO, hasAudio) == 16);
