// Reading by an exact host path: the bytes up to the capacity; nothing for a folder or a name
// spelt otherwise.
#include "platform/fs/host_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/machine_root_fixture.h"

namespace {

class HostFileTest : public plat::testing::MachineRootTest {};

TEST_F(HostFileTest, ExactNamesUpToTheCapacity) {
  const std::string file = path("Data.bin");
  std::ofstream(file, std::ios::binary) << "0123456789";
  char buffer[16];
  EXPECT_EQ(plat::fs::ReadHostFile(file, buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(plat::fs::ReadHostFile(file, buffer, 4), 4u);
  EXPECT_FALSE(plat::fs::ReadHostFile(path("DATA.BIN"), buffer, sizeof buffer)) << "no matching without case";
  std::filesystem::create_directories(path("folder"));
  EXPECT_FALSE(plat::fs::ReadHostFile(path("folder"), buffer, sizeof buffer));
  std::ofstream(path("empty"), std::ios::binary);
  EXPECT_EQ(plat::fs::ReadHostFile(path("empty"), buffer, sizeof buffer), 0u);
}

}  // namespace
