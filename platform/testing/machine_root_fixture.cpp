/*
 * Gives each test a fresh temporary machine root, named to the code under test through the
 * environment, and puts the earlier setting back afterwards. Beside it stand helpers for
 * whole-file reads and writes, for child processes with a changed environment, and for acting as a
 * second user. A pid from StartWithEnv goes to WaitForExit, which also takes the -1 of a failed
 * start.
 */
#include "platform/testing/machine_root_fixture.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/time.h"

extern char** environ;

namespace plat::testing {

void MachineRootTest::SetUp() {
  const char* old = std::getenv("TARVO_MACHINE_ROOT");
  // Kept apart from the value, so that a variable set to empty is not mistaken for an unset one.
  hadRoot_ = old != nullptr;
  if (old) savedRoot_ = old;
  std::string templ = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
  char* made = ::mkdtemp(templ.data());
  ASSERT_NE(made, nullptr);
  root_ = made;
  ::setenv("TARVO_MACHINE_ROOT", root_.c_str(), 1);
  ::unsetenv("TARVO_AS_USER");
}

void MachineRootTest::TearDown() {
  plat::SetTestClock(std::nullopt);
  if (hadRoot_) ::setenv("TARVO_MACHINE_ROOT", savedRoot_.c_str(), 1);
  else ::unsetenv("TARVO_MACHINE_ROOT");
  ::unsetenv("TARVO_AS_USER");
  if (!std::getenv("TARVO_KEEP_TEST_ROOT")) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
}

std::string MachineRootTest::BuildDir() {
  const char* env = std::getenv("TARVO_BUILD_DIR");
  return env ? env : "build";
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

pid_t StartWithEnv(std::vector<std::string> argv, const std::map<std::string, std::string>& env, const std::string& out,
                   const std::string& err) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    // Inherited variables that env names are dropped here, so its values replace them; an empty
    // value leaves the variable unset in the child.
    if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [k, v] : env)
    if (!v.empty()) vars.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  // The pointers lead into the strings of vars and argv, so neither may grow or change from here
  // until the spawn.
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn does not search PATH: argv[0] must be a path, and argv must not be empty.
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

int WaitForExit(pid_t pid) {
  int status = 0;
  // waitpid would take -1 as any child and 0 as the process group, so such pids are turned away
  // first.
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // Death by a signal reads as in a shell: SIGKILL, 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// mkdtemp makes the root with mode 0700; 0755 lets the other user enter it.
std::optional<MachineRootTest::OtherUser> MachineRootTest::OtherUserOrNone() const {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return std::nullopt;
  ::chmod(root_.c_str(), 0755);
  return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

bool MachineRootTest::BecomeUser(const OtherUser& user) {
  // The user id goes last: once it is given up, the process may no longer change its groups.
  return ::setgroups(0, nullptr) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
         ::setresuid(user.uid, user.uid, user.uid) == 0;
}

}  // namespace plat::testing
