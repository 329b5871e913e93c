// libtool end to end: a second process over a catalogue file named as a user types it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/machine_root_fixture.h"

namespace {

struct Result {
  int exitCode = -1;
  std::string out;  // standard output and error together
};

class LibtoolTest : public plat::testing::MachineRootTest {
 protected:
  // Runs libtool with `args` in the folder `cwd` (environment inherited: the machine root).
  Result Run(const std::string& cwd, std::vector<std::string> args) {
    const std::string program = BuildDir() + "/bin/libtool";
    args.insert(args.begin(), program);
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(pipeFds[1], 1);
      ::dup2(pipeFds[1], 2);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
};

// A relative name is the file beside the user's shell, not one beside the program; a name
// that holds no catalogue says so instead of listing an empty one.
TEST_F(LibtoolTest, ARelativeCatalogueIsTheOneInTheShellsFolder) {
  std::filesystem::create_directories(path("work/lib"));
  const Result added = Run(path("work"), {"addfolder", "lib/video.dat", "2", "C:\\Users\\Public\\Videos", "旅のビデオ"});
  ASSERT_EQ(added.exitCode, 0) << added.out;
  ASSERT_TRUE(std::filesystem::exists(path("work/lib/video.dat")));

  const Result listed = Run(path("work"), {"list", "lib/video.dat", "2"});
  EXPECT_EQ(listed.exitCode, 0) << listed.out;
  EXPECT_NE(listed.out.find("旅のビデオ"), std::string::npos) << listed.out;

  const Result missing = Run(path("work"), {"list", "lib/none.dat", "2"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("no catalogue at " + path("work/lib/none.dat")), std::string::npos) << missing.out;
  EXPECT_FALSE(std::filesystem::exists(path("work/lib/none.dat")));
}

}  // namespace
