// libFuzzer target for the catalogue and links readers.
#include "app/screens/library/catalogue/fuzz/fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  catalogue::fuzz::FuzzOne(data, size);
  return 0;
}
