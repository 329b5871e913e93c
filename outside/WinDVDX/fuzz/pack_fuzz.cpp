/*
 * Hands each libFuzzer input to Pack, with no set-up beforehand.
 */
#include "outside/WinDVDX/fuzz/disc_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  windvdx::fuzz::Pack(data, size);
  return 0;
}
