// An MPEG-2 program stream of 2048-byte packs (the DVD pack size) with one video stream
// (0xE0) and one MPEG audio stream (0xC0), written from the encoders' access units. Each
// stream's bytes are gathered until they fill a pack, so small sound frames share packs; a
// packet carries the time stamps of the first access unit that starts in it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace media {

class ProgramStreamWriter {
 public:
  static constexpr std::uint8_t kVideo = 0xE0;
  static constexpr std::uint8_t kAudio = 0xC0;
  static constexpr int kPackBytes = 2048;

  ProgramStreamWriter() = default;
  ~ProgramStreamWriter();
  ProgramStreamWriter(const ProgramStreamWriter&) = delete;
  ProgramStreamWriter& operator=(const ProgramStreamWriter&) = delete;

  // `bitsPerSecond`: the streams' rates together, from which the pack's multiplex rate is
  // set.
  bool Open(const std::string& path, std::int64_t bitsPerSecond);
  // One access unit; time stamps in 90 kHz ticks from the stream's start. False once any
  // write failed.
  bool Write(std::uint8_t stream, const std::uint8_t* data, std::size_t size, std::int64_t pts, std::int64_t dts);
  // The gathered bytes in padded packs; false when any of the file could not be written.
  bool Close();

 private:
  struct Unit {
    std::size_t at;  // offset of the unit's first byte in `bytes`
    std::int64_t pts, dts;
  };
  struct Stream {
    std::uint8_t id;
    std::vector<std::uint8_t> bytes;
    std::deque<Unit> units;  // those whose first byte is still in `bytes`
    std::int64_t dts = 0;    // of the unit the next byte belongs to
  };

  // The bytes of stream data and time stamps the next pack's packet holds.
  std::size_t PacketRoom() const;
  void WritePack(Stream& s);
  Stream& Of(std::uint8_t id) { return id == kVideo ? video_ : audio_; }

  std::FILE* file_ = nullptr;
  std::uint32_t muxRate_ = 0;  // in units of 50 bytes a second
  std::int64_t scr_ = -1;
  bool systemHeaderWritten_ = false;
  Stream video_{kVideo, {}, {}}, audio_{kAudio, {}, {}};
  std::vector<std::uint8_t> pack_;
};

}  // namespace media
