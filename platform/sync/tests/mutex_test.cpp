#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/sync/lock_file.h"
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

// A child that, when asked, opens the mutex and takes it (and says so), releases it when asked
// again (and says so), and waits to be killed. Started before this process opens the mutex:
// a child forked later would share this process's lock descriptions.
struct Taker {
  pid_t pid = -1;
  int ask = -1, answer = -1;
};
Taker StartTaker(const char* name) {
  int ask[2], answer[2];
  EXPECT_EQ(::pipe(ask), 0);
  EXPECT_EQ(::pipe(answer), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    char asked = 0;
    [[maybe_unused]] ssize_t n = ::read(ask[0], &asked, 1);
    HANDLE h = plat::OpenMutex(name);
    char said = h && plat::WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0 ? 'o' : 'x';
    n = ::write(answer[1], &said, 1);
    while (::read(ask[0], &asked, 1) == 1) {
      said = plat::ReleaseMutex(h) ? 'r' : 'x';
      n = ::write(answer[1], &said, 1);
    }
    for (;;) ::pause();
  }
  ::close(ask[0]);
  ::close(answer[1]);
  return {pid, ask[1], answer[0]};
}
char Answer(const Taker& t) {
  char said = 0;
  return ::read(t.answer, &said, 1) == 1 ? said : 0;
}

// An owner that dies while another process has the mutex open leaves it abandoned, whichever
// opened it first; one that let go before dying does not.
TEST_F(MutexTest, AnOwnerDyingWithCompanyLeavesItAbandoned) {
  struct Case {
    const char* what;
    bool releasedFirst;
    DWORD want;
  } const cases[] = {{"taken after this process opened it", false, WAIT_ABANDONED},
                     {"let go before it died", true, WAIT_OBJECT_0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Taker taker = StartTaker("Company");
    HANDLE h = plat::CreateMutex(FALSE, "Company");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(::write(taker.ask, "t", 1), 1);
    ASSERT_EQ(Answer(taker), 'o');
    EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    if (c.releasedFirst) {
      ASSERT_EQ(::write(taker.ask, "r", 1), 1);
      ASSERT_EQ(Answer(taker), 'r');
    }
    Kill(taker.pid);
    ::close(taker.ask);
    ::close(taker.answer);
    EXPECT_EQ(plat::WaitForSingleObject(h, INFINITE), c.want);
    EXPECT_TRUE(plat::ReleaseMutex(h));
    EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // released properly this time
    EXPECT_TRUE(plat::ReleaseMutex(h));
    EXPECT_TRUE(plat::CloseHandle(h));
  }
}

// Taking and letting go of a mutex no other process has open, made or opened again, writes
// nothing to its lock file (a start takes several).
TEST_F(MutexTest, AnOwnerAloneLeavesTheLockFileUnwritten) {
  HANDLE first = plat::CreateMutex(TRUE, "Alone");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(plat::ReleaseMutex(first));
  ASSERT_TRUE(plat::CloseHandle(first));
  const std::string file = plat::locks::PathOfName("Alone").value();
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_MODIFY), 0);
  for (BOOL owned : {TRUE, FALSE}) {
    HANDLE h = plat::CreateMutex(owned, "Alone");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS));
    HANDLE again = plat::OpenMutex("Alone");
    ASSERT_NE(again, nullptr);
    if (!owned) {
      EXPECT_EQ(plat::WaitForSingleObject(again, INFINITE), WAIT_OBJECT_0);
    }
    EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(plat::ReleaseMutex(h));
    EXPECT_TRUE(plat::ReleaseMutex(again));
    plat::CloseHandle(again);
    plat::CloseHandle(h);
  }
  alignas(inotify_event) char events[4096];
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "the lock file was written";
  ::close(watch);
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
