/*
 * Finds the picture and sound parameters of an MPEG program stream by reading its headers, without
 * decoding any media. ParseProgramStream walks the packs and packets and gathers payload from the
 * first video and first audio stream into two capped buffers. Only then do ParseVideo and the
 * audio parsers search those buffers, because a header may be split across packets. LPCM is the
 * exception: its header is read straight from the packet.
 */
#include "outside/M2Edit/mpeg_stream.h"

#include <algorithm>
#include <vector>

namespace mpeg {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Elementary data gathered from the PES layer before the headers are read.
constexpr std::size_t kVideoGather = 1 << 20;
constexpr std::size_t kAudioGather = 64 << 10;

bool IsStartCode(const std::uint8_t* p, std::size_t left) { return left >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 1; }

// Offset of the next start-code prefix at or after `from`, or `size`.
std::size_t FindStartCode(const std::uint8_t* d, std::size_t size, std::size_t from) {
  // The bound leaves room for the byte after the prefix, so callers may read d[i + 3] whenever the
  // result is not `size`.
  for (std::size_t i = from; i + 3 < size; ++i)
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) return i;
  return size;
}

class BitReader {
 public:
  BitReader(const std::uint8_t* p, std::size_t size) : p_(p), bits_(size * 8) {}
  std::uint32_t Read(unsigned n) {
    std::uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) {
      std::uint32_t bit = 0;
      // Bits past the end read as zero while `pos_` keeps counting, which is how Overrun() can
      // tell.
      if (pos_ < bits_) bit = (p_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1;
      ++pos_;
      v = (v << 1) | bit;
    }
    return v;
  }
  bool Overrun() const { return pos_ > bits_; }

 private:
  const std::uint8_t* p_;
  std::size_t bits_;
  std::size_t pos_ = 0;
};

// Offset of the PES payload inside a packet body (after the 6-byte packet start), or
// `size` when the header is not sound. Both the ISO 11172-1 and the ISO 13818-1 forms.
std::size_t PesPayloadOffset(const std::uint8_t* b, std::size_t size) {
  // MPEG-2 form: three fixed bytes, the third giving the length of the optional fields. With b[2]
  // = 5 the payload starts at offset 8.
  if (size >= 3 && (b[0] & 0xC0) == 0x80) return std::min(size, std::size_t{3} + b[2]);
  // MPEG-1 form: up to 16 stuffing bytes, an optional 2-byte buffer size field, then either 5
  // bytes of PTS, 10 bytes of PTS and DTS, or a single 0x0F.
  std::size_t i = 0;
  while (i < size && i < 16 && b[i] == 0xFF) ++i;
  if (i < size && (b[i] & 0xC0) == 0x40) i += 2;
  if (i >= size) return size;
  if ((b[i] & 0xF0) == 0x20) i += 5;
  else if ((b[i] & 0xF0) == 0x30) i += 10;
  else if (b[i] == 0x0F) i += 1;
  else return size;
  return std::min(i, size);
}

void Append(Bytes* to, const std::uint8_t* p, std::size_t n, std::size_t cap) {
  // The inner min keeps the subtraction from wrapping once the buffer is full. With a cap of 65536
  // and 65000 bytes held, a 2048-byte payload adds only 536.
  n = std::min(n, cap - std::min(cap, to->size()));
  to->insert(to->end(), p, p + n);
}

bool ParseVideo(const Bytes& es, StreamInfo* info) {
  const std::uint8_t* d = es.data();
  const std::size_t size = es.size();
  std::size_t at = 0;
  for (;;) {
    at = FindStartCode(d, size, at);
    // Four bytes of start code and eight of header must be present. This also ends the search when
    // FindStartCode returns `size`.
    if (at + 12 > size) return false;
    if (d[at + 3] == 0xB3) break;
    at += 3;
  }
  BitReader seq(d + at + 4, 8);
  unsigned width = seq.Read(12);
  unsigned height = seq.Read(12);
  unsigned aspect = seq.Read(4);
  unsigned rate = seq.Read(4);
  std::uint32_t bitRate = seq.Read(18);
  // The single bit after the 18-bit rate is a marker that must be 1. Nothing is stored in `info`
  // until all these checks pass.
  if (seq.Read(1) != 1 || width == 0 || height == 0 || aspect == 0 || rate == 0 || rate > 8) return false;
  info->videoVersion = 1;
  info->width = width;
  info->height = height;
  info->aspectCode = aspect;
  info->frameRateCode = rate;
  info->chromaFormat = 1;

  // The quantiser matrices (never zero bytes) cannot hide a start code, so the next
  // prefix is the sequence extension when the stream is MPEG-2.
  std::size_t next = FindStartCode(d, size, at + 12);
  // Extension start code 0xB5 with identifier 1 is the sequence extension; a different code here
  // leaves the stream as MPEG-1.
  if (next + 10 <= size && d[next + 3] == 0xB5 && (d[next + 4] >> 4) == 1) {
    BitReader ext(d + next + 4, 6);
    // Skips the 4-bit identifier and the 8-bit profile and level.
    ext.Read(4 + 8);
    info->progressive = ext.Read(1) != 0;
    info->chromaFormat = ext.Read(2);
    // The extension carries the bits above the base 12: a base width of 904 with extension bits 01
    // gives 904 + 4096 = 5000.
    info->width |= ext.Read(2) << 12;
    info->height |= ext.Read(2) << 12;
    bitRate |= ext.Read(12) << 18;
    info->videoVersion = 2;
  }
  // The header counts in units of 400 bit/s, so 10000 means 4000000. A 30-bit value times 400 can
  // exceed 32 bits, hence the 64-bit product and the clamp.
  info->videoBitRate = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{bitRate} * 400, UINT32_MAX));

  for (std::size_t p = next; p + 8 <= size; p = FindStartCode(d, size, p + 3)) {
    if (d[p + 3] != 0x00) continue;
    BitReader pic(d + p + 4, 4);
    // Skips the 10-bit temporal reference and 3-bit picture type to reach vbv_delay. If no picture
    // was gathered, `pictureSeen` stays false.
    pic.Read(10 + 3);
    info->variableBitRate = pic.Read(16) == 0xFFFF;
    info->pictureSeen = true;
    break;
  }
  return true;
}

bool ParseMpegAudio(const Bytes& es, AudioInfo* out) {
  const std::uint8_t* d = es.data();
  // Tries every offset, because the gathered data may begin in the middle of a frame.
  for (std::size_t i = 0; i + 4 <= es.size(); ++i) {
    AudioInfo a;
    std::size_t frame = 0;
    if (!ParseMpegAudioHeader(d + i, es.size() - i, &a, &frame)) continue;
    // A second header where the first frame ends confirms the sync word, when it fits.
    if (frame > 0 && i + frame + 4 <= es.size()) {
      AudioInfo b;
      std::size_t ignored = 0;
      if (!ParseMpegAudioHeader(d + i + frame, 4, &b, &ignored) || b.layer != a.layer || b.sampleRate != a.sampleRate)
        continue;
    }
    *out = a;
    return true;
  }
  return false;
}

bool ParseAc3(const Bytes& es, AudioInfo* out) {
  for (std::size_t i = 0; i + 7 <= es.size(); ++i)
    if (ParseAc3Header(es.data() + i, es.size() - i, out)) return true;
  return false;
}

}  // namespace

bool ParseMpegAudioHeader(const std::uint8_t* p, std::size_t size, AudioInfo* info, std::size_t* frameBytes) {
  static const std::uint16_t kRates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  // MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so 48000 becomes 24000 or 12000.
  static const std::uint32_t kSampleRates[3] = {44100, 48000, 32000};
  if (size < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  unsigned version = (p[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  unsigned layerBits = (p[1] >> 1) & 3;
  unsigned rateIndex = p[2] >> 4;
  unsigned srIndex = (p[2] >> 2) & 3;
  if (version == 1 || layerBits == 0 || rateIndex == 15 || srIndex == 3) return false;
  unsigned layer = 4 - layerBits;
  bool lsf = version != 3;
  // Rate index 0 (free format) gives 0 kbit/s; the frame size then stays 0 and ParseMpegAudio
  // skips its second-header check.
  std::uint32_t kbps = kRates[lsf][layer - 1][rateIndex];
  std::uint32_t sr = kSampleRates[srIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  unsigned padding = (p[2] >> 1) & 1;
  std::size_t frame = 0;
  if (kbps != 0) {
    std::uint32_t bps = kbps * 1000;
    if (layer == 1) frame = (12 * bps / sr + padding) * 4;
    else if (layer == 3 && lsf) frame = 72 * bps / sr + padding;
    else frame = 144 * bps / sr + padding;
  }
  info->kind = AudioKind::kMpeg;
  info->layer = layer;
  info->bitRate = kbps * 1000;
  info->sampleRate = sr;
  info->mode = p[3] >> 6;
  info->channels = info->mode == 3 ? 1 : 2;
  *frameBytes = frame;
  return true;
}

bool ParseAc3Header(const std::uint8_t* p, std::size_t size, AudioInfo* info) {
  static const std::uint16_t kKbps[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                          192, 224, 256, 320, 384, 448, 512, 576, 640};
  static const std::uint32_t kSampleRates[3] = {48000, 44100, 32000};
  static const std::uint8_t kChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
  if (size < 7 || p[0] != 0x0B || p[1] != 0x77) return false;
  unsigned fscod = p[4] >> 6;
  unsigned frmsizecod = p[4] & 0x3F;
  unsigned bsid = p[5] >> 3;
  if (fscod == 3 || frmsizecod >= 38 || bsid > 8) return false;
  unsigned acmod = p[6] >> 5;
  info->kind = AudioKind::kAc3;
  info->layer = 0;
  // Two size codes share each rate, so code 30 selects entry 15, 448 kbit/s. The limit of 38 above
  // keeps the index within the 19 entries.
  info->bitRate = kKbps[frmsizecod >> 1] * 1000u;
  info->sampleRate = kSampleRates[fscod];
  info->channels = kChannels[acmod];
  // In MPEG audio terms: 1+1 is dual channel, 1/0 mono, everything else stereo.
  info->mode = acmod == 0 ? 2 : acmod == 1 ? 3 : 0;
  return true;
}

bool ParseLpcmHeader(const std::uint8_t* p, std::size_t size, AudioInfo* info) {
  if (size < 6) return false;
  unsigned quant = p[4] >> 6;
  unsigned freq = (p[4] >> 4) & 3;
  unsigned channels = (p[4] & 7) + 1;
  if (quant == 3 || freq > 1) return false;
  info->kind = AudioKind::kLpcm;
  info->layer = 0;
  info->sampleRate = freq == 0 ? 48000 : 96000;
  info->channels = channels;
  // `quant` 0, 1 and 2 mean 16, 20 and 24 bits per sample; 48000 Hz * 16 bits * 2 channels is
  // 1536000 bit/s.
  info->bitRate = info->sampleRate * (16 + 4 * quant) * channels;
  info->mode = channels == 1 ? 3 : 0;
  return true;
}

bool ParseProgramStream(const std::uint8_t* d, std::size_t size, StreamInfo* info) {
  *info = StreamInfo{};
  if (!IsStartCode(d, size) || d[3] != 0xBA) return false;

  Bytes video, audio;
  int videoId = -1, audioId = -1, audioSub = -1;
  std::size_t pos = 0;
  while (pos + 4 <= size) {
    if (!IsStartCode(d + pos, size - pos)) {
      pos = FindStartCode(d, size, pos + 1);
      continue;
    }
    std::uint8_t code = d[pos + 3];
    if (code == 0xB9) break;
    if (code == 0xBA) {
      if (pos + 5 > size) break;
      std::size_t length;
      unsigned version;
      if ((d[pos + 4] & 0xC0) == 0x40) {
        if (pos + 14 > size) break;
        version = 2;
        // The low three bits count the stuffing bytes after the 14-byte MPEG-2 pack header.
        length = 14 + (d[pos + 13] & 7);
      } else if ((d[pos + 4] & 0xF0) == 0x20) {
        version = 1;
        length = 12;
      } else {
        pos = FindStartCode(d, size, pos + 1);
        continue;
      }
      // The first pack header decides the version; later ones are only stepped over.
      if (info->systemVersion == 0) info->systemVersion = version;
      pos += length;
      continue;
    }
    if (code < 0xBB) {  // not a packet: resynchronise at the next prefix
      pos = FindStartCode(d, size, pos + 1);
      continue;
    }
    if (pos + 6 > size) break;
    std::size_t length = (std::size_t{d[pos + 4]} << 8) | d[pos + 5];
    const std::uint8_t* body = d + pos + 6;
    // A packet may claim more than the buffer holds, so its body is clipped while `pos` advances
    // by the claimed length, which ends the loop.
    std::size_t bodySize = std::min(length, size - pos - 6);
    pos += 6 + length;

    bool isVideo = code >= 0xE0 && code <= 0xEF;
    bool isAudio = code >= 0xC0 && code <= 0xDF;
    if (!isVideo && !isAudio && code != 0xBD) continue;
    std::size_t off = PesPayloadOffset(body, bodySize);
    const std::uint8_t* payload = body + off;
    std::size_t n = bodySize - off;
    if (isVideo) {
      // The first video id seen is kept, and packets of other video streams are ignored.
      if (videoId < 0) videoId = code;
      if (code == videoId) Append(&video, payload, n, kVideoGather);
    } else if (isAudio) {
      if (audioId < 0) audioId = code;
      if (code == audioId) Append(&audio, payload, n, kAudioGather);
    } else if (n >= 1) {
      // In private stream 1 the first payload byte is the sub-stream id, which tells AC-3 from
      // LPCM.
      std::uint8_t sub = payload[0];
      bool ac3 = sub >= 0x80 && sub <= 0x87;
      bool lpcm = sub >= 0xA0 && sub <= 0xA7;
      if (!ac3 && !lpcm) continue;
      // MPEG and private audio share `audioId`, so whichever comes first wins and the other kind
      // fails the comparison below.
      if (audioId < 0) {
        audioId = code;
        audioSub = sub;
      }
      if (code != audioId || sub != audioSub) continue;
      if (lpcm) {
        if (info->audio.kind == AudioKind::kNone) ParseLpcmHeader(payload + 1, n - 1, &info->audio);
      } else if (n > 4) {
        // Drops the sub-stream id and the three bytes after it, leaving plain AC-3 data for
        // ParseAc3 to search.
        Append(&audio, payload + 4, n - 4, kAudioGather);
      }
    }
  }
  if (info->systemVersion == 0 || !ParseVideo(video, info)) return false;
  // Sound is optional: if neither parser finds a header, the audio kind stays kNone and the stream
  // is still accepted.
  if (audioId >= 0xC0) ParseMpegAudio(audio, &info->audio);
  else if (audioId == 0xBD && audioSub >= 0x80 && audioSub <= 0x87) ParseAc3(audio, &info->audio);
  return true;
}

}  // namespace mpeg
