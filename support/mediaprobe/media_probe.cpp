// Condenses what the stream-information libraries report into the codes of _FORMAT_INFO:
// M2Edit tells MPEG-1 from MPEG-2 and describes MPEG-2 streams, MMaker MPEG-1 streams.
#include "include/mediaprobe.h"

#include <cstring>
#include <memory>

#include "outside/M2Edit/m2edit.h"
#include "outside/MMaker/mmaker.h"

namespace {

// Returns 0 both for 720x480 and for a size not in the list, so 720x576 also reads as code 0.
std::uint8_t SizeCode(unsigned width, unsigned height) {
  static const struct {
    unsigned w, h;
    std::uint8_t code;
  } kSizes[] = {{720, 480, 0}, {704, 480, 1}, {352, 480, 2}, {352, 240, 3}, {544, 480, 4}, {480, 480, 5}};
  for (const auto& s : kSizes)
    if (s.w == width && s.h == height) return s.code;
  return 0;
}

// Modes 0 and 1 are plain and joint stereo and share code 1; dual channel, mode 2, gets 9. Mono,
// mode 3, falls to the default 0.
std::uint8_t AudioModeCode(unsigned mode) {
  switch (mode) {
    case 0:
    case 1: return 1;
    case 2: return 9;
    default: return 0;
  }
}

// The code is the position in the list counted from 1, so 224000, the eighth entry, gives 8.
// Inserting a rate would shift the codes after it. An unlisted rate gives 0.
std::uint8_t AudioRateCode(std::uint32_t bitRate) {
  static const std::uint32_t kRates[] = {64000,  80000,  96000,  112000, 128000, 160000, 192000,
                                         224000, 256000, 320000, 384000, 448000, 768000, 1536000};
  for (std::size_t i = 0; i < sizeof kRates / sizeof kRates[0]; ++i)
    if (kRates[i] == bitRate) return static_cast<std::uint8_t>(i + 1);
  return 0;
}

// The libraries give exactly Hz / 1000.0, so the values compare exactly.
std::uint8_t SamplingCode(double kHz) {
  if (kHz == 48.0) return 0;
  if (kHz == 44.1) return 1;
  if (kHz == 32.0) return 2;
  // Shares code 0 with 48 kHz, so the code alone does not prove that rate.
  return 0;
}

void FillCommon(_FORMAT_INFO* fi, unsigned width, unsigned height, std::uint32_t videoBitRate, unsigned audioMode,
                std::uint32_t audioBitRate, double kHz) {
  fi->sizeCode = SizeCode(width, height);
  fi->videoBitRate = videoBitRate;
  fi->always2 = 2;
  fi->audioModeCode = AudioModeCode(audioMode);
  fi->audioRateCode = AudioRateCode(audioBitRate);
  fi->samplingCode = SamplingCode(kHz);
}

// Sets nothing that is specific to MPEG-2: chroma420, aspectCode, mpeg2Type and hasAudio keep the
// caller's values, so a caller that reads them clears the record first.
LONG ProbeMpeg1(const char* path, _FORMAT_INFO* fi) {
  CMMDirect direct;
  _ParaMPEG_Info info;
  std::memset(&info, 0, sizeof info);
  info.size = sizeof info;
  if (direct.mmdOpenInputMPEGFile(path) != 0) return 0;
  int got = direct.mmdGetInputMPEGFileInfo(&info);
  // Closed before the result is checked, so the file is released on both paths.
  direct.mmdCloseInputMPEGFile();
  if (got != 0) return 0;
  fi->streamKind = 0;
  FillCommon(fi, info.width, info.height, info.videoBitRate, info.audioMode, info.audioBitRate, info.samplingKHz);
  return 1;
}

LONG ProbeMpeg2(const char* path, _FORMAT_INFO* fi) {
  CM2Direct direct;
  auto info = std::make_unique<_M2D_StreamInformation>();
  std::memset(info.get(), 0, sizeof *info);
  info->size = sizeof *info;
  if (direct.M2D_OpenStream(path) != 0) return 0;
  int got = direct.M2D_GetInfoDetail(info.get());
  direct.M2D_CloseStream();
  // The record is first written after this check, which leaves it untouched for a refused file.
  if (got != 0) return 0;
  fi->streamKind = 1;
  fi->chroma420 = info->chromaFormat == 1 ? 1 : 0;
  fi->aspectCode = info->aspectRatio == 3 ? 1 : 0;
  // Inverted: a constant rate gives 0, a variable one 1.
  fi->mpeg2Type = info->constantBitRate == 0 ? 1 : 0;
  fi->hasAudio = info->hasAudio == 1 ? 1 : 0;
  FillCommon(fi, info->width, info->height, info->videoBitRate, info->audioMode, info->audioBitRate, info->samplingKHz);
  return 1;
}

}  // namespace

extern "C" LONG MediaProbe(const char* path, _FORMAT_INFO* info) {
  if (path == nullptr || info == nullptr) return 0;
  switch (M2Edit_QueryMPEGFormat(path)) {
    case 1: return ProbeMpeg1(path, info);
    case 2: return ProbeMpeg2(path, info);
    default: return 0;
  }
}
