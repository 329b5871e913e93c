/*
 * Rewrites interleaved 16-bit stereo in place, one left and right pair per frame.
 */
#include "outside/WinDVDX/channel_mode.h"

#include <utility>

namespace windvdx {

void ApplyChannelMode(std::int16_t* pcm, int frames, long mode) {
  if (!pcm || mode < 1 || mode > 4) return;
  for (int f = 0; f < frames; ++f) {
    std::int16_t& l = pcm[2 * f];
    std::int16_t& r = pcm[2 * f + 1];
    switch (mode) {
      case 1: r = l; break;
      case 2: l = r; break;
      // The sum is taken in int, so two loud samples cannot overflow.
      case 3: l = r = std::int16_t((int(l) + int(r)) / 2); break;
      default: std::swap(l, r); break;
    }
  }
}

}  // namespace windvdx
