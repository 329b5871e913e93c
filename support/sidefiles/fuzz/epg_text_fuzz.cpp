/*
 * Hands each fuzz input to the in-memory round trip of the programme text.
 */
#include "support/sidefiles/fuzz/side_files_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sidefiles::fuzz::EpgText(data, size);
  return 0;
}
