// main() of every test executable: a headless machine (no display, no sound card), the
// sanitizers' options, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/leak_suppressions.h"

// The leak check at exit reads the record the sanitizer keeps of each thread's dynamic TLS
// blocks, which it builds by watching __tls_get_addr; with modules loaded and unloaded (the DVD
// stack, the designs) that record was seen corrupt at random ("Tracer caught signal 11"), ending
// a passed test. Without it the blocks are still scanned: the dynamic linker's allocations are.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" const char* __lsan_default_suppressions() { return plat::testing::kOutsideLibraryLeaks; }

int main(int argc, char** argv) {
  ::setenv("TARVO_BUILD_DIR", TARVO_BUILD_DIR, 0);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("TARVO_MIXER", "memory", 0);  // never the machine's sound card
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
