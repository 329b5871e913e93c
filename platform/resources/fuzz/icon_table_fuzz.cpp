/*
 * Hands each libFuzzer input to IconTable and returns 0.
 */
#include "platform/resources/fuzz/icon_table_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::res::fuzz::IconTable(data, size);
  return 0;
}
