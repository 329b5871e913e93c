// Feeds one input to both loaders of CDib: as a ".bmp" file through the "Res" file reader,
// and as a packed DIB given with its real size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/common/dib/fuzz/dib_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
