// The fuzz corpora of the side-file readers, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"
#include "support/sidefiles/fuzz/side_files_entries.h"

namespace {

class SideFilesFuzzCorpus : public plat::testing::MachineRootTest {};

TEST_F(SideFilesFuzzCorpus, EveryInputIsRead) {
  const std::string corpus = SIDEFILES_FUZZ_CORPUS;
  EXPECT_GT(plat::testing::ReplayCorpus(corpus + "/epg_text", sidefiles::fuzz::EpgText), 0);
  EXPECT_GT(plat::testing::ReplayCorpus(corpus + "/side_files", sidefiles::fuzz::SideFiles), 0);
}

}  // namespace
