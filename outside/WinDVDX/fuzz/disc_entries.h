// The control's readers of disc data as fuzz entries, shared by the fuzz targets and the
// corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace windvdx::fuzz {

// The bytes as an information file. What the check finds sound must be self-consistent, and
// the navigation library must then read it (as VIDEO_TS.IFO or VTS_01_0.IFO of a disc in the
// machine root) without a fault.
void InfoFile(const std::uint8_t* data, std::size_t size);

// The bytes as one pack: every payload lies inside it.
void Pack(const std::uint8_t* data, std::size_t size);

}  // namespace windvdx::fuzz
