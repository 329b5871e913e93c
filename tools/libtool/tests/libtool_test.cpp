// libtool end to end: a second process over a catalogue file named as a user types it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/run_program.h"

namespace {

class LibtoolTest : public plat::testing::MachineRootTest {
 protected:
  // Runs libtool with `args` in the folder `cwd` (environment inherited: the machine root).
  plat::testing::ProgramRun Run(const std::string& cwd, std::vector<std::string> args) {
    args.insert(args.begin(), BuildDir() + "/bin/libtool");
    return plat::testing::RunProgram(std::move(args), {cwd, true});
  }
};

// A relative name is the file beside the user's shell, not one beside the program; a name
// that holds no catalogue says so instead of listing an empty one.
TEST_F(LibtoolTest, ARelativeCatalogueIsTheOneInTheShellsFolder) {
  std::filesystem::create_directories(path("work/lib"));
  const auto added = Run(path("work"), {"addfolder", "lib/video.dat", "2", "C:\\Users\\Public\\Videos", "旅のビデオ"});
  ASSERT_EQ(added.exitCode, 0) << added.out;
  ASSERT_TRUE(std::filesystem::exists(path("work/lib/video.dat")));

  const auto listed = Run(path("work"), {"list", "lib/video.dat", "2"});
  EXPECT_EQ(listed.exitCode, 0) << listed.out;
  EXPECT_NE(listed.out.find("旅のビデオ"), std::string::npos) << listed.out;

  const auto missing = Run(path("work"), {"list", "lib/none.dat", "2"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("no catalogue at " + path("work/lib/none.dat")), std::string::npos) << missing.out;
  EXPECT_FALSE(std::filesystem::exists(path("work/lib/none.dat")));
}

}  // namespace
