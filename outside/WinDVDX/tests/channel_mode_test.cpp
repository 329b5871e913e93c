// The audio output's channel modes on stereo sound with a different left and right.
#include <gtest/gtest.h>

#include <vector>

#include "outside/WinDVDX/channel_mode.h"

namespace {

TEST(ChannelMode, EachModeOnLeftAndRight) {
  struct Case {
    long mode;
    std::int16_t left, right;
  } cases[] = {{0, 1000, -400}, {1, 1000, 1000}, {2, -400, -400}, {3, 300, 300}, {4, -400, 1000}, {5, 1000, -400}};
  for (const Case& c : cases) {
    std::vector<std::int16_t> pcm = {1000, -400, 1000, -400};
    windvdx::ApplyChannelMode(pcm.data(), 2, c.mode);
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{c.left, c.right, c.left, c.right})) << c.mode;
  }
}

}  // namespace
