/*
 * Checks that the listed known folders have their expected C: paths and exist on the host, and
 * that the running test finds its own program and library folders. The first part works under the
 * fixture's root, the second on the real build tree.
 */
#include "platform/fs/known_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/machine_root.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

using plat::testing::MachineRootTest;

class KnownFoldersTest : public MachineRootTest {};

TEST_F(KnownFoldersTest, FoldersLiveOnDriveCAndAreCreated) {
  std::string user = plat::CurrentUserName();
  struct Case {
    KnownFolder folder;
    std::string system;
  } cases[] = {
      {KnownFolder::CommonDocuments, "C:\\Users\\Public\\Documents"},
      {KnownFolder::CommonAppData, "C:\\ProgramData"},
      {KnownFolder::LocalAppData, "C:\\Users\\" + user + "\\AppData\\Local"},
      {KnownFolder::RoamingAppData, "C:\\Users\\" + user + "\\AppData\\Roaming"},
      {KnownFolder::Windows, "C:\\Windows"},
      {KnownFolder::ProgramFiles, "C:\\Program Files"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetKnownFolder(c.folder), c.system);
    EXPECT_TRUE(std::filesystem::is_directory(ToHostPath(c.system))) << c.system;
  }
  // Spelt out without ToHostPath, so this check does not rest on the mapping used in the loop.
  EXPECT_TRUE(std::filesystem::is_directory(path("drives/c/Users/Public/Documents")));
}

TEST_F(KnownFoldersTest, ProgramLocation) {
  // Links are resolved first because the folders are compared as text.
  std::string bin = std::filesystem::canonical(BuildDir() + "/tests").string();
  EXPECT_EQ(GetProgramFolder(), bin);
  EXPECT_EQ(GetProgramName(), "platform_fs_tests");
  EXPECT_EQ(GetProgramPath(), bin + "/platform_fs_tests");
  EXPECT_EQ(GetLibraryFolder(), std::filesystem::canonical(BuildDir() + "/lib").string());
}

}  // namespace
}  // namespace plat::fs
