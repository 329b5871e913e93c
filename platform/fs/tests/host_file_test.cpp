// Reading by an exact host path: the bytes up to the capacity; nothing for a folder or a name
// spelt otherwise.
#include "platform/fs/host_file.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(HostFileTest, ListsTheFilesOfAFolder) {
  const std::string folder = path("list");
  std::filesystem::create_directories(folder + "/sub");
  std::ofstream(folder + "/A.ept");
  std::ofstream(folder + "/b.EP1");
  std::filesystem::create_symlink(folder + "/A.ept", folder + "/link.ept");
  std::filesystem::create_symlink(folder + "/sub", folder + "/linkdir");
  auto names = plat::fs::ListHostFiles(folder);
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"A.ept", "b.EP1", "link.ept"}));
  EXPECT_FALSE(plat::fs::ListHostFiles(path("missing")));
}

}  // namespace
