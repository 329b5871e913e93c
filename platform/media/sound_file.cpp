/*
 * Finds out which of three plain layouts a sound file has, and where its sound lies, by reading a
 * few small pieces through the caller's `read`. ReadSoundLayout looks for a RIFF WAVE head, then
 * steps over an ID3v2 tag and picks FLAC by its marker or else tries MPEG audio. Each of the three
 * readers fills its own SoundLayout and sets `kind` only after its checks have passed, so a
 * refused file comes back as kNone. No state is kept between calls.
 */
#include "platform/media/sound_file.h"

#include <cstring>

namespace media::sound {

namespace {

// Each char goes through uint8_t first, since a signed char of 0x80 or more would spread its sign
// bits over the result. The caller checks the length: bytes 44 AC give 0xAC44, 44100.
std::uint32_t Le16(const std::string& s, std::size_t at) {
  return std::uint8_t(s[at]) | std::uint32_t(std::uint8_t(s[at + 1])) << 8;
}
std::uint32_t Le32(const std::string& s, std::size_t at) { return Le16(s, at) | Le16(s, at + 2) << 16; }
std::uint32_t Be32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}
// A string too short for the text is simply no match, so short reads need no test of their own.
// The length is tested first because compare() throws when `at` is past the end.
bool Has(const std::string& s, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return s.size() >= at + n && s.compare(at, n, text) == 0;
}

// Only the sample formats the PCM decoders take as they are.
bool PlainPcm(int tag, int bits) {
  if (tag == 1) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (tag == 3) return bits == 32 || bits == 64;
  return false;
}

// Walks the chunks from byte 12, after "RIFF", the size and "WAVE". The format must come before
// the data, where the walk stops.
SoundLayout ReadWave(const ReadAt& read, std::int64_t fileSize) {
  SoundLayout none, w;
  bool haveFormat = false;
  for (std::int64_t at = 12; at + 8 <= fileSize;) {
    const std::string chunk = read(at, 8);
    if (chunk.size() < 8) break;
    // Held in 64 bits, so that adding a size near 4 GB to an offset does not overflow.
    const std::int64_t size = Le32(chunk, 4);
    if (Has(chunk, 0, "fmt ")) {
      const std::string f = read(at + 8, std::size_t(size < 40 ? size : 40));
      if (f.size() < 16) return none;
      w.formatTag = int(Le16(f, 0));
      w.channels = int(Le16(f, 2));
      w.rate = int(Le32(f, 4));
      w.blockAlign = int(Le16(f, 12));
      w.bits = int(Le16(f, 14));
      if (w.formatTag == 0xFFFE) {  // the extensible form: speakers and the format's own tag
        if (f.size() < 40) return none;
        w.channelMask = Le32(f, 20);
        // The real tag is the first two bytes of the 16-byte sub-format identifier; PlainPcm below
        // judges this one.
        w.formatTag = int(Le16(f, 24));
      }
      haveFormat = true;
    } else if (Has(chunk, 0, "data")) {
      if (!haveFormat) return none;
      w.soundStart = at + 8;
      // A file written as it was recorded may still say 0 (or the largest size).
      w.soundEnd = size == 0 || size == 0xFFFFFFFF || w.soundStart + size > fileSize ? fileSize : w.soundStart + size;
      break;
    }
    // Chunks start at even offsets: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  // Without a data chunk both offsets are still 0, so this refuses that file as well as an empty
  // one.
  if (!haveFormat || w.soundEnd <= w.soundStart || !PlainPcm(w.formatTag, w.bits)) return none;
  // The block size must match the packed samples, 2 * 16 / 8 = 4 for 16-bit stereo. It also cannot
  // be 0 then, and SoundReader divides by it.
  if (w.channels < 1 || w.channels > 8 || w.rate < 1 || w.rate > 384000 || w.blockAlign != w.channels * w.bits / 8)
    return none;
  w.kind = SoundLayout::kWave;
  return w;
}

// The information frame some encoders put first ("Xing", "Info" or "VBRI"): frames, table of
// contents and the LAME tag's delay and padding. False when the frame holds sound.
bool ReadInformationFrame(const std::string& frame, const MpegHeader& h, SoundLayout& m) {
  // The tag follows the 4-byte header and the side information, whose length depends on version
  // and channels: byte 36 for MPEG-1 stereo.
  const std::size_t sideInfo = h.mpeg1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
  std::size_t at = 4 + sideInfo;
  if (h.layer == 3 && (Has(frame, at, "Xing") || Has(frame, at, "Info")) && frame.size() >= at + 8) {
    const std::uint32_t flags = Be32(frame, at + 4);
    at += 8;
    // Each field is there only when its flag is set, so `at` moves just past those present and
    // their order here matters.
    if ((flags & 1) && frame.size() >= at + 4) m.frames = Be32(frame, at), at += 4;
    if ((flags & 2) && frame.size() >= at + 4) m.tocBytes = Be32(frame, at), at += 4;
    if ((flags & 4) && frame.size() >= at + 100) {
      m.toc.emplace();
      std::memcpy(m.toc->data(), frame.data() + at, 100);
      at += 100;
    }
    if (flags & 8) at += 4;
    // The LAME tag: a 9-byte encoder name, then the delay and padding 21 bytes on (12 bits each).
    if (frame.size() >= at + 24 && (Has(frame, at, "LAME") || Has(frame, at, "Lavf") || Has(frame, at, "Lavc"))) {
      // Three bytes hold both numbers: 24 03 E8 gives a delay of 0x240 = 576 and a padding of
      // 0x3E8 = 1000.
      const std::uint32_t v = std::uint32_t(std::uint8_t(frame[at + 21])) << 16 |
                              std::uint32_t(std::uint8_t(frame[at + 22])) << 8 | std::uint8_t(frame[at + 23]);
      m.gapless = true;
      m.startPadding = int(v >> 12);
      m.endPadding = int(v & 4095);
    }
    return true;
  }
  if (h.layer == 3 && Has(frame, 36, "VBRI") && frame.size() >= 36 + 18) {
    m.tocBytes = Be32(frame, 36 + 10);
    m.frames = Be32(frame, 36 + 14);
    return true;
  }
  return false;
}

// The bytes an ID3v2 tag at the start takes (0 without one); -1 when its size is not one.
std::int64_t Id3v2Size(const ReadAt& read) {
  const std::string id3 = read(0, 10);
  if (!Has(id3, 0, "ID3") || id3.size() != 10) return 0;
  const auto b = [&](int i) { return std::uint8_t(id3[std::size_t(i)]); };
  if ((b(6) | b(7) | b(8) | b(9)) & 0x80) return -1;
  // Seven bits count in each size byte: 0 0 2 1 is 2 * 128 + 1 = 257, and 267 with the 10-byte
  // header. Flag 0x10 announces a footer of 10 more.
  return 10 + (std::int64_t(b(6)) << 21 | b(7) << 14 | b(8) << 7 | b(9)) + ((b(5) & 0x10) ? 10 : 0);
}

// "fLaC", then metadata blocks (the first the stream information), then the frames.
SoundLayout ReadFlac(const ReadAt& read, std::int64_t start, std::int64_t fileSize) {
  SoundLayout none, f;
  std::int64_t at = start + 4;
  for (bool last = false; !last;) {
    const std::string header = read(at, 4);
    if (header.size() < 4) return none;
    last = (std::uint8_t(header[0]) & 0x80) != 0;
    const int type = std::uint8_t(header[0]) & 0x7F;
    const std::int64_t size = std::int64_t(Be32(header, 0) & 0xFFFFFF);
    // The stream information must come first and be 34 bytes long; the fields below are cut from
    // it at fixed places.
    if (at == start + 4) {
      if (type != 0 || size != 34) return none;
      f.streamInfo = read(at + 4, 34);
      if (f.streamInfo.size() != 34) return none;
    }
    at += 4 + size;
  }
  // Rate (20 bits), channels - 1 (3), bits - 1 (5), samples (36), from byte 10.
  const std::string& i = f.streamInfo;
  // The four fields fill exactly 64 bits. A start of 0A C4 42 F0 gives 0x0AC44 = 44100 Hz, 1 + 1 =
  // 2 channels and 15 + 1 = 16 bits.
  const std::uint64_t v = std::uint64_t(Be32(i, 10)) << 32 | Be32(i, 14);
  f.rate = int(v >> 44);
  f.channels = int(v >> 41 & 7) + 1;
  f.bits = int(v >> 36 & 31) + 1;
  f.samples = std::int64_t(v & 0xFFFFFFFFFull);
  if (f.rate == 0 || f.samples == 0 || at >= fileSize) return none;  // no length: the full reader's
  f.kind = SoundLayout::kFlac;
  f.soundStart = at;
  f.soundEnd = fileSize;
  return f;
}

SoundLayout ReadMpeg(const ReadAt& read, std::int64_t start, std::int64_t fileSize) {
  SoundLayout none, m;
  std::int64_t end = fileSize;
  // The ID3v1 tag is taken off first because an APE tag, if there is one, ends just before it.
  if (end - start >= 128 && Has(read(end - 128, 3), 0, "TAG")) end -= 128;  // ID3v1
  const std::string ape = end - start >= 32 ? read(end - 32, 32) : std::string();
  // The size in the APE footer counts the items and the footer but not the optional 32-byte
  // header, which bit 31 of the flags announces.
  if (Has(ape, 0, "APETAGEX")) end -= Le32(ape, 12) + ((Le32(ape, 20) & 0x80000000u) ? 32 : 0);
  // The first frame and the one after it must be whole headers of the same stream.
  std::string frame = read(start, 4);
  if (frame.size() < 4) return none;
  std::optional<MpegHeader> h = ReadMpegHeader(reinterpret_cast<const std::uint8_t*>(frame.data()));
  if (!h || start + h->bytes > end) return none;
  // Four bytes more than the frame, to see the next header. Sync bits can turn up by chance, so
  // layer, rate and version must agree; bit rate and channels may differ. A short read passes only
  // when the frame finishes exactly at `end`.
  frame = read(start, std::size_t(h->bytes) + 4);
  if (frame.size() == std::size_t(h->bytes) + 4) {
    const auto next = ReadMpegHeader(reinterpret_cast<const std::uint8_t*>(frame.data()) + h->bytes);
    if (!next || next->layer != h->layer || next->rate != h->rate || next->mpeg1 != h->mpeg1) return none;
  } else if (start + h->bytes != end) {
    return none;
  }
  if (ReadInformationFrame(frame, *h, m)) {
    // `first` and `soundStart` must describe real sound, so the header is read again from the
    // following frame.
    start += h->bytes;
    frame = read(start, 4);
    if (frame.size() < 4 || !(h = ReadMpegHeader(reinterpret_cast<const std::uint8_t*>(frame.data())))) return none;
  }
  if (end <= start) return none;
  m.kind = SoundLayout::kMpeg;
  m.first = *h;
  m.soundStart = start;
  m.soundEnd = end;
  return m;
}

}  // namespace

std::optional<MpegHeader> ReadMpegHeader(const std::uint8_t* p) {
  const std::uint32_t v = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  if ((v & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
  const int version = int(v >> 19 & 3), layerBits = int(v >> 17 & 3), bitrateIndex = int(v >> 12 & 15),
            rateIndex = int(v >> 10 & 3);
  // Refuses the reserved values, free format and the invalid bit rate 15. This also keeps both
  // table lookups below in range.
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 || (v & 3) == 2)
    return std::nullopt;
  static const int kKbps[5][14] = {
      {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
      {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
      {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
      {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
      {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
  };
  static const int kRates[3] = {44100, 48000, 32000};
  MpegHeader h;
  h.mpeg1 = version == 3;
  h.layer = 4 - layerBits;
  // MPEG-2 halves the rate and MPEG-2.5 (version 0) quarters it: 44100, 22050, 11025.
  h.rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  h.channels = (v >> 6 & 3) == 3 ? 1 : 2;
  h.bitrate = 1000 * kKbps[h.mpeg1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4)][bitrateIndex - 1];
  const int padding = int(v >> 9 & 1);
  if (h.layer == 1) {
    h.samplesPerFrame = 384;
    h.bytes = (12 * h.bitrate / h.rate + padding) * 4;
  } else {
    h.samplesPerFrame = h.layer == 3 && !h.mpeg1 ? 576 : 1152;
    // For MPEG-1 layer III at 128 kbit/s and 44100 Hz this is 144 * 128000 / 44100 = 417 bytes, or
    // 418 with padding.
    h.bytes = h.samplesPerFrame / 8 * h.bitrate / h.rate + padding;
  }
  return h;
}

// MPEG audio is tried last because it has no marker of its own and is known only by its frame
// headers.
SoundLayout ReadSoundLayout(const ReadAt& read, std::int64_t fileSize) {
  const std::string head = read(0, 12);
  if (Has(head, 0, "RIFF") && Has(head, 8, "WAVE")) return ReadWave(read, fileSize);
  const std::int64_t start = Id3v2Size(read);
  if (start < 0) return {};
  if (Has(read(start, 4), 0, "fLaC")) return ReadFlac(read, start, fileSize);
  return ReadMpeg(read, start, fileSize);
}

}  // namespace media::sound
