// Replays the fuzz targets' corpora (with anything the fuzzers found) through the parsers.
#include <gtest/gtest.h>

#include <string>

#include "app/screens/guide/model/fuzz/fuzz_entries.h"
#include "platform/testing/corpus_replay.h"

namespace {

// Adding a target takes an entry here and a corpus subdirectory of the same name, since the name
// is joined to the corpus path.
TEST(FuzzCorpus, ReplaysEveryInput) {
  using Entry = int (*)(const std::uint8_t*, std::size_t);
  const std::pair<const char*, Entry> targets[] = {{"Decoder", guide::fuzz::Decoder},
                                                   {"TimeTable", guide::fuzz::TimeTable},
                                                   {"Genres", guide::fuzz::Genres},
                                                   {"ProgrammeFile", guide::fuzz::ProgrammeFile},
                                                   {"DetailFile", guide::fuzz::DetailFile},
                                                   {"ChannelText", guide::fuzz::ChannelText},
                                                   {"ChannelTable", guide::fuzz::ChannelTable}};
  for (const auto& [name, entry] : targets) {
    // The lambda drops the entry's int result, so that value plays no part in whether the test
    // passes.
    const int inputs = plat::testing::ReplayCorpus(std::string(GUIDE_FUZZ_CORPUS) + "/" + name,
                                                   [entry](const std::uint8_t* d, std::size_t n) { entry(d, n); });
    // A corpus that yields no inputs fails here. Without this check, a wrong path or an empty
    // directory could pass with nothing replayed.
    EXPECT_GT(inputs, 0) << name;
  }
}

}  // namespace
