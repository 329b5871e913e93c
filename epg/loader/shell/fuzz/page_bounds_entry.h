// The loader's page bounds as one fuzz entry, shared by the fuzz target and the corpus
// replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace loader::fuzz {

// Bounds the bytes as a page and aborts when what would reach the renderer is not within
// the bounds: nested too deep, a span out of its range, a table display in a style, or a
// page that does not stand as it is when bounded again.
void PageBounds(const std::uint8_t* data, std::size_t size);

}  // namespace loader::fuzz
