// Replays the reservations' fuzz corpora (with anything the fuzzers found) through the readers.
#include <gtest/gtest.h>

#include <string>

#include "app/screens/guide/reserve/fuzz/fuzz_entries.h"
#include "platform/testing/corpus_replay.h"

namespace {

TEST(ReserveFuzzCorpus, ReplaysEveryInput) {
  const int inputs = plat::testing::ReplayCorpus(std::string(RESERVE_FUZZ_CORPUS) + "/AutoConditions",
                                                 [](const std::uint8_t* d, std::size_t n) { guide::fuzz::AutoConditions(d, n); });
  EXPECT_GT(inputs, 0);
}

}  // namespace
