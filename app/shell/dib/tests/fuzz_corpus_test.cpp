// Replays the committed fuzz corpus of the loaders (under the sanitizers of the test build).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/dib/fuzz/dib_fuzz_input.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class DibFuzzCorpusTest : public plat::testing::MachineRootTest {};

TEST_F(DibFuzzCorpusTest, EveryInputLoadsOrIsRefused) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DIB_FUZZ_CORPUS)) {
    LoadFuzzInput(plat::testing::ReadFile(entry.path().string()));
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
