/*
 * Parses an MPEG stream once when it is opened and keeps the result, from which the information
 * call fills the caller's record until the stream is closed or another replaces it.
 */
#include "outside/MMaker/mmaker.h"

#include "outside/M2Edit/stream_file.h"

struct CMMDirect::Input {
  mpeg::StreamInfo info;
};

CMMDirect::CMMDirect() = default;
CMMDirect::~CMMDirect() = default;

int CMMDirect::mmdOpenInputMPEGFile(const char* path) {
  auto input = std::make_unique<Input>();
  if (!mpeg::ParseStreamFile(path, &input->info)) return 1;
  // Replaced only after a successful parse, so a failed open leaves the earlier stream's
  // information available.
  input_ = std::move(input);
  return 0;
}

int CMMDirect::mmdGetInputMPEGFileInfo(_ParaMPEG_Info* r) {
  if (!input_ || r == nullptr || r->size != sizeof(_ParaMPEG_Info)) return 1;
  const mpeg::StreamInfo& s = input_->info;
  r->videoBitRate = s.videoBitRate;
  r->width = static_cast<WORD>(s.width);
  r->height = static_cast<WORD>(s.height);
  r->samplingKHz = s.audio.sampleRate / 1000.0;
  r->audioBitRate = s.audio.bitRate;
  r->audioMode = static_cast<BYTE>(s.audio.mode);
  return 0;
}

int CMMDirect::mmdCloseInputMPEGFile() {
  input_.reset();
  return 0;
}
