/*
 * Demuxes and decodes a file with FFmpeg, turning video frames into BGRA canvases and sound into
 * the players' output format. Open picks the best video and audio streams and gives each its own
 * decoder. Next then pulls: it hands out a frame a decoder has ready, and otherwise reads one more
 * packet and feeds it to the decoder it belongs to. Seek moves the demuxer and empties the
 * decoders, so that Next goes on from the new place.
 */
#include "platform/media/codecs.h"
#include "platform/media/ff_sound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

// The FFmpeg reader behind MediaReader.
class FfReader final : public codecs::Reader {
 public:
  FfReader();
  ~FfReader() override;
  bool Open(const std::string& hostPath) override;
  double duration() const override;
  bool hasVideo() const override;
  bool hasAudio() const override;
  int width() const override;
  int height() const override;
  std::int64_t fileSize() const override;
  bool Seek(double seconds) override;
  Decoded Next() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace

struct FfReader::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* vdec = nullptr;
  AVCodecContext* adec = nullptr;
  int vindex = -1, aindex = -1;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool draining = false;
  std::int64_t startPts = 0;  // the file's start time in AV_TIME_BASE units

  // Also runs when Open gives up halfway, with some pointers still null; these FFmpeg calls accept
  // that.
  ~Impl() {
    sws_freeContext(sws);
    swr_free(&swr);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&vdec);
    avcodec_free_context(&adec);
    avformat_close_input(&fmt);
  }

  // Returns null when there is no decoder or it will not open: avcodec_free_context also clears
  // ctx. The caller owns the result.
  static AVCodecContext* OpenDecoder(AVStream* st) {
    const AVCodec* c = avcodec_find_decoder(st->codecpar->codec_id);
    if (!c) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(c);
    avcodec_parameters_to_context(ctx, st->codecpar);
    ctx->thread_count = 1;
    if (avcodec_open2(ctx, c, nullptr) < 0) avcodec_free_context(&ctx);
    return ctx;
  }

  // Time from the file's start: a stamp of 180000 in 1/90000 units is 2 s, less a startPts of
  // 500000 (0.5 s), giving 1.5 s. A missing stamp, or one before the start, gives 0.
  double Seconds(const AVFrame* f, int index) const {
    const std::int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) return 0;
    const double s = ts * av_q2d(fmt->streams[index]->time_base) - double(startPts) / AV_TIME_BASE;
    return s < 0 ? 0 : s;
  }

  bool Convert(AVCodecContext* dec, int index, Decoded& out) {
    out.seconds = Seconds(frame, index);
    if (dec == vdec) {
      out.kind = Decoded::kPicture;
      out.picture.Resize(frame->width, frame->height);
      // The scaler is reused while size and format stay the same and rebuilt when a frame differs,
      // so a change in mid-stream is handled.
      sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                 frame->height, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
      if (!sws) return false;
      std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.picture.data())};
      const int stride[1] = {frame->width * 4};
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
      return true;
    }
    out.kind = Decoded::kSound;
    return ToOutputSound(swr, frame, out.sound);
  }
};

FfReader::FfReader() = default;
FfReader::~FfReader() = default;

bool FfReader::Open(const std::string& hostPath) {
  av_log_set_level(AV_LOG_FATAL);  // a seek lands mid-frame: the decoders' complaints are expected
  // Everything is built in a local Impl and moved into d_ at the end, so a failed Open leaves the
  // file opened before it in place.
  auto d = std::make_unique<Impl>();
  if (avformat_open_input(&d->fmt, hostPath.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(d->fmt, nullptr) < 0) return false;
  d->vindex = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  d->aindex = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (d->vindex >= 0) d->vdec = Impl::OpenDecoder(d->fmt->streams[d->vindex]);
  if (d->aindex >= 0) d->adec = Impl::OpenDecoder(d->fmt->streams[d->aindex]);
  // A stream without a working decoder counts as absent. Its index of -1 matches no packet, so
  // Next drops those packets and never sends to a null decoder.
  if (!d->vdec) d->vindex = -1;
  if (!d->adec) d->aindex = -1;
  if (d->vindex < 0 && d->aindex < 0) return false;
  d->startPts = d->fmt->start_time == AV_NOPTS_VALUE ? 0 : d->fmt->start_time;
  d_ = std::move(d);
  return true;
}

double FfReader::duration() const {
  return d_ && d_->fmt->duration > 0 ? double(d_->fmt->duration) / AV_TIME_BASE : 0;
}
bool FfReader::hasVideo() const { return d_ && d_->vindex >= 0; }
bool FfReader::hasAudio() const { return d_ && d_->aindex >= 0; }
int FfReader::width() const { return d_ && d_->vdec ? d_->vdec->width : 0; }
int FfReader::height() const { return d_ && d_->vdec ? d_->vdec->height : 0; }
std::int64_t FfReader::fileSize() const { return d_ && d_->fmt->pb ? avio_size(d_->fmt->pb) : 0; }

bool FfReader::Seek(double seconds) {
  if (!d_) return false;
  const std::int64_t ts = d_->startPts + std::int64_t(seconds * AV_TIME_BASE);
  // The target is also the upper limit, so the seek does not land after it; -1 means ts is in
  // AV_TIME_BASE units, not a stream's.
  if (avformat_seek_file(d_->fmt, -1, INT64_MIN, ts, ts, 0) < 0) return false;
  // Flushing drops frames from the old position and lets a decoder that was drained at the end
  // take packets again.
  if (d_->vdec) avcodec_flush_buffers(d_->vdec);
  if (d_->adec) avcodec_flush_buffers(d_->adec);
  d_->draining = false;
  return true;
}

// Both decoders are emptied before another packet is read, so they have room for it. A frame that
// cannot be converted is reported as kEnd.
Decoded FfReader::Next() {
  Decoded out;
  out.kind = Decoded::kEnd;
  if (!d_) return out;
  for (;;) {
    // Decoded frames waiting in either decoder come first.
    for (AVCodecContext* dec : {d_->vdec, d_->adec}) {
      if (!dec) continue;
      if (avcodec_receive_frame(dec, d_->frame) == 0) {
        const int index = dec == d_->vdec ? d_->vindex : d_->aindex;
        const bool ok = d_->Convert(dec, index, out);
        av_frame_unref(d_->frame);
        if (!ok) out.kind = Decoded::kEnd;
        return out;
      }
    }
    // Tested only after both decoders had nothing to give, so the frames they held back come out
    // before kEnd.
    if (d_->draining) return out;
    if (av_read_frame(d_->fmt, d_->pkt) < 0) {
      d_->draining = true;
      // A null packet tells a decoder that no more input follows and makes it release its delayed
      // frames. A read error takes this path too.
      if (d_->vdec) avcodec_send_packet(d_->vdec, nullptr);
      if (d_->adec) avcodec_send_packet(d_->adec, nullptr);
      continue;
    }
    if (d_->pkt->stream_index == d_->vindex) avcodec_send_packet(d_->vdec, d_->pkt);
    else if (d_->pkt->stream_index == d_->aindex) avcodec_send_packet(d_->adec, d_->pkt);
    // Each packet read holds a reference that must be dropped, including packets of streams nobody
    // decodes.
    av_packet_unref(d_->pkt);
  }
}

std::unique_ptr<codecs::Reader> codecs::MakeFfReader() { return std::make_unique<FfReader>(); }

}  // namespace media

// The entry is static, so the pointer stays valid while the library is loaded; makeWriter is null
// because this library only reads.
extern "C" const media::codecs::Entry* TarvoMediaCodecs() {
  static const media::codecs::Entry entry{media::codecs::MakeFfReader, nullptr};
  return &entry;
}
