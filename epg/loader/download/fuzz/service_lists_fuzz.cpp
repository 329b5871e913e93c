/*
 * Passes each libFuzzer input on to ServiceLists and returns 0.
 */
#include "epg/loader/download/fuzz/service_lists_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  epgdl::fuzz::ServiceLists(data, size);
  return 0;
}
