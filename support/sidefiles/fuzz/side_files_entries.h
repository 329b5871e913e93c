// The readers of a recording's side files as fuzz entries, shared by the fuzz targets and
// the corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sidefiles::fuzz {

// The bytes as ".EPG" text: every field read stays within its size, and the record read
// is written and read back unchanged.
void EpgText(const std::uint8_t* data, std::size_t size);

// The bytes as the ".MTV" and the ".EPG" file of a recording in the machine root
// (TARVO_MACHINE_ROOT), read through the library's exports.
void SideFiles(const std::uint8_t* data, std::size_t size);

}  // namespace sidefiles::fuzz
