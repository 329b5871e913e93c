/*
 * Hands each libFuzzer input unchanged to guide::fuzz::ProgrammeFile and returns its result.
 */
#include "app/screens/guide/model/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  return guide::fuzz::ProgrammeFile(data, size);
}
