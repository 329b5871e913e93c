// The fuzz corpus of the icon and cursor entries, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "platform/resources/fuzz/icon_table_entry.h"
#include "platform/testing/corpus_replay.h"

namespace {

TEST(IconTableFuzzCorpus, EveryEntryDecodesOrIsRefused) {
  EXPECT_GT(plat::testing::ReplayCorpus(ICON_TABLE_CORPUS, plat::res::fuzz::IconTable), 0);
}

}  // namespace
