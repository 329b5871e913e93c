// The fuzz entries of the reservations: replayed over the committed corpora by the ordinary
// tests and driven by libFuzzer in the fuzz build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace guide::fuzz {

// The bytes as condition records (80 bytes each, the rest ignored): read into conditions,
// written back and read again, which must give the same list.
int AutoConditions(const std::uint8_t* d, std::size_t n);

}  // namespace guide::fuzz
