/*
 * Converts decoded frames to interleaved 16-bit stereo through a resampler that the caller keeps
 * between calls.
 */
#include "platform/media/ff_sound.h"

#include "platform/media/media_reader.h"

namespace media {

bool ToOutputSound(SwrContext*& swr, AVFrame* frame, std::vector<std::int16_t>& out) {
  if (!swr) {
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kOutputRate, &frame->ch_layout,
                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0)
      return false;
  }
  // An upper bound that counts samples still held in the resampler; the vector is then cut to the
  // n written, so n = 480 leaves 960 values.
  const int max = swr_get_out_samples(swr, frame->nb_samples);
  out.resize(std::size_t(max) * 2);
  std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
  const int n = swr_convert(swr, dst, max, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
  out.resize(std::size_t(n < 0 ? 0 : n) * 2);
  return true;
}

}  // namespace media
