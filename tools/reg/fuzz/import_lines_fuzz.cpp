/*
 * Hands each libFuzzer input to ImportLines and returns 0 afterwards.
 */
#include "tools/reg/fuzz/import_lines_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reg::fuzz::ImportLines(data, size);
  return 0;
}
