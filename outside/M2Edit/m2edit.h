// M2Edit stand-in: tells MPEG-1 from MPEG-2 program streams and describes an MPEG-2 one in
// the 888-byte `_M2D_StreamInformation` record. Paths are CP932 system paths.
// The fields it fills are listed below; README.md says where each value comes from.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/win_types.h"

struct _M2D_StreamInformation {
  WORD size;  // 0: 888, set by the caller
  BYTE reserved2[30];
  WORD width;   // 32: pixels
  WORD height;  // 34: pixels
  BYTE reserved36[20];
  DWORD videoBitRate;  // 56: bit/s
  BYTE reserved60[12];
  DWORD audioBitRate;  // 72: bit/s
  BYTE reserved76[4];
  double samplingKHz;  // 80: 48.0, 44.1, 32.0 ... (Hz / 1000.0)
  BYTE hasAudio;       // 88: 1 when an audio stream was described, else 0
  BYTE reserved89[2];
  BYTE audioMode;  // 91: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  BYTE reserved92[137];
  BYTE aspectRatio;  // 229: aspect_ratio_information (2 = 4:3, 3 = 16:9)
  BYTE reserved230[654];
  BYTE constantBitRate;  // 884: 1 constant bit rate, 0 variable (rate is a peak)
  BYTE chromaFormat;     // 885: chroma_format (1 = 4:2:0, 2 = 4:2:2, 3 = 4:4:4)
  BYTE reserved886[2];
};
static_assert(sizeof(_M2D_StreamInformation) == 888);
static_assert(offsetof(_M2D_StreamInformation, videoBitRate) == 56);
static_assert(offsetof(_M2D_StreamInformation, samplingKHz) == 80);
static_assert(offsetof(_M2D_StreamInformation, audioMode) == 91);
static_assert(offsetof(_M2D_StreamInformation, aspectRatio) == 229);
static_assert(offsetof(_M2D_StreamInformation, constantBitRate) == 884);
static_assert(offsetof(_M2D_StreamInformation, chromaFormat) == 885);

extern "C" {
// 1 for an MPEG-1 stream, 2 for MPEG-2 (by its video), 0 for anything else.
int M2Edit_QueryMPEGFormat(const char* path);
}

class CM2Direct {
 public:
  CM2Direct();
  ~CM2Direct();
  CM2Direct(const CM2Direct&) = delete;
  CM2Direct& operator=(const CM2Direct&) = delete;

  // 0 when the file is a program stream with MPEG video; nonzero otherwise.
  int M2D_OpenStream(const char* path);
  // 0 when `info` (size word 888) was filled; nonzero without an open stream or for a
  // record of another size. Fields not listed above are left as they are.
  int M2D_GetInfoDetail(_M2D_StreamInformation* info);
  int M2D_CloseStream();

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};
