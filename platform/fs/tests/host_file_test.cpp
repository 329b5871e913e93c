// Reading by an exact host name in a folder held open: the bytes up to the capacity; nothing
// for a folder, a name spelt otherwise or a path; the listing of its files.
#include "platform/fs/host_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/testing/machine_root_fixture.h"

namespace {

class HostFileTest : public plat::testing::MachineRootTest {};

TEST_F(HostFileTest, ExactNamesUpToTheCapacity) {
  std::filesystem::create_directories(path("d/folder"));
  std::ofstream(path("d/Data.bin"), std::ios::binary) << "0123456789";
  std::ofstream(path("d/empty"), std::ios::binary);
  std::ofstream(path("outside"), std::ios::binary) << "x";
  const plat::fs::HostFolder folder(path("d"));
  ASSERT_TRUE(folder.IsOpen());
  char buffer[16];
  EXPECT_EQ(folder.ReadFile("Data.bin", buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(folder.ReadFile("Data.bin", buffer, 4), 4u);
  EXPECT_FALSE(folder.ReadFile("DATA.BIN", buffer, sizeof buffer)) << "no matching without case";
  EXPECT_FALSE(folder.ReadFile("folder", buffer, sizeof buffer));
  EXPECT_FALSE(folder.ReadFile("../outside", buffer, sizeof buffer)) << "names only, never paths";
  EXPECT_EQ(folder.ReadFile("empty", buffer, sizeof buffer), 0u);
  EXPECT_FALSE(plat::fs::HostFolder(path("d/Data.bin")).IsOpen()) << "a file is no folder";
}

TEST_F(HostFileTest, ListsTheFilesOfAFolder) {
  const std::string folder = path("list");
  std::filesystem::create_directories(folder + "/sub");
  std::ofstream(folder + "/A.ept");
  std::ofstream(folder + "/b.EP1");
  std::filesystem::create_symlink(folder + "/A.ept", folder + "/link.ept");
  std::filesystem::create_symlink(folder + "/sub", folder + "/linkdir");
  // More names than one read of the listing holds.
  for (int i = 0; i < 400; ++i) std::ofstream(folder + "/long-name-of-a-file-number-" + std::to_string(i) + ".ept");
  const plat::fs::HostFolder held(folder);
  for (int pass = 0; pass < 2; ++pass) {  // a second listing starts at the beginning again
    auto names = held.ListFiles();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 403u);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(std::vector<std::string>(names->begin(), names->begin() + 2), (std::vector<std::string>{"A.ept", "b.EP1"}));
    EXPECT_TRUE(std::binary_search(names->begin(), names->end(), "link.ept"));
    EXPECT_FALSE(std::binary_search(names->begin(), names->end(), "linkdir"));
  }
  EXPECT_FALSE(plat::fs::HostFolder(path("missing")).ListFiles());
}

}  // namespace
