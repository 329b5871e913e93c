#include "platform/media/program_stream.h"

#include <algorithm>

namespace media {

namespace {

// The first unit is decoded half a second after its first pack arrives: the time stamps
// start there and the system clock at 0.
constexpr std::int64_t kPreload = 45000;
constexpr std::size_t kPackHeader = 14, kSystemHeader = 18, kPesHeader = 9;
// Stuffing in a packet's header up to this; more room is filled with a padding packet.
constexpr std::size_t kMostStuffing = 16;

void Put16(std::vector<std::uint8_t>& b, std::size_t v) {
  b.push_back(std::uint8_t(v >> 8));
  b.push_back(std::uint8_t(v));
}

void PutStartCode(std::vector<std::uint8_t>& b, std::uint8_t code) { b.insert(b.end(), {0, 0, 1, code}); }

void PutTimeStamp(std::vector<std::uint8_t>& b, std::uint8_t prefix, std::int64_t ts) {
  b.push_back(std::uint8_t((prefix << 4) | ((ts >> 29) & 0x0E) | 1));
  b.push_back(std::uint8_t(ts >> 22));
  b.push_back(std::uint8_t(((ts >> 14) & 0xFE) | 1));
  b.push_back(std::uint8_t(ts >> 7));
  b.push_back(std::uint8_t(((ts << 1) & 0xFE) | 1));
}

void PutPackHeader(std::vector<std::uint8_t>& b, std::int64_t scr, std::uint32_t muxRate) {
  PutStartCode(b, 0xBA);
  b.push_back(std::uint8_t(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)));
  b.push_back(std::uint8_t(scr >> 20));
  b.push_back(std::uint8_t(((scr >> 12) & 0xF8) | 0x04 | ((scr >> 13) & 0x03)));
  b.push_back(std::uint8_t(scr >> 5));
  b.push_back(std::uint8_t(((scr << 3) & 0xF8) | 0x04));  // the 27 MHz extension is 0
  b.push_back(0x01);
  b.push_back(std::uint8_t(muxRate >> 14));
  b.push_back(std::uint8_t(muxRate >> 6));
  b.push_back(std::uint8_t(((muxRate << 2) & 0xFC) | 0x03));
  b.push_back(0xF8);  // no pack stuffing
}

void PutSystemHeader(std::vector<std::uint8_t>& b, std::uint32_t muxRate) {
  PutStartCode(b, 0xBB);
  Put16(b, kSystemHeader - 6);
  b.push_back(std::uint8_t(0x80 | (muxRate >> 15)));
  b.push_back(std::uint8_t(muxRate >> 7));
  b.push_back(std::uint8_t(((muxRate << 1) & 0xFE) | 1));
  b.push_back(0x04);  // one audio stream, variable rate, not constrained
  b.push_back(0xE1);  // audio and video locked to the clock, one video stream
  b.push_back(0x7F);
  // Decoder buffers: video 232 kB (in kB), audio 4 kB (in 128 bytes).
  b.insert(b.end(), {ProgramStreamWriter::kVideo, 0xE0, 232, ProgramStreamWriter::kAudio, 0xC0, 32});
}

}  // namespace

ProgramStreamWriter::~ProgramStreamWriter() {
  if (file_) std::fclose(file_);
}

bool ProgramStreamWriter::Open(const std::string& path, std::int64_t bitsPerSecond) {
  if (file_) Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  // The rate the packs may arrive at, with room for the headers and padding.
  muxRate_ = std::uint32_t(std::min<std::int64_t>((bitsPerSecond * 11 / 10) / 400 + 1, (1 << 22) - 1));
  scr_ = -1;
  systemHeaderWritten_ = false;
  video_ = Stream{kVideo, {}, {}};
  audio_ = Stream{kAudio, {}, {}};
  return true;
}

bool ProgramStreamWriter::Write(std::uint8_t stream, const std::uint8_t* data, std::size_t size, std::int64_t pts,
                                std::int64_t dts) {
  if (!file_ || std::ferror(file_)) return false;
  if (size == 0) return true;
  Stream& s = Of(stream);
  s.units.push_back(Unit{s.bytes.size(), pts + kPreload, dts + kPreload});
  s.bytes.insert(s.bytes.end(), data, data + size);
  // Whole packs only: the rest waits for the next unit to fill it.
  while (s.bytes.size() >= PacketRoom()) WritePack(s);
  return std::ferror(file_) == 0;
}

std::size_t ProgramStreamWriter::PacketRoom() const {
  return kPackBytes - kPackHeader - (systemHeaderWritten_ ? 0 : kSystemHeader) - kPesHeader;
}

void ProgramStreamWriter::WritePack(Stream& s) {
  const std::size_t room = PacketRoom();
  // Time stamps go with the first unit that starts in the packet; a unit that would start in
  // the bytes the time stamps take starts the next packet instead.
  std::size_t stamps = 0, payload = room;
  const Unit* stamped = nullptr;
  if (!s.units.empty()) {
    const Unit& u = s.units.front();
    const std::size_t need = u.pts != u.dts ? 10 : 5;
    if (u.at < room - need) {
      stamped = &u;
      stamps = need;
      payload = room - need;
    } else {
      payload = std::min(u.at, room);
    }
  }
  const std::size_t n = std::min(payload, s.bytes.size());
  const std::size_t gap = room - stamps - n;
  const std::size_t stuffing = gap <= kMostStuffing ? gap : 0;
  const std::size_t padding = gap - stuffing;  // a whole padding packet, more than kMostStuffing bytes

  const std::int64_t firstDts = !s.units.empty() && s.units.front().at == 0 ? s.units.front().dts : s.dts;
  const std::int64_t packTicks = std::int64_t(kPackBytes) * 90000 / (std::int64_t(muxRate_) * 50);
  scr_ = std::max<std::int64_t>(scr_ < 0 ? 0 : scr_ + packTicks, firstDts - kPreload);

  pack_.clear();
  PutPackHeader(pack_, scr_, muxRate_);
  if (!systemHeaderWritten_) PutSystemHeader(pack_, muxRate_);
  systemHeaderWritten_ = true;
  PutStartCode(pack_, s.id);
  Put16(pack_, 3 + stamps + stuffing + n);
  pack_.push_back(0x81);  // original
  pack_.push_back(stamped ? (stamps == 10 ? 0xC0 : 0x80) : 0x00);
  pack_.push_back(std::uint8_t(stamps + stuffing));
  if (stamped && stamps == 10) {
    PutTimeStamp(pack_, 3, stamped->pts);
    PutTimeStamp(pack_, 1, stamped->dts);
  } else if (stamped) {
    PutTimeStamp(pack_, 2, stamped->pts);
  }
  pack_.insert(pack_.end(), stuffing, 0xFF);
  pack_.insert(pack_.end(), s.bytes.begin(), s.bytes.begin() + std::ptrdiff_t(n));
  if (padding > 0) {
    PutStartCode(pack_, 0xBE);
    Put16(pack_, padding - 6);
    pack_.insert(pack_.end(), padding - 6, 0xFF);
  }
  std::fwrite(pack_.data(), 1, pack_.size(), file_);

  // The units whose first byte went out: the next byte belongs to the last of them.
  while (!s.units.empty() && s.units.front().at < n) {
    s.dts = s.units.front().dts;
    s.units.pop_front();
  }
  for (Unit& u : s.units) u.at -= n;
  s.bytes.erase(s.bytes.begin(), s.bytes.begin() + std::ptrdiff_t(n));
}

bool ProgramStreamWriter::Close() {
  if (!file_) return true;
  // The rest of each stream, the earlier one first. No end code: the file stays whole packs
  // (whole sectors on a disc).
  const auto nextDts = [](const Stream& s) { return s.units.empty() ? s.dts : s.units.front().dts; };
  while (!video_.bytes.empty() || !audio_.bytes.empty()) {
    const bool videoFirst = audio_.bytes.empty() || (!video_.bytes.empty() && nextDts(video_) <= nextDts(audio_));
    WritePack(videoFirst ? video_ : audio_);
  }
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

}  // namespace media
