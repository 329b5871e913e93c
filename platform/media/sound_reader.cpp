// The sound reader: plain sound files (PCM WAVE, bare MPEG audio, FLAC) read by our own code
// and decoded by libavcodec (its parsers cut the frames), without libavformat, whose
// network, crypto and disc libraries a background tune has no use for (about 12 MB resident).
// Its samples are the full reader's: the same decoders, the same skipped encoder delay and
// padding, the same conversion.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/media/codecs.h"
#include "platform/media/ff_sound.h"
#include "platform/media/sound_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/intreadwrite.h>
}

namespace media {

namespace {

// The decoder's own delay, which the encoder's delay in a LAME tag leaves out.
constexpr int kMpegDecoderDelay = 528 + 1;
constexpr std::size_t kReadBytes = 4096;

AVCodecID WaveCodec(const sound::SoundLayout& w) {
  if (w.formatTag == 3) return w.bits == 32 ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_PCM_F64LE;
  switch (w.bits) {
    case 8: return AV_CODEC_ID_PCM_U8;
    case 16: return AV_CODEC_ID_PCM_S16LE;
    case 24: return AV_CODEC_ID_PCM_S24LE;
    default: return AV_CODEC_ID_PCM_S32LE;
  }
}

AVCodecID Codec(const sound::SoundLayout& l) {
  if (l.kind == sound::SoundLayout::kWave) return WaveCodec(l);
  if (l.kind == sound::SoundLayout::kFlac) return AV_CODEC_ID_FLAC;
  return l.first.layer == 1 ? AV_CODEC_ID_MP1 : l.first.layer == 2 ? AV_CODEC_ID_MP2 : AV_CODEC_ID_MP3;
}

class SoundReader final : public codecs::Reader {
 public:
  ~SoundReader() override { Close(); }
  bool Open(const std::string& hostPath) override;
  double duration() const override { return duration_; }
  bool hasVideo() const override { return false; }
  bool hasAudio() const override { return dec_ != nullptr; }
  int width() const override { return 0; }
  int height() const override { return 0; }
  std::int64_t fileSize() const override { return fileSize_; }
  bool Seek(double seconds) override;
  Decoded Next() override;

 private:
  void Close();
  std::string ReadAt(std::int64_t at, std::size_t n) const;
  bool NextPacket();
  bool NextParsedPacket();
  void MarkEncoderPadding(std::int64_t firstSample, int samples);
  void Restart(std::int64_t at, std::int64_t sample);

  int fd_ = -1;
  std::int64_t fileSize_ = 0;
  sound::SoundLayout layout_;
  double duration_ = 0;
  AVCodecContext* dec_ = nullptr;
  AVCodecParserContext* parser_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVPacket* pkt_ = nullptr;
  AVFrame* frame_ = nullptr;
  std::int64_t at_ = 0;  // the next byte of sound to read
  std::string input_;    // read, and the zeros the parser may read past it
  std::size_t inputSize_ = 0, inputUsed_ = 0;
  bool flushed_ = false, draining_ = false;
  bool atStart_ = false;           // the next frame is the file's first: the encoder's delay goes
  std::int64_t packetSample_ = 0;  // MPEG: the first sample of the next frame, from the start
  std::int64_t sample_ = 0;        // the first sample of the next decoded frame
};

void SoundReader::Close() {
  av_parser_close(parser_);
  parser_ = nullptr;
  swr_free(&swr_);
  av_packet_free(&pkt_);
  av_frame_free(&frame_);
  avcodec_free_context(&dec_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string SoundReader::ReadAt(std::int64_t at, std::size_t n) const {
  std::string bytes(n, '\0');
  const ssize_t got = ::pread(fd_, bytes.data(), n, at);
  bytes.resize(got < 0 ? 0 : std::size_t(got));
  return bytes;
}

bool SoundReader::Open(const std::string& hostPath) {
  Close();
  av_log_set_level(AV_LOG_FATAL);  // a seek lands mid-frame: the decoder's complaints are expected
  fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return Close(), false;
  fileSize_ = st.st_size;
  layout_ = sound::ReadSoundLayout([this](std::int64_t at, std::size_t n) { return ReadAt(at, n); }, fileSize_);
  const sound::SoundLayout& l = layout_;
  if (l.kind == sound::SoundLayout::kNone) return Close(), false;
  const AVCodec* codec = avcodec_find_decoder(Codec(l));
  if (!codec || !(dec_ = avcodec_alloc_context3(codec))) return Close(), false;
  dec_->thread_count = 1;
  if (l.kind == sound::SoundLayout::kWave) {
    dec_->sample_rate = l.rate;
    dec_->block_align = l.blockAlign;
    dec_->bits_per_coded_sample = l.bits;
    if (l.channelMask == 0 || av_channel_layout_from_mask(&dec_->ch_layout, l.channelMask) < 0 ||
        dec_->ch_layout.nb_channels != l.channels)
      av_channel_layout_default(&dec_->ch_layout, l.channels);
    duration_ = double((l.soundEnd - l.soundStart) / l.blockAlign) / l.rate;
  } else if (l.kind == sound::SoundLayout::kFlac) {
    // The decoder is set up by the stream information block, as the demuxer hands it over.
    dec_->extradata = static_cast<std::uint8_t*>(av_mallocz(l.streamInfo.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!dec_->extradata || !(parser_ = av_parser_init(codec->id))) return Close(), false;
    std::memcpy(dec_->extradata, l.streamInfo.data(), l.streamInfo.size());
    dec_->extradata_size = int(l.streamInfo.size());
    dec_->sample_rate = l.rate;
    dec_->bits_per_raw_sample = l.bits;
    av_channel_layout_default(&dec_->ch_layout, l.channels);
    duration_ = double(l.samples) / l.rate;
  } else {
    if (!(parser_ = av_parser_init(codec->id))) return Close(), false;
    dec_->sample_rate = l.first.rate;
    av_channel_layout_default(&dec_->ch_layout, l.first.channels);
    duration_ = l.frames > 0 ? double(l.frames) * l.first.samplesPerFrame / l.first.rate
                             : double(l.soundEnd - l.soundStart) * 8 / l.first.bitrate;
  }
  pkt_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!pkt_ || !frame_ || avcodec_open2(dec_, codec, nullptr) < 0) return Close(), false;
  Restart(l.soundStart, 0);
  return true;
}

void SoundReader::Restart(std::int64_t at, std::int64_t sample) {
  at_ = at;
  input_.clear();
  inputSize_ = inputUsed_ = 0;
  flushed_ = draining_ = false;
  packetSample_ = sample_ = sample;
  atStart_ = sample == 0;
  avcodec_flush_buffers(dec_);
  swr_free(&swr_);  // nothing from before the seek is left in the resampler
  if (parser_) {
    av_parser_close(parser_);
    parser_ = av_parser_init(dec_->codec_id);
  }
}

bool SoundReader::Seek(double seconds) {
  if (!dec_) return false;
  const sound::SoundLayout& l = layout_;
  if (seconds < 0) seconds = 0;
  if (duration_ > 0 && seconds > duration_) seconds = duration_;
  if (l.kind == sound::SoundLayout::kWave) {
    const std::int64_t sample = std::int64_t(seconds * l.rate);
    Restart(l.soundStart + sample * l.blockAlign, sample);
    return true;
  }
  // Into the bytes by the table of contents when there is one, else evenly; the parser finds
  // the next frame from there.
  const std::int64_t bytes = l.tocBytes > 0 ? l.tocBytes : l.soundEnd - l.soundStart;
  double share = duration_ > 0 ? seconds / duration_ : 0;
  if (l.toc) {
    const double percent = share * 100;
    const int i = percent >= 99 ? 99 : int(percent);
    const double a = (*l.toc)[std::size_t(i)], b = i < 99 ? (*l.toc)[std::size_t(i) + 1] : 256;
    share = (a + (b - a) * (percent - i)) / 256;
  }
  std::int64_t at = l.soundStart + std::int64_t(share * double(bytes));
  if (at >= l.soundEnd) at = l.soundEnd;
  // From the start, the encoder's delay is skipped again.
  const int rate = l.kind == sound::SoundLayout::kFlac ? l.rate : l.first.rate;
  Restart(at, seconds == 0 ? 0 : std::int64_t(seconds * rate));
  return true;
}

// The samples a LAME tag says are the encoder's, at the start and at the end, marked on the
// frames that hold them for the decoder to drop.
void SoundReader::MarkEncoderPadding(std::int64_t firstSample, int samples) {
  const sound::SoundLayout& l = layout_;
  if (!l.gapless) return;
  std::uint32_t skip = 0, discard = 0;
  if (atStart_) skip = std::uint32_t(l.startPadding + kMpegDecoderDelay);
  atStart_ = false;
  if (l.frames > 0) {
    const std::int64_t all = l.frames * l.first.samplesPerFrame;
    const std::int64_t firstDropped = all - l.endPadding + kMpegDecoderDelay;
    const std::int64_t end = firstSample + samples;
    if (end >= firstDropped && firstSample < all)
      discard = std::uint32_t(std::min<std::int64_t>(end - firstDropped, samples));
  }
  if (skip == 0 && discard == 0) return;
  if (std::uint8_t* side = av_packet_new_side_data(pkt_, AV_PKT_DATA_SKIP_SAMPLES, 10)) {
    AV_WL32(side, skip);
    AV_WL32(side + 4, discard);
  }
}

bool SoundReader::NextParsedPacket() {
  for (;;) {
    if (inputUsed_ == inputSize_ && !flushed_) {
      const std::int64_t left = layout_.soundEnd - at_;
      input_ = left > 0 ? ReadAt(at_, std::size_t(std::min<std::int64_t>(left, kReadBytes))) : std::string();
      inputSize_ = input_.size();
      inputUsed_ = 0;
      input_.append(AV_INPUT_BUFFER_PADDING_SIZE, '\0');
      at_ += std::int64_t(inputSize_);
      flushed_ = inputSize_ == 0;  // empty inputs hand over the frames the parser holds
    }
    std::uint8_t* data = nullptr;
    int size = 0;
    const auto* in = reinterpret_cast<const std::uint8_t*>(input_.data()) + inputUsed_;
    const int used = av_parser_parse2(parser_, dec_, &data, &size, in, int(inputSize_ - inputUsed_), AV_NOPTS_VALUE,
                                      AV_NOPTS_VALUE, 0);
    if (used < 0) return false;
    inputUsed_ += std::size_t(used);
    if (size <= 0 && flushed_) return false;
    if (size <= 0) continue;
    if (av_new_packet(pkt_, size) < 0) return false;
    std::memcpy(pkt_->data, data, std::size_t(size));
    if (layout_.kind == sound::SoundLayout::kMpeg) {
      const auto h = size >= 4 ? sound::ReadMpegHeader(data) : std::nullopt;
      const int samples = h ? h->samplesPerFrame : layout_.first.samplesPerFrame;
      MarkEncoderPadding(packetSample_, samples);
      packetSample_ += samples;
    }
    return true;
  }
}

bool SoundReader::NextPacket() {
  if (parser_) return NextParsedPacket();
  // Whole sample frames, about 4 KB at a time.
  const int align = layout_.blockAlign;
  const std::int64_t left = layout_.soundEnd - at_;
  const std::int64_t want = std::min<std::int64_t>(left, std::int64_t(kReadBytes / std::size_t(align) + 1) * align);
  if (want < align) return false;
  const std::string bytes = ReadAt(at_, std::size_t(want - want % align));
  if (bytes.size() < std::size_t(align)) return false;
  const std::size_t whole = bytes.size() - bytes.size() % std::size_t(align);
  if (av_new_packet(pkt_, int(whole)) < 0) return false;
  std::memcpy(pkt_->data, bytes.data(), whole);
  at_ += std::int64_t(whole);
  return true;
}

Decoded SoundReader::Next() {
  Decoded out;
  out.kind = Decoded::kEnd;
  if (!dec_) return out;
  for (;;) {
    if (avcodec_receive_frame(dec_, frame_) == 0) {
      out.kind = Decoded::kSound;
      out.seconds = double(sample_) / frame_->sample_rate;
      sample_ += frame_->nb_samples;
      if (!ToOutputSound(swr_, frame_, out.sound)) out.kind = Decoded::kEnd;
      av_frame_unref(frame_);
      return out;
    }
    if (draining_) return out;
    if (!NextPacket()) {
      draining_ = true;
      avcodec_send_packet(dec_, nullptr);
      continue;
    }
    avcodec_send_packet(dec_, pkt_);
    av_packet_unref(pkt_);
  }
}

}  // namespace

std::unique_ptr<codecs::Reader> codecs::MakeSoundReader() { return std::make_unique<SoundReader>(); }

}  // namespace media

extern "C" const media::codecs::Entry* TarvoMediaSound() {
  static const media::codecs::Entry entry{media::codecs::MakeSoundReader, nullptr};
  return &entry;
}
