#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/sync/mutex.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class MutexTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    ::unsetenv("TARVO_SESSION");
    MachineRootTest::TearDown();
  }

  // Runs `body` in a forked child and returns its exit code (the body's answer).
  static int RunInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// A child that creates and owns the mutex, says so through a pipe and waits to be killed.
pid_t StartHolder(const char* name) {
  int ready[2];
  EXPECT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    HANDLE h = plat::CreateMutex(TRUE, name);
    char answer = (h && plat::GetLastError() == 0) ? 'o' : 'x';
    [[maybe_unused]] ssize_t n = ::write(ready[1], &answer, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  EXPECT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'o');
  ::close(ready[0]);
  return pid;
}

void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST_F(MutexTest, MutexOfAKilledOwnerIsAbandonedToTheNextWaiter) {
  pid_t holder = StartHolder("Holder");
  EXPECT_TRUE(plat::MutexExists("Holder"));
  HANDLE h = plat::OpenMutex("Holder");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_TIMEOUT);

  Kill(holder);
  EXPECT_EQ(plat::WaitForSingleObject(h, INFINITE), WAIT_ABANDONED);
  EXPECT_TRUE(plat::ReleaseMutex(h));
  EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // released properly this time
  EXPECT_TRUE(plat::ReleaseMutex(h));
  EXPECT_TRUE(plat::CloseHandle(h));
  EXPECT_FALSE(plat::MutexExists("Holder"));
}

TEST_F(MutexTest, MutexOfAKilledOwnerWithNoOtherHandleIsGoneAndCreatableAfresh) {
  Kill(StartHolder("Alone"));
  EXPECT_FALSE(plat::MutexExists("Alone"));
  EXPECT_EQ(plat::OpenMutex("Alone"), nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  HANDLE h = plat::CreateMutex(TRUE, "Alone");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // owned, counted, not abandoned
  EXPECT_TRUE(plat::ReleaseMutex(h));
  EXPECT_TRUE(plat::ReleaseMutex(h));
  EXPECT_FALSE(plat::ReleaseMutex(h));
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_NOT_OWNER));
  plat::CloseHandle(h);
}

struct RaceResult {
  int created = 0;         // racers told the mutex was new
  int owners = 0;          // racers that own it
  int createdAndOwns = 0;  // both
};

// Racers released at one moment all create-and-own one name, answer, and keep their
// handles until every racer has answered.
RaceResult Race(const char* name, int racers) {
  int go[2], results[2], leave[2];
  EXPECT_EQ(::pipe(go), 0);
  EXPECT_EQ(::pipe(results), 0);
  EXPECT_EQ(::pipe(leave), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < racers; ++i) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      ::close(leave[1]);
      char byte;
      [[maybe_unused]] ssize_t n = ::read(go[0], &byte, 1);
      HANDLE h = plat::CreateMutex(TRUE, name);
      char answer[2] = {plat::GetLastError() == DWORD(ERROR_ALREADY_EXISTS) ? 'e' : 'n',
                        h && plat::WaitForSingleObject(h, 0) == WAIT_OBJECT_0 ? '1' : '0'};
      n = ::write(results[1], answer, 2);
      n = ::read(leave[0], &byte, 1);
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  ::close(results[1]);
  ::close(leave[0]);
  RaceResult result;
  for (int i = 0; i < racers; ++i) {
    char answer[2] = {};
    EXPECT_EQ(::read(results[0], answer, 2), 2);
    result.created += answer[0] == 'n';
    result.owners += answer[1] == '1';
    result.createdAndOwns += answer[0] == 'n' && answer[1] == '1';
  }
  EXPECT_TRUE(plat::MutexExists(name));
  ::close(leave[1]);
  for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
  ::close(results[0]);
  EXPECT_FALSE(plat::MutexExists(name));
  return result;
}

TEST_F(MutexTest, CreateAndOwnHasExactlyOneWinnerAmongRacingProcesses) {
  for (int round = 0; round < 8; ++round) {
    RaceResult result = Race(("Global\\Race" + std::to_string(round)).c_str(), 12);
    EXPECT_EQ(result.created, 1) << round;
    EXPECT_EQ(result.owners, 1) << round;
    EXPECT_EQ(result.createdAndOwns, 1) << round;
  }
}

TEST_F(MutexTest, PlainNamesArePerSessionAndGlobalNamesAreShared) {
  ::setenv("TARVO_SESSION", "1", 1);
  HANDLE local = plat::CreateMutex(FALSE, "X");
  HANDLE global = plat::CreateMutex(FALSE, "Global\\X");
  ASSERT_NE(local, nullptr);
  ASSERT_NE(global, nullptr);

  int failures = RunInChild([] {
    ::setenv("TARVO_SESSION", "2", 1);
    int fails = 0;
    if (plat::MutexExists("X")) fails |= 1;
    if (plat::OpenMutex("X") || plat::GetLastError() != DWORD(ERROR_FILE_NOT_FOUND)) fails |= 2;
    if (!plat::MutexExists("Global\\X")) fails |= 4;
    HANDLE own = plat::CreateMutex(FALSE, "X");
    if (!own || plat::GetLastError() != DWORD(ERROR_SUCCESS)) fails |= 8;
    if (!plat::CreateMutex(FALSE, "Local\\X") || plat::GetLastError() != DWORD(ERROR_ALREADY_EXISTS)) fails |= 16;
    if (!plat::CreateMutex(FALSE, "Global\\X") || plat::GetLastError() != DWORD(ERROR_ALREADY_EXISTS)) fails |= 32;
    return fails;
  });
  EXPECT_EQ(failures, 0);
  plat::CloseHandle(local);
  plat::CloseHandle(global);
}

TEST_F(MutexTest, NamesNeverLeaveTheLocksFolder) {
  const std::string longA(600, 'a');
  const std::string longB = longA + "b";
  const std::vector<std::string> names = {"../../escape",     "a/b", "..", "Global\\..\\..\\x", "/etc/passwd", "x\ny",
                                          "Local\\..\\..\\y", longA, longB};
  std::vector<HANDLE> handles;
  for (const std::string& name : names) {
    HANDLE h = plat::CreateMutex(FALSE, name.c_str());
    ASSERT_NE(h, nullptr) << name;
    EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS)) << name;  // each name is its own object
    handles.push_back(h);
  }
  EXPECT_EQ(plat::CreateMutex(FALSE, "Global\\"), nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INVALID_NAME));

  const std::filesystem::path locks = path("run/locks");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(entry.path().parent_path(), locks) << entry.path();
    EXPECT_LT(entry.path().filename().string().size(), 256u);
    ++files;
  }
  EXPECT_EQ(files, int(names.size()));
  for (const std::string& name : names) EXPECT_TRUE(plat::MutexExists(name.c_str())) << name;
  for (HANDLE h : handles) plat::CloseHandle(h);
}

// The locks folder is every user's: what someone put at a lock file's name before its first
// use is no lock. It is removed and the name made afresh when this user may remove it; what
// it leads to is never written. What cannot be removed makes the name unusable, said as such.
TEST_F(MutexTest, WhatStandsInALockFilesPlaceIsReplacedNeverFollowed) {
  const std::string other = path("other.txt");
  plat::testing::WriteFile(other, "untouched");
  plat::MutexExists("Global\\Probe");  // makes the layout
  const std::string locks = path("run/locks/");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> put;
    bool replaced;
  } cases[] = {
      {"Link", [&](const std::string& at) { std::filesystem::create_symlink(other, at); }, true},
      {"Dangling", [&](const std::string& at) { std::filesystem::create_symlink(path("made-through.txt"), at); }, true},
      {"SecondName", [&](const std::string& at) { std::filesystem::create_hard_link(other, at); }, true},
      {"Pipe", [&](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }, true},
      {"Folder", [&](const std::string& at) { std::filesystem::create_directory(at); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("Global\\") + c.name;
    const std::string file = locks + "global." + c.name + ".lock";
    c.put(file);
    EXPECT_FALSE(plat::MutexExists(name.c_str()));
    HANDLE h = plat::CreateMutex(TRUE, name.c_str());
    if (c.replaced) {
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS));
      struct stat st;
      ASSERT_EQ(::lstat(file.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1);
      EXPECT_TRUE(plat::MutexExists(name.c_str()));
      plat::CloseHandle(h);
    } else {
      EXPECT_EQ(h, nullptr);
      EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INVALID_DATA));
      EXPECT_EQ(plat::OpenMutex(name.c_str()), nullptr);
    }
  }
  EXPECT_EQ(plat::testing::ReadFile(other), "untouched");
  EXPECT_FALSE(std::filesystem::exists(path("made-through.txt")));
}

// One user plants a link, a pipe or a private file at a name before another user's first use:
// root replaces it; a user who may not remove it learns that the name is unusable, never that
// another user holds it.
TEST_F(MutexTest, APlantedLockIsNeverTakenForAnotherUsersLiveObject) {
  std::optional<OtherUser> other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "acting as another user needs root and a user \"nobody\"";
  plat::MutexExists("Global\\Probe");  // makes the layout
  const std::string locks = path("run/locks/");
  const std::function<int(const std::string&)> plants[] = {
      [&](const std::string& at) { return ::symlink(path("elsewhere").c_str(), at.c_str()); },
      [](const std::string& at) { return ::mkfifo(at.c_str(), 0600); },
      [](const std::string& at) {
        const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        return fd >= 0 ? ::close(fd) : -1;
      },
  };
  const std::string kinds[] = {"Link", "Pipe", "Private"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kinds[i]);
    // Planted by the other user: root's start replaces it.
    const std::string theirs = "Global\\Theirs" + kinds[i];
    const std::function<int(const std::string&)> plant = plants[i];
    const std::string at = locks + "global.Theirs" + kinds[i] + ".lock";
    ASSERT_EQ(RunInChild([&] { return BecomeUser(*other) && plant(at) == 0 ? 0 : 1; }), 0);
    HANDLE h = plat::CreateMutex(TRUE, theirs.c_str());
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS));
    if (h) plat::CloseHandle(h);
    // Planted by root: the other user cannot remove it, and is told what is wrong.
    const std::string mine = "Global\\Mine" + kinds[i];
    ASSERT_EQ(plant(locks + "global.Mine" + kinds[i] + ".lock"), 0);
    EXPECT_EQ(RunInChild([&] {
                if (!BecomeUser(*other)) return 99;
                HANDLE got = plat::CreateMutex(TRUE, mine.c_str());
                return got ? 1 : plat::GetLastError() == DWORD(ERROR_INVALID_DATA) ? 0 : 2;
              }),
              0);
  }
}

TEST_F(MutexTest, OwnershipBelongsToTheThread) {
  HANDLE h = plat::CreateMutex(TRUE, "Threads");
  ASSERT_NE(h, nullptr);
  DWORD otherWait = 0;
  BOOL otherRelease = TRUE;
  std::thread([&] {
    otherWait = plat::WaitForSingleObject(h, 0);
    otherRelease = plat::ReleaseMutex(h);
  }).join();
  EXPECT_EQ(otherWait, WAIT_TIMEOUT);
  EXPECT_FALSE(otherRelease);

  EXPECT_TRUE(plat::ReleaseMutex(h));
  std::thread([&] {
    otherWait = plat::WaitForSingleObject(h, INFINITE);
    otherRelease = plat::ReleaseMutex(h);
  }).join();
  EXPECT_EQ(otherWait, WAIT_OBJECT_0);
  EXPECT_TRUE(otherRelease);
  EXPECT_TRUE(plat::CloseHandle(h));
  EXPECT_FALSE(plat::CloseHandle(h));
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_FAILED);
}

TEST_F(MutexTest, AnotherUsersLiveMutexIsRefusedButSeen) {
  std::optional<OtherUser> other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "acting as another user needs root and a user \"nobody\"";
  pid_t holder = StartHolder("Global\\Theirs");
  auto asNobody = [user = *other](const std::function<int()>& body) {
    return [body, user] { return BecomeUser(user) ? body() : 99; };
  };
  EXPECT_EQ(RunInChild(asNobody([] {
              int fails = 0;
              if (!plat::MutexExists("Global\\Theirs")) fails |= 1;
              if (plat::OpenMutex("Global\\Theirs") || plat::GetLastError() != DWORD(ERROR_ACCESS_DENIED)) fails |= 2;
              if (plat::CreateMutex(TRUE, "Global\\Theirs") || plat::GetLastError() != DWORD(ERROR_ACCESS_DENIED))
                fails |= 4;
              return fails;
            })),
            0);
  Kill(holder);
  // Once no process holds it, the name is free for anyone.
  EXPECT_EQ(RunInChild(asNobody([] {
              HANDLE mine = plat::CreateMutex(TRUE, "Global\\Theirs");
              return mine && plat::GetLastError() == DWORD(ERROR_SUCCESS) ? 0 : 1;
            })),
            0);
}

}  // namespace
