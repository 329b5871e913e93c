/*
 * Sets up the machine root before the first input, because the entry writes its side files there.
 */
#include "platform/testing/fuzz_support.h"
#include "support/sidefiles/fuzz/side_files_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::UseFuzzMachineRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sidefiles::fuzz::SideFiles(data, size);
  return 0;
}
