// The fuzz corpora of the control's disc readers, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "outside/WinDVDX/fuzz/disc_entries.h"
#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class WinDvdxFuzzCorpus : public plat::testing::MachineRootTest {};

TEST_F(WinDvdxFuzzCorpus, EveryInputIsRead) {
  const std::string corpus = WINDVDX_FUZZ_CORPUS;
  EXPECT_GT(plat::testing::ReplayCorpus(corpus + "/info_file", windvdx::fuzz::InfoFile), 0);
  EXPECT_GT(plat::testing::ReplayCorpus(corpus + "/pack", windvdx::fuzz::Pack), 0);
}

}  // namespace
