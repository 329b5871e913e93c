// The scheduler's condition records read back: any bytes, taken as a run of records.
#include "app/screens/guide/reserve/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  return guide::fuzz::AutoConditions(data, size);
}
