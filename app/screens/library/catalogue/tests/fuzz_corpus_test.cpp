// Replays the fuzz corpus of the catalogue and links readers.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screens/library/catalogue/fuzz/fuzz_one.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

// Feeds each file of the corpus folder, read as raw bytes, to the fuzz entry function, so the
// stored inputs run as an ordinary test.
class FuzzCorpus : public plat::testing::MachineRootTest {};

TEST_F(FuzzCorpus, EveryInputReadsAndRoundTrips) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CATALOGUE_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();
    catalogue::fuzz::FuzzOne(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    ++inputs;
  }
  // An empty folder would otherwise pass without reading anything; at least three inputs are
  // required.
  EXPECT_GT(inputs, 2);
}

}  // namespace
