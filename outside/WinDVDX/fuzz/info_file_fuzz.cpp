/*
 * Feeds each libFuzzer input to InfoFile, after the start-up hook has set the machine root.
 */
#include "outside/WinDVDX/fuzz/disc_entries.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::UseFuzzMachineRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  windvdx::fuzz::InfoFile(data, size);
  return 0;
}
