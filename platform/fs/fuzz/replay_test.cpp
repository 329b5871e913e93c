// The fuzz corpus of the INI reader and writer, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "platform/fs/fuzz/ini_file_entry.h"
#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class IniFuzzCorpus : public plat::testing::MachineRootTest {};

TEST_F(IniFuzzCorpus, EveryWrittenValueReadsBack) {
  EXPECT_GT(plat::testing::ReplayCorpus(INI_FUZZ_CORPUS, plat::fs::fuzz::IniFile), 0);
}

}  // namespace
