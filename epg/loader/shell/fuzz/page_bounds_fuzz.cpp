/*
 * Feeds each libFuzzer input to the shared page bounds check.
 */
#include "epg/loader/shell/fuzz/page_bounds_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loader::fuzz::PageBounds(data, size);
  return 0;
}
