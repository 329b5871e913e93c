// main() of every test executable: a headless machine (no display, no sound card), the
// sanitizers' options, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/leak_suppressions.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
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
