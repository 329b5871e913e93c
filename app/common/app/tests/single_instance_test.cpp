// One instance per machine, also when several start at the same moment.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/common/app/single_instance.h"
#include "platform/process/process.h"
#include "platform/sync/handles.h"
#include "platform/sync/lock_file.h"
#include "platform/sync/mutex.h"
#include "platform/testing/machine_root_fixture.h"

namespace shell {
namespace {

class SingleInstanceTest : public plat::testing::MachineRootTest {};

TEST_F(SingleInstanceTest, ProbesStartedTogetherLeaveExactlyOneOwner) {
  const std::string dir = path("probes");
  std::filesystem::create_directories(dir);
  std::vector<HANDLE> probes;
  for (int i = 0; i < 6; ++i) {
    HANDLE h = plat::StartProcess({BuildDir() + "/tests/instance_probe", dir});
    ASSERT_NE(h, nullptr);
    probes.push_back(h);
  }
  std::ofstream(dir + "/go") << "go";
  // Every probe but the owner ends on its own with "another instance runs"; the owner says so
  // in a file and stays. Waited for until each probe has done one or the other.
  auto owned = [&dir] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename().string().rfind("owned.", 0) == 0;
    return n;
  };
  std::vector<bool> ended(probes.size());
  int others = 0;
  while (others + owned() < int(probes.size())) {
    for (std::size_t i = 0; i < probes.size(); ++i) {
      DWORD code = 0;
      if (ended[i] || plat::WaitForSingleObject(probes[i], 10) != WAIT_OBJECT_0) continue;
      ended[i] = true;
      EXPECT_TRUE(plat::GetExitCodeProcess(probes[i], &code));
      EXPECT_EQ(code, 3u);
      ++others;
    }
  }
  EXPECT_EQ(others, 5);
  EXPECT_TRUE(InstanceMutex::AnotherInstanceRuns());
  std::ofstream(dir + "/release") << "release";
  int owners = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    owners += e.path().filename().string().rfind("owned.", 0) == 0;
  EXPECT_EQ(owners, 1);
  for (HANDLE h : probes) {
    EXPECT_EQ(plat::WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    plat::CloseHandle(h);
  }
  EXPECT_FALSE(InstanceMutex::AnotherInstanceRuns());
}

TEST_F(SingleInstanceTest, ReleasedAtTheEnd) {
  EXPECT_FALSE(InstanceMutex::AnotherInstanceRuns());
  {
    InstanceMutex m;
    EXPECT_EQ(m.Claim(), InstanceClaim::Owned);
    EXPECT_TRUE(InstanceMutex::AnotherInstanceRuns());
  }
  EXPECT_FALSE(InstanceMutex::AnotherInstanceRuns());
  InstanceMutex again;
  EXPECT_EQ(again.Claim(), InstanceClaim::Owned);
}

// Another user's instance cannot be opened: that start is no hand-over, it fails to claim.
TEST_F(SingleInstanceTest, AnotherUsersInstanceIsNoHandOverAndCannotBeClaimed) {
  const auto other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "needs root and the user nobody";
  InstanceMutex mine;
  ASSERT_EQ(mine.Claim(), InstanceClaim::Owned);
  // A process of its own: a forked copy would share this process's open mutex.
  const std::string probe = BuildDir() + "/tests/instance_probe";
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!BecomeUser(*other)) ::_exit(99);
    ::execl(probe.c_str(), probe.c_str(), "--other-user", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: taken for a hand-over, 2: not refused as another user's";
}

// Something that is no lock at the lock's name (planted by one user before another's start):
// root's start replaces it and runs; a user who cannot remove it is told what is wrong and
// where, never that another user's instance runs.
TEST_F(SingleInstanceTest, APlantedLockIsReplacedOrNamedNeverAnotherUsersInstance) {
  const auto other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "needs root and the user nobody";
  plat::MutexExists("Global\\Probe");  // makes the layout
  const std::string file = plat::locks::PathOfName(kInstanceMutexName).value();
  // By the other user: a pipe.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(BecomeUser(*other) && ::mkfifo(file.c_str(), 0600) == 0 ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  {
    InstanceMutex mine;
    EXPECT_EQ(mine.Claim(), InstanceClaim::Owned);
  }
  // By root, a private file in its place: the other user cannot remove it.
  ASSERT_EQ(::unlink(file.c_str()), 0);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  pid = ::fork();
  if (pid == 0) {
    if (!BecomeUser(*other)) ::_exit(99);
    InstanceMutex theirs;
    const InstanceClaim claim = theirs.Claim();
    if (claim == InstanceClaim::OtherUser) ::_exit(1);
    ::_exit(claim == InstanceClaim::Unusable && theirs.Problem().find(file) != std::string::npos ? 0 : 2);
  }
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: taken for another user's instance, 2: not said what is wrong";
}

}  // namespace
}  // namespace shell
