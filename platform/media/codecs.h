// The media layer's codec side lives in three libraries of its own, loaded when the first
// reader or writer is opened: libtplat_media_codecs.so (FFmpeg demuxing, decoding and
// scaling), libtplat_media_sound.so (plain sound files read by our own code and decoded by
// libavcodec, without libavformat: the background music) and libtplat_media_writer.so
// (FFmpeg's encoders and scaler under a program stream multiplexer of ours, without
// libavformat). A program that never plays or records never maps FFmpeg and what it pulls
// in; live TV, which records its time-shift buffer but plays no file, and the home screen's
// music map no demuxer. MediaReader and MpegWriter forward to the backends they make.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/media_reader.h"
#include "platform/media/mpeg_writer.h"

namespace media::codecs {

class Reader {
 public:
  virtual ~Reader() = default;
  virtual bool Open(const std::string& hostPath) = 0;
  virtual double duration() const = 0;
  virtual bool hasVideo() const = 0;
  virtual bool hasAudio() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual std::int64_t fileSize() const = 0;
  virtual bool Seek(double seconds) = 0;
  virtual Decoded Next() = 0;
};

class Writer {
 public:
  virtual ~Writer() = default;
  virtual bool Open(const std::string& path, const MpegSettings& s) = 0;
  virtual bool WriteVideo(const gfx::Canvas& picture) = 0;
  virtual bool WriteAudio(const std::int16_t* interleavedStereo, int frames) = 0;
  virtual bool Close() = 0;
  virtual bool isOpen() const = 0;
  virtual std::int64_t videoFrames() const = 0;
  virtual const MpegSettings& settings() const = 0;
};

struct Entry {
  std::unique_ptr<Reader> (*makeReader)();
  std::unique_ptr<Writer> (*makeWriter)();
};

// A codec library's entry (its makeReader or its makeWriter set), loaded on the first call;
// null (said once on stderr) when it cannot be loaded.
const Entry* LoadReaders();
const Entry* LoadSoundReaders();
const Entry* LoadWriters();

// Inside the codec library.
std::unique_ptr<Reader> MakeFfReader();
std::unique_ptr<Reader> MakeSoundReader();
std::unique_ptr<Writer> MakeFfWriter();

}  // namespace media::codecs

// Each codec library's one export.
extern "C" const media::codecs::Entry* TarvoMediaCodecs();
extern "C" const media::codecs::Entry* TarvoMediaSound();
extern "C" const media::codecs::Entry* TarvoMediaWriter();
