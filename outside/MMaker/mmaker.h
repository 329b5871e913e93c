// MMaker stand-in: describes an MPEG-1 (or MPEG-2) program stream in the 96-byte
// `_ParaMPEG_Info` record. Paths are CP932 system paths.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/win_types.h"

struct _ParaMPEG_Info {
  DWORD size;  // 0: 96, set by the caller
  BYTE reserved4[20];
  DWORD videoBitRate;  // 24: bit/s, as the sequence header states it
  WORD width;          // 28: pixels
  WORD height;         // 30: pixels
  BYTE reserved32[24];
  double samplingKHz;  // 56: 48.0, 44.1, 32.0 ... (Hz / 1000.0)
  DWORD audioBitRate;  // 64: bit/s
  BYTE reserved68;
  BYTE audioMode;  // 69: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  BYTE reserved70[26];
};
static_assert(sizeof(_ParaMPEG_Info) == 96);
static_assert(offsetof(_ParaMPEG_Info, videoBitRate) == 24);
static_assert(offsetof(_ParaMPEG_Info, samplingKHz) == 56);
static_assert(offsetof(_ParaMPEG_Info, audioBitRate) == 64);
static_assert(offsetof(_ParaMPEG_Info, audioMode) == 69);

class CMMDirect {
 public:
  CMMDirect();
  ~CMMDirect();
  CMMDirect(const CMMDirect&) = delete;
  CMMDirect& operator=(const CMMDirect&) = delete;

  // 0 when the file is a program stream with MPEG video; nonzero otherwise.
  int mmdOpenInputMPEGFile(const char* path);
  // 0 when `info` (size 96) was filled; nonzero without an open file or for another size.
  int mmdGetInputMPEGFileInfo(_ParaMPEG_Info* info);
  int mmdCloseInputMPEGFile();

 private:
  struct Input;
  std::unique_ptr<Input> input_;
};
