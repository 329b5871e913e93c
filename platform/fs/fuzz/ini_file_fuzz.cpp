/*
 * Hooks the INI check into libFuzzer; the machine root is set up once, before any input runs.
 */
#include "platform/fs/fuzz/ini_file_entry.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::UseFuzzMachineRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::fs::fuzz::IniFile(data, size);
  return 0;
}
