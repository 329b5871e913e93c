// Decoded FFmpeg sound in the form the players take (16-bit stereo at kOutputRate), shared by
// the full reader and the sound reader so that both give the same samples.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace media {

// The frame's samples, resampled; `swr` is made for the first frame and kept (its state runs
// on across frames). False when the frame's format cannot be converted.
bool ToOutputSound(SwrContext*& swr, AVFrame* frame, std::vector<std::int16_t>& out);

}  // namespace media
