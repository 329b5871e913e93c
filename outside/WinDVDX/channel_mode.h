// The DVD audio output's channel mode on the decoded stereo sound (the control's property 13):
// 0 as it is, 1 the left channel on both, 2 the right channel on both, 3 both mixed to mono,
// 4 left and right swapped.
#pragma once

#include <cstdint>

namespace windvdx {

void ApplyChannelMode(std::int16_t* interleavedStereo, int frames, long mode);

}  // namespace windvdx
