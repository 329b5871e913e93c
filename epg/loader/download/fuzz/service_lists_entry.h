// The loader's readers of the data service's answers (list files and folder index pages)
// as one fuzz entry, shared by the fuzz target and the corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace epgdl::fuzz {

// Reads the bytes as a list file (with and without the "data/" prefix) and as an index
// page, and aborts when a name taken from them would leave the folder it is stored in.
void ServiceLists(const std::uint8_t* data, std::size_t size);

}  // namespace epgdl::fuzz
