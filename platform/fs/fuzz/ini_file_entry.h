// The private profile (INI) reader and writer as a fuzz entry, shared by the fuzz target and
// the corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::fs::fuzz {

// The first three lines of the bytes are a section, a key and a value, the rest an INI file
// on drive C of the machine root (TARVO_MACHINE_ROOT). The key is read, the value written,
// and then read back: it must come back as written (without its outer blanks), unless the
// write was refused and left the file as it was.
void IniFile(const std::uint8_t* data, std::size_t size);

}  // namespace plat::fs::fuzz
