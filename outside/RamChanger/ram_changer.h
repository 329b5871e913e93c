// RamChanger: stand-in for the DVD-RAM changer's driver. The changer is present only when
// the file "<machine root>/devices/RamChanger" exists; it holds the changer's drive letter
// and its folder status ("E 0"), which the set request rewrites.
#pragma once

#include <cstdint>

namespace ramchanger {

// The changer's control codes (device type 7, functions 0x856, 0x861, 0x860, buffered,
// read and write access).
constexpr std::uint32_t kIoctlStatus = 0x7E158;           // out: 284-byte status, word 3 = drive number
constexpr std::uint32_t kIoctlGetFolderStatus = 0x7E184;  // out: 32-bit folder status
constexpr std::uint32_t kIoctlSetFolderStatus = 0x7E180;  // in: word 0 = new folder status
constexpr std::uint32_t kStatusSize = 284;

}  // namespace ramchanger
