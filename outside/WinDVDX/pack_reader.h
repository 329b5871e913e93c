// The packets of one 2048-byte pack of a DVD's program stream: the MPEG-2 video (0xE0) and
// private stream 1 (0xBD: AC-3 sound and sub-pictures) with their PES headers taken off.
// Every length in the pack comes from the disc, so nothing is read outside the pack: a
// packet cut by the pack's end gives the part inside it, a header cut short gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace windvdx {

struct PesPayload {
  int streamId = 0;  // 0xE0 or 0xBD
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

std::vector<PesPayload> ReadPack(const std::uint8_t* pack, std::size_t length);

}  // namespace windvdx
