// A fresh machine root per test: every test that touches the registry, drives, locks or
// windows derives from MachineRootTest, so tests are hermetic and can run in parallel.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat::testing {

class MachineRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Host path of the test's machine root.
  const std::string& root() const { return root_; }
  // A path below the machine root.
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }
  // The build tree (bin/, lib/), from TARVO_BUILD_DIR that ctest sets.
  static std::string BuildDir();

  // Another local user, "nobody", for tests of what one user can do to another: only when
  // this process is root and the user exists (else nullopt, and the test skips). The machine
  // root is opened for that user to walk.
  struct OtherUser {
    uid_t uid;
    gid_t gid;
  };
  std::optional<OtherUser> OtherUserOrNone() const;
  // In a forked child: becomes `user` for good (groups, group and user ids); false when it
  // could not.
  static bool BecomeUser(const OtherUser& user);

 private:
  std::string root_;
  std::string savedRoot_;
  bool hadRoot_ = false;
};

// Writes a file (creating its folders) and reads one whole; for fixtures.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Starts `argv` (argv[0] its path) with `env` over this process's environment (an empty
// value removes a variable), its output and errors into the files named; answers its pid
// (-1 when it did not start). WaitForExit answers its exit code, or 128 + the signal that
// ended it.
pid_t StartWithEnv(std::vector<std::string> argv, const std::map<std::string, std::string>& env, const std::string& out,
                   const std::string& err);
int WaitForExit(pid_t pid);

}  // namespace plat::testing
