// The checks of a fuzz entry: a failed one names itself and aborts, which both libFuzzer and
// the corpus replay of the tests report as a fault.
#pragma once

#include <cstdio>
#include <cstdlib>

#define TARVO_FUZZ_CHECK(condition)                                                           \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)
