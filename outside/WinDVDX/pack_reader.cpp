#include "outside/WinDVDX/pack_reader.h"

#include <algorithm>

namespace windvdx {

namespace {
constexpr std::size_t kPackHeader = 14;  // MPEG-2 pack header before its stuffing
constexpr std::size_t kPacketStart = 6;  // start code, stream id, packet length
constexpr std::size_t kPesHeader = 9;    // ... and the two flag bytes and the header length
}  // namespace

std::vector<PesPayload> ReadPack(const std::uint8_t* p, std::size_t len) {
  std::vector<PesPayload> out;
  if (!p || len < kPackHeader || p[0] || p[1] || p[2] != 1 || p[3] != 0xBA) return out;
  std::size_t i = kPackHeader + (p[13] & 7);
  while (i + kPacketStart <= len) {
    if (p[i] || p[i + 1] || p[i + 2] != 1) break;
    const int id = p[i + 3];
    const std::size_t size = (std::size_t(p[i + 4]) << 8) | p[i + 5];
    const std::size_t end = std::min(len, i + kPacketStart + size);
    if ((id == 0xE0 || id == 0xBD) && i + kPesHeader <= end) {
      const std::size_t payload = i + kPesHeader + p[i + 8];
      if (payload < end) out.push_back({id, p + payload, end - payload});
    }
    i = end;
  }
  return out;
}

}  // namespace windvdx
