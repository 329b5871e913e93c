// Icon and cursor entries of a resource table as a fuzz entry, shared by the fuzz target and
// the corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::res::fuzz {

// Byte 0: bit 0 set when a mask follows; bytes 1-2: the colour DIB's length (little-endian);
// then the colour DIB, then the mask DIB (the rest). Both go into an icon and a cursor entry
// of the program's table, are found through the chain and decoded as their loaders do.
void IconTable(const std::uint8_t* data, std::size_t size);

}  // namespace plat::res::fuzz
