/*
 * Connects the shared frame check to libFuzzer, choosing the machine root once before the first
 * input.
 */
#include "epg/fileservice/fuzz/rpc_frames_entry.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::testing::UseFuzzMachineRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  epg::fuzz::RpcFrame(data, size);
  return 0;
}
