// The reg tool's reader of import files as a fuzz entry, shared by the fuzz target and the
// corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reg::fuzz {

// Every line of the bytes read as an import line; a line that reads is written the way
// export writes it and must read back to the same key, name, type and bytes.
void ImportLines(const std::uint8_t* data, std::size_t size);

}  // namespace reg::fuzz
