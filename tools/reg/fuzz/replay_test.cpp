// The fuzz corpus of the import-line reader, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "platform/testing/corpus_replay.h"
#include "tools/reg/fuzz/import_lines_entry.h"

namespace {

TEST(ImportLinesFuzzCorpus, EveryLineReadsOrIsRefused) {
  EXPECT_GT(plat::testing::ReplayCorpus(IMPORT_LINES_CORPUS, reg::fuzz::ImportLines), 0);
}

}  // namespace
