#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/sync/mutex.h"
#include "power/schedule/tests/schedule_fixture.h"

namespace wakeup_test {
namespace {

using plat::MakeSystemTime;
using wakeup::Record;

const SYSTEMTIME kStart = MakeSystemTime(2025, 12, 31, 23, 58);  // the entry's start
const std::string kFile = "20251231235800.wkm";

struct Row {
  int seconds;  // from the start
  int status;   // -1: the entry is gone
  std::vector<std::string> actions;
};

void RunTimeline(ScheduleFolderTest& t, const std::string& folder, bool shell, const std::vector<Row>& rows) {
  FakeHost host;
  host.shell = shell;
  std::vector<std::uint8_t> settings(16384, 0);
  std::int32_t* request = reinterpret_cast<std::int32_t*>(&settings[16312]);
  *request = 1;
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, settings.data());
  Record r = MakeRecord(kStart, 30);
  ASSERT_EQ(schedule.AddEntry(r, plat::AddMinutes(kStart, -60)), 1);
  int mode = 2;
  for (const Row& row : rows) {
    host.actions.clear();
    schedule.Step(plat::AddSeconds(kStart, row.seconds), &mode);
    SCOPED_TRACE("shell " + std::to_string(shell) + " at " + std::to_string(row.seconds) + " s");
    EXPECT_EQ(row.status < 0 ? -1 : schedule.StatusAt(0), row.status);
    EXPECT_EQ(schedule.size(), row.status < 0 ? 0u : 1u);
    EXPECT_EQ(host.actions, row.actions);
    EXPECT_EQ(t.Files(), row.status < 0 ? std::vector<std::string>{} : std::vector<std::string>{kFile});
  }
  // The power-off request was taken at the end only without a shell.
  EXPECT_EQ(*request, shell ? 1 : 0);
}

TEST_F(ScheduleFolderTest, TimelineWithoutShell) {
  RunTimeline(*this, folder, false,
              {{-360, 0, {}},
               {-300, 0, {}},
               {-299, 1, {}},
               {-298, 4, {}},
               {-120, 4, {}},
               {-119, 5, {"wakeup 1"}},
               {-60, 5, {}},
               {-59, 7, {}},
               {-58, 10, {}},
               {60, 10, {}},
               {61, -1, {}}});
}

TEST_F(ScheduleFolderTest, TimelineWithShell) {
  RunTimeline(*this, folder, true,
              {{-360, 0, {}},
               {-299, 1, {}},
               {-298, 1, {}},
               {-119, 4, {}},
               {-118, 4, {}},
               {-59, 7, {}},
               {-58, 7, {}},
               {61, 10, {}},
               {62, -1, {}}});
}

TEST_F(ScheduleFolderTest, DailyEntryMovesAndItsFileIsRenamed) {
  FakeHost host;
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
  Record r = MakeRecord(kStart, 30, wakeup::kDaily);
  ASSERT_EQ(schedule.AddEntry(r, plat::AddMinutes(kStart, -60)), 1);
  for (int s : {-299, -298, -119, -59, -58, 61}) schedule.Step(plat::AddSeconds(kStart, s), nullptr);
  ASSERT_EQ(schedule.size(), 1u);
  EXPECT_EQ(schedule.StatusAt(0), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"20260101235800.wkm"});
  EXPECT_GT(host.keepAwake, 0);
}

TEST_F(ScheduleFolderTest, AddCancelAndQueries) {
  FakeHost host;
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
  const SYSTEMTIME before = plat::AddMinutes(kStart, -60);
  Record a = MakeRecord(kStart, 30, 1, 5);
  Record same = MakeRecord(kStart, 90, 1, 6);
  Record past = MakeRecord(plat::AddMinutes(before, -1), 30);
  Record later = MakeRecord(plat::AddDays(kStart, 1), 30);
  EXPECT_EQ(schedule.AddEntry(a, before), 1);
  EXPECT_EQ(schedule.AddEntry(same, before), 0);  // same start: refused, nothing written
  EXPECT_EQ(schedule.AddEntry(past, before), 0);
  EXPECT_EQ(schedule.AddEntry(later, before), 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{kFile, "20260101235800.wkm"}));
  EXPECT_EQ(plat::testing::ReadFile(folder + kFile)[28], 0);  // end hour of `a`; `same` would be 1
  // Shutdown margin 15 minutes, wake-up from 5 minutes before.
  EXPECT_EQ(schedule.CanShutdownNow(plat::AddMinutes(kStart, -16)), 1);
  EXPECT_EQ(schedule.CanShutdownNow(plat::AddMinutes(kStart, -15)), 1);
  EXPECT_EQ(schedule.CanShutdownNow(plat::AddSeconds(kStart, -899)), 0);
  EXPECT_EQ(schedule.IsWakeupTime(plat::AddMinutes(kStart, -5)), 0);
  EXPECT_EQ(schedule.IsWakeupTime(plat::AddSeconds(kStart, -299)), 1);
  EXPECT_EQ(schedule.IsWakeupTime(plat::AddDays(kStart, 1)), 1);
  // Reading in order.
  Record buf;
  buf.bytes.fill(0x5A);
  EXPECT_EQ(schedule.GetFirstAfter(&buf, &before, true), 0);  // no date: is one active?
  EXPECT_EQ(buf.bytes[0], 0x5A);
  EXPECT_EQ(schedule.GetFirstAfter(&buf, &kStart, false), 1);
  EXPECT_EQ(buf.start().wDay, 1);
  EXPECT_EQ(schedule.GetFirstAfter(&buf, nullptr, false), 1);
  EXPECT_EQ(buf.Int(0), 5);
  EXPECT_EQ(schedule.GetNextAfter(&buf), 1);
  EXPECT_EQ(buf.start().wDay, 1);
  EXPECT_EQ(schedule.GetNextAfter(&buf), 0);
  int more = -1, count = -1;
  EXPECT_EQ(schedule.WalkInOrder(&buf, 1, &more), 1);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(schedule.WalkInOrder(&buf, 0, &more), 1);
  EXPECT_EQ(more, 0);
  EXPECT_EQ(schedule.CountAfter(&count, &before, false), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(schedule.CountAfter(&count, &kStart, false), 1);
  EXPECT_EQ(count, 1);
  // Cancelling by start.
  EXPECT_EQ(schedule.CancelEntry(past), 0);
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_EQ(schedule.CancelEntry(same), 1);
  EXPECT_EQ(Files(), std::vector<std::string>{"20260101235800.wkm"});
  EXPECT_EQ(schedule.size(), 1u);
}

TEST_F(ScheduleFolderTest, EndBeforeStartWaitsForItsStart) {
  FakeHost host;
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
  Record r = MakeRecord(kStart, -600);
  ASSERT_EQ(schedule.AddEntry(r, plat::AddMinutes(kStart, -60)), 1);
  schedule.Step(plat::AddMinutes(kStart, -4), nullptr);
  EXPECT_EQ(schedule.StatusAt(0), 1);
  std::string file = plat::testing::ReadFile(folder + kFile);
  for (int s : {-200, -100, 0, 30}) schedule.Step(plat::AddSeconds(kStart, s), nullptr);
  EXPECT_EQ(schedule.size(), 1u);
  schedule.Step(plat::AddSeconds(kStart, 61), nullptr);
  EXPECT_EQ(schedule.size(), 0u);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ScheduleFolderTest, LockSerialisesThreads) {
  FakeHost host;
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
  const SYSTEMTIME now = plat::AddMinutes(kStart, -60);
  auto adder = [&](int first) {
    for (int i = first; i < 200; i += 2) {
      Record r = MakeRecord(plat::AddMinutes(kStart, i), 1);
      schedule.AddEntry(r, now);
      int count = 0;
      schedule.CountAfter(&count, nullptr, false);
    }
  };
  std::thread a(adder, 0), b(adder, 1);
  a.join();
  b.join();
  EXPECT_EQ(schedule.size(), 200u);
  EXPECT_EQ(Files().size(), 200u);
}

// The caller byte at 100 of a whole entry file, or -1.
int MarkOf(const std::string& file) {
  std::string bytes = plat::testing::ReadFile(file);
  return bytes.size() == wakeup::kRecordSize ? std::uint8_t(bytes[100]) : -1;
}

std::vector<std::string> Starts(wakeup::Schedule& schedule) {
  std::vector<std::string> starts;
  Record r;
  for (int got = schedule.GetFirstAfter(&r, nullptr, false); got; got = schedule.GetNextAfter(&r))
    starts.push_back(plat::FormatSystemTime(r.start(), "%m-%d %H:%M ") + std::to_string(r.bytes[100]));
  return starts;
}

// A daily entry that moves on to a start a one-off entry holds goes on to the next day;
// neither entry nor file is lost, also after the host ends and the next one loads.
TEST_F(ScheduleFolderTest, RepeatingEntryMovesPastATakenStart) {
  FakeHost host;
  const SYSTEMTIME daily = MakeSystemTime(2040, 3, 1, 20, 0), stepped = MakeSystemTime(2040, 3, 1, 20, 1, 10);
  {
    wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
    Record d = MakeRecord(daily, 30, wakeup::kDaily), once = MakeRecord(plat::AddDays(daily, 1), 30);
    d.bytes[100] = 0xDD;
    once.bytes[100] = 0x0E;
    ASSERT_EQ(schedule.AddEntry(once, plat::AddMinutes(daily, -60)), 1);
    ASSERT_EQ(schedule.AddEntry(d, plat::AddMinutes(daily, -60)), 1);
    for (int i = 0; i < 5; ++i) schedule.Step(stepped, nullptr);
    EXPECT_EQ(Starts(schedule), (std::vector<std::string>{"03-02 20:00 14", "03-03 20:00 221"}));
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"20400302200000.wkm", "20400303200000.wkm"}));
  EXPECT_EQ(MarkOf(folder + "20400302200000.wkm"), 0x0E);
  EXPECT_EQ(MarkOf(folder + "20400303200000.wkm"), 0xDD);
  wakeup::Schedule next(wakeup::EntryFolder(folder), host, nullptr);
  next.LoadFiles(stepped);
  EXPECT_EQ(Starts(next), (std::vector<std::string>{"03-02 20:00 14", "03-03 20:00 221"}));
}

// Two schedules over one folder, as two host processes: the start that only the other's file
// holds is passed over too, and the entry that both hold moves once, to one file.
TEST_F(ScheduleFolderTest, StartsHeldInAnotherHostsFilesArePassedOver) {
  FakeHost host;
  const SYSTEMTIME daily = MakeSystemTime(2040, 3, 1, 20, 0), stepped = MakeSystemTime(2040, 3, 1, 20, 1, 10);
  wakeup::Schedule a(wakeup::EntryFolder(folder), host, nullptr);
  Record d = MakeRecord(daily, 30, wakeup::kDaily), once = MakeRecord(plat::AddDays(daily, 1), 30);
  d.bytes[100] = 0xDD;
  once.bytes[100] = 0x0E;
  ASSERT_EQ(a.AddEntry(d, plat::AddMinutes(daily, -60)), 1);
  wakeup::Schedule b(wakeup::EntryFolder(folder), host, nullptr);
  b.LoadFiles(plat::AddMinutes(daily, -60));
  ASSERT_EQ(b.AddEntry(once, plat::AddMinutes(daily, -60)), 1);
  EXPECT_EQ(a.AddEntry(once, plat::AddMinutes(daily, -60)), 0);  // b's file holds that start
  for (int i = 0; i < 5; ++i) a.Step(stepped, nullptr);
  for (int i = 0; i < 5; ++i) b.Step(stepped, nullptr);
  EXPECT_EQ(Starts(a), std::vector<std::string>{"03-03 20:00 221"});
  EXPECT_EQ(Starts(b), (std::vector<std::string>{"03-02 20:00 14", "03-03 20:00 221"}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"20400302200000.wkm", "20400303200000.wkm"}));
  EXPECT_EQ(MarkOf(folder + "20400302200000.wkm"), 0x0E);
}

// The end of a host writes its entries back into their files (status 0, the mark set), but
// only into files still there: an entry another host cancelled meanwhile stays cancelled.
TEST_F(ScheduleFolderTest, DestructorWritesBackOnlyEntriesNotCancelledElsewhere) {
  FakeHost host;
  const SYSTEMTIME before = plat::AddMinutes(kStart, -60);
  Record kept = MakeRecord(kStart, 30), cancelled = MakeRecord(plat::AddDays(kStart, 1), 30);
  {
    wakeup::Schedule a(wakeup::EntryFolder(folder), host, nullptr);
    ASSERT_EQ(a.AddEntry(kept, before), 1);
    ASSERT_EQ(a.AddEntry(cancelled, before), 1);
    // The kept entry's file as some other writer left it.
    std::string file = plat::testing::ReadFile(folder + kFile);
    file[548] = 7;
    file[4095] = 0;
    plat::testing::WriteFile(folder + kFile, file);
    {
      wakeup::Schedule b(wakeup::EntryFolder(folder), host, nullptr);
      b.LoadFiles(before);
      EXPECT_EQ(b.CancelEntry(cancelled), 1);
    }
    EXPECT_EQ(Files(), std::vector<std::string>{kFile});
    a.Step(plat::AddMinutes(kStart, -4), nullptr);  // status 1 in memory
  }
  EXPECT_EQ(Files(), std::vector<std::string>{kFile}) << "the cancelled entry is not made again";
  const std::string file = plat::testing::ReadFile(folder + kFile);
  ASSERT_EQ(file.size(), 4096u);
  EXPECT_EQ(file[548], 0);
  EXPECT_EQ(file[4095], 1);
}

// The schedule lock is a file in the entry folder that only those who may write the entries
// can open: another user holding everything it can reach never holds up this process.
TEST_F(ScheduleFolderTest, AnotherUserCannotHoldTheScheduleLock) {
  const auto other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "needs root and the user nobody";
  FakeHost host;
  {  // the lock file made by a first call
    wakeup::Schedule first(wakeup::EntryFolder(folder), host, nullptr);
    first.LoadFiles(plat::AddMinutes(kStart, -60));
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(ready[0]);
    if (!BecomeUser(*other)) ::_exit(1);
    // Whatever it can take: a session mutex of the schedule's name, the lock file read or written.
    HANDLE mutex = plat::CreateMutex(TRUE, "CScheduleForVESKED_MUTEX_NAME_.wkm");
    int fd = ::open((folder + ".CScheduleForVESKED_MUTEX_NAME_.lock").c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) fd = ::open((folder + ".CScheduleForVESKED_MUTEX_NAME_.lock").c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0) {
      struct flock fl {};
      fl.l_type = F_RDLCK;
      fl.l_len = 1;
      ::fcntl(fd, F_OFD_SETLK, &fl);
      fl.l_type = F_WRLCK;
      ::fcntl(fd, F_OFD_SETLK, &fl);
    }
    (void)mutex;
    const char done = fd >= 0 ? 'L' : 'N';
    (void)!::write(ready[1], &done, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(said, 'N') << "the lock file is not the other user's to open";
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
  schedule.lockWait = std::chrono::hours(1);  // no limit needed: nobody else can hold it
  Record r = MakeRecord(kStart, 30);
  EXPECT_EQ(schedule.AddEntry(r, plat::AddMinutes(kStart, -60)), 1);
  EXPECT_EQ(Files(), std::vector<std::string>{kFile});
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

// One who may hold the lock (another host of this user) and keeps it: a call waits only so long,
// then answers that it did nothing; once the lock is free it works.
TEST_F(ScheduleFolderTest, AHeldLockIsWaitedForOnlySoLong) {
  FakeHost host;
  wakeup::Schedule schedule(wakeup::EntryFolder(folder), host, nullptr);
  schedule.lockWait = std::chrono::milliseconds(50);
  schedule.LoadFiles(plat::AddMinutes(kStart, -60));  // makes the lock file
  const int held = ::open((folder + ".CScheduleForVESKED_MUTEX_NAME_.lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &fl), 0);
  Record r = MakeRecord(kStart, 30);
  EXPECT_EQ(schedule.AddEntry(r, plat::AddMinutes(kStart, -60)), 0);
  int count = -1;
  EXPECT_EQ(schedule.CountAfter(&count, nullptr, false), 0);
  EXPECT_TRUE(Files().empty());
  ::close(held);
  EXPECT_EQ(schedule.AddEntry(r, plat::AddMinutes(kStart, -60)), 1);
  EXPECT_EQ(Files(), std::vector<std::string>{kFile});
}

}  // namespace
}  // namespace wakeup_test
