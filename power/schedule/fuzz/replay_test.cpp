// The fuzz corpus of the entry-file reader, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"
#include "power/schedule/fuzz/entry_files_entry.h"

namespace {

class EntryFilesFuzzCorpus : public plat::testing::MachineRootTest {};

TEST_F(EntryFilesFuzzCorpus, EveryInputLoads) {
  EXPECT_GT(plat::testing::ReplayCorpus(ENTRY_FILES_CORPUS, wakeup::fuzz::EntryFiles), 0);
}

}  // namespace
