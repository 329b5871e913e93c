// The EPG file format's 256-byte block scrambler. The seed and the addend are constants of
// the data format, shared by the decoder and by every writer of EPG files (tools/epggen);
// they live here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace epg {

inline constexpr std::uint16_t kScrambleSeed = 0x6A3D;
inline constexpr std::uint16_t kScrambleAddend = 0x1F4B;
inline constexpr std::size_t kScrambleBlock = 256;

// In place. The running key restarts from the seed at every 256-byte block and advances
// by the scrambled byte, so the two directions differ only in which byte feeds the key.
inline void DescrambleEpgData(std::uint8_t* p, std::size_t n, std::uint16_t seed = kScrambleSeed,
                              std::uint16_t addend = kScrambleAddend) {
  std::uint16_t key = seed;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kScrambleBlock == 0) key = seed;
    std::uint8_t c = p[i];
    p[i] = static_cast<std::uint8_t>(c ^ (key >> 8));
    key = static_cast<std::uint16_t>(key + c + addend);
  }
}

inline void ScrambleEpgData(std::uint8_t* p, std::size_t n, std::uint16_t seed = kScrambleSeed,
                            std::uint16_t addend = kScrambleAddend) {
  std::uint16_t key = seed;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kScrambleBlock == 0) key = seed;
    std::uint8_t c = static_cast<std::uint8_t>(p[i] ^ (key >> 8));
    p[i] = c;
    key = static_cast<std::uint16_t>(key + c + addend);
  }
}

}  // namespace epg
