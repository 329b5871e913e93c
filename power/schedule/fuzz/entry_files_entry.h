// The schedule's reader of its entry files as a fuzz entry, shared by the fuzz target and
// the corpus replay of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wakeup::fuzz {

// The bytes cut into entry files (4096 bytes each, the last one possibly short) in a fresh
// entry folder of the machine root (TARVO_MACHINE_ROOT), loaded as the schedule loads
// them at a fixed time; a repeating entry must come back moved on to that time or later.
void EntryFiles(const std::uint8_t* data, std::size_t size);

}  // namespace wakeup::fuzz
