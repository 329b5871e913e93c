/*
 * Passes each libFuzzer input unchanged to the POP3 reply checks.
 */
#include "app/screens/library/home/mail/fuzz/mail_fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  home::fuzz::Pop3Reply(data, size);
  return 0;
}
