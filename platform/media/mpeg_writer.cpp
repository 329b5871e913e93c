// The writer's side of the codecs: FFmpeg's encoders and scaler, with a program stream
// multiplexer of our own, so that recording maps neither libavformat nor what it pulls in
// (network, subtitle and playlist libraries: about 9 MB resident).
#include "platform/media/codecs.h"

#include <algorithm>
#include <vector>

#include "platform/media/program_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

// The FFmpeg writer behind MpegWriter.
class FfWriter final : public codecs::Writer {
 public:
  FfWriter();
  ~FfWriter() override;
  bool Open(const std::string& path, const MpegSettings& s) override;
  bool WriteVideo(const gfx::Canvas& picture) override;
  bool WriteAudio(const std::int16_t* interleavedStereo, int frames) override;
  bool Close() override;
  bool isOpen() const override;
  std::int64_t videoFrames() const override;
  const MpegSettings& settings() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace

struct FfWriter::Impl {
  MpegSettings s;
  ProgramStreamWriter file;
  AVCodecContext* venc = nullptr;
  AVCodecContext* aenc = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* vframe = nullptr;
  AVFrame* aframe = nullptr;
  AVPacket* pkt = nullptr;
  std::int64_t vpts = 0;
  std::int64_t apts = 0;
  std::vector<std::int16_t> pending;  // sound not yet a whole encoder frame

  ~Impl() { Free(); }
  void Free() {
    sws_freeContext(sws);
    sws = nullptr;
    av_frame_free(&vframe);
    av_frame_free(&aframe);
    av_packet_free(&pkt);
    avcodec_free_context(&venc);
    avcodec_free_context(&aenc);
  }

  // The encoder's packets into the file, their time stamps in 90 kHz ticks.
  bool Drain(AVCodecContext* enc, std::uint8_t stream) {
    for (;;) {
      int r = avcodec_receive_packet(enc, pkt);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      const std::int64_t pts = av_rescale_q(pkt->pts, enc->time_base, {1, 90000});
      const std::int64_t dts = pkt->dts == AV_NOPTS_VALUE ? pts : av_rescale_q(pkt->dts, enc->time_base, {1, 90000});
      const bool written = file.Write(stream, pkt->data, std::size_t(pkt->size), pts, dts);
      av_packet_unref(pkt);
      if (!written) return false;
    }
  }
  bool Encode(AVCodecContext* enc, std::uint8_t stream, AVFrame* f) {
    return avcodec_send_frame(enc, f) >= 0 && Drain(enc, stream);
  }
};

FfWriter::FfWriter() = default;
FfWriter::~FfWriter() { Close(); }
bool FfWriter::isOpen() const { return d_ != nullptr; }
std::int64_t FfWriter::videoFrames() const { return d_ ? d_->vpts : 0; }
const MpegSettings& FfWriter::settings() const {
  static const MpegSettings none;
  return d_ ? d_->s : none;
}

bool FfWriter::Open(const std::string& path, const MpegSettings& s) {
  Close();
  av_log_set_level(AV_LOG_ERROR);  // the encoders' advice on buffer sizes is noise here
  auto d = std::make_unique<Impl>();
  d->s = s;
  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
  const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (!vc || !ac) return false;
  d->venc = avcodec_alloc_context3(vc);
  d->venc->width = s.width;
  d->venc->height = s.height;
  d->venc->time_base = {1, s.fps};
  d->venc->framerate = {s.fps, 1};
  d->venc->pix_fmt = AV_PIX_FMT_YUV420P;
  d->venc->gop_size = 12;
  d->venc->max_b_frames = 0;  // keeps the encoder cheap and the file's length exact
  // A constant rate: the encoder pads with stuffing up to the minimum.
  const std::int64_t bps = std::int64_t(s.videoKbps) * 1000;
  d->venc->bit_rate = bps;
  d->venc->rc_min_rate = bps;
  d->venc->rc_max_rate = bps;
  // A small buffer (an eighth of a second) keeps even a short file at the asked rate.
  d->venc->rc_buffer_size = int(std::min<std::int64_t>(1835008, bps / 8));
  d->venc->rc_initial_buffer_occupancy = d->venc->rc_buffer_size * 3 / 4;
  // The encoder pads each picture with stuffing up to the constant rate. With one slice it
  // packs a picture into a packet that grows with the picture's content but not with its
  // stuffing, which fails past about 6 Mbit/s at 352x240; with slices each picture gets a
  // packet sized for the largest picture there can be.
  d->venc->thread_count = 2;
  d->venc->thread_type = FF_THREAD_SLICE;
  if (avcodec_open2(d->venc, vc, nullptr) < 0) return false;

  d->aenc = avcodec_alloc_context3(ac);
  d->aenc->sample_rate = s.audioRate;
  d->aenc->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&d->aenc->ch_layout, 2);
  d->aenc->bit_rate = std::int64_t(s.audioKbps) * 1000;
  d->aenc->time_base = {1, s.audioRate};
  if (avcodec_open2(d->aenc, ac, nullptr) < 0) return false;

  if (!d->file.Open(path, bps + d->aenc->bit_rate)) return false;

  d->vframe = av_frame_alloc();
  d->vframe->format = AV_PIX_FMT_YUV420P;
  d->vframe->width = s.width;
  d->vframe->height = s.height;
  d->aframe = av_frame_alloc();
  d->aframe->format = AV_SAMPLE_FMT_S16;
  d->aframe->nb_samples = d->aenc->frame_size;
  d->aframe->sample_rate = s.audioRate;
  av_channel_layout_default(&d->aframe->ch_layout, 2);
  d->pkt = av_packet_alloc();
  if (av_frame_get_buffer(d->vframe, 0) < 0 || av_frame_get_buffer(d->aframe, 0) < 0) return false;
  d_ = std::move(d);
  return true;
}

bool FfWriter::WriteVideo(const gfx::Canvas& picture) {
  if (!d_ || picture.empty()) return false;
  d_->sws = sws_getCachedContext(d_->sws, picture.width(), picture.height(), AV_PIX_FMT_BGRA, d_->s.width, d_->s.height,
                                 AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
  if (!d_->sws || av_frame_make_writable(d_->vframe) < 0) return false;
  const std::uint8_t* src[1] = {reinterpret_cast<const std::uint8_t*>(picture.data())};
  const int stride[1] = {picture.width() * 4};
  sws_scale(d_->sws, src, stride, 0, picture.height(), d_->vframe->data, d_->vframe->linesize);
  d_->vframe->pts = d_->vpts++;
  return d_->Encode(d_->venc, ProgramStreamWriter::kVideo, d_->vframe);
}

bool FfWriter::WriteAudio(const std::int16_t* samples, int frames) {
  if (!d_) return false;
  d_->pending.insert(d_->pending.end(), samples, samples + std::size_t(frames) * 2);
  const std::size_t chunk = std::size_t(d_->aenc->frame_size) * 2;
  std::size_t used = 0;
  while (d_->pending.size() - used >= chunk) {
    if (av_frame_make_writable(d_->aframe) < 0) return false;
    std::copy_n(d_->pending.data() + used, chunk, reinterpret_cast<std::int16_t*>(d_->aframe->data[0]));
    d_->aframe->pts = d_->apts;
    d_->apts += d_->aenc->frame_size;
    used += chunk;
    if (!d_->Encode(d_->aenc, ProgramStreamWriter::kAudio, d_->aframe)) return false;
  }
  d_->pending.erase(d_->pending.begin(), d_->pending.begin() + long(used));
  return true;
}

bool FfWriter::Close() {
  if (!d_) return true;
  bool ok = d_->Encode(d_->venc, ProgramStreamWriter::kVideo, nullptr) &&
            d_->Encode(d_->aenc, ProgramStreamWriter::kAudio, nullptr);
  // The last gathered bytes reach the file only now; a failed write is a failed file.
  ok = d_->file.Close() && ok;
  d_.reset();
  return ok;
}

std::unique_ptr<codecs::Writer> codecs::MakeFfWriter() { return std::make_unique<FfWriter>(); }

}  // namespace media

extern "C" const media::codecs::Entry* TarvoMediaWriter() {
  static const media::codecs::Entry entry{nullptr, media::codecs::MakeFfWriter};
  return &entry;
}
