/*
 * Answers format queries and fills the M2Edit record from the headers at the head of an MPEG file.
 * M2D_OpenStream parses once and keeps the result, which M2D_GetInfoDetail converts until
 * M2D_CloseStream drops it. M2Edit_QueryMPEGFormat parses on its own and keeps nothing.
 */
#include "outside/M2Edit/m2edit.h"

#include "outside/M2Edit/stream_file.h"

struct CM2Direct::Stream {
  mpeg::StreamInfo info;
};

extern "C" int M2Edit_QueryMPEGFormat(const char* path) {
  mpeg::StreamInfo info;
  if (!mpeg::ParseStreamFile(path, &info)) return 0;
  return static_cast<int>(info.videoVersion);
}

// Defined here because unique_ptr needs the complete Stream type to destroy it.
CM2Direct::CM2Direct() = default;
CM2Direct::~CM2Direct() = default;

int CM2Direct::M2D_OpenStream(const char* path) {
  auto stream = std::make_unique<Stream>();
  if (!mpeg::ParseStreamFile(path, &stream->info)) return 1;
  // Replaced only after a successful parse, so a failed open keeps the earlier stream.
  stream_ = std::move(stream);
  return 0;
}

int CM2Direct::M2D_GetInfoDetail(_M2D_StreamInformation* r) {
  if (!stream_ || r == nullptr || r->size != sizeof(_M2D_StreamInformation)) return 1;
  const mpeg::StreamInfo& s = stream_->info;
  r->width = static_cast<WORD>(s.width);
  r->height = static_cast<WORD>(s.height);
  r->videoBitRate = s.videoBitRate;
  r->aspectRatio = static_cast<BYTE>(s.aspectCode);
  // Without a picture header the rate type is unknown, and 0 is reported.
  r->constantBitRate = s.pictureSeen && !s.variableBitRate ? 1 : 0;
  r->chromaFormat = static_cast<BYTE>(s.chromaFormat);
  r->hasAudio = s.audio.kind != mpeg::AudioKind::kNone ? 1 : 0;
  r->audioBitRate = s.audio.bitRate;
  r->samplingKHz = s.audio.sampleRate / 1000.0;
  r->audioMode = static_cast<BYTE>(s.audio.mode);
  return 0;
}

int CM2Direct::M2D_CloseStream() {
  stream_.reset();
  return 0;
}
