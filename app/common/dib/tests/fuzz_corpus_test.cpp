// Replays the committed fuzz corpus of the loaders (under the sanitizers of the test build).
#include <gtest/gtest.h>

#include <string_view>

#include "app/common/dib/fuzz/dib_fuzz_input.h"
#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class DibFuzzCorpusTest : public plat::testing::MachineRootTest {};

TEST_F(DibFuzzCorpusTest, EveryInputLoadsOrIsRefused) {
  const int inputs = plat::testing::ReplayCorpus(DIB_FUZZ_CORPUS, [](const std::uint8_t* d, std::size_t n) {
    LoadFuzzInput(std::string_view(reinterpret_cast<const char*>(d), n));
  });
  EXPECT_GT(inputs, 0);
}

}  // namespace
