/*
 * Connects the entry-file check to libFuzzer, setting the machine root before the first input
 * needs it.
 */
#include "platform/testing/fuzz_support.h"
#include "power/schedule/fuzz/entry_files_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::UseFuzzMachineRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wakeup::fuzz::EntryFiles(data, size);
  return 0;
}
