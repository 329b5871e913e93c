/*
 * Gives the reservation tests a fixed local time, records built from short specs, and a view of
 * what the scheduler holds. SetUp pins the time zone before the clock, and TearDown releases the
 * clock again. Add builds a record through Make and hands it to the scheduler. PlanList reads the
 * stored list back by running plantool in a child process, and PlanLines filters that text by
 * tuner id.
 */
#include "app/screens/guide/reserve/tests/reserve_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "include/epgplanlink.h"
#include "platform/base/time.h"

namespace guide::testing {

bool FakeHost::FillReservationRecord(EpgReservation& rec, int t) const {
  auto it = slotRecord.find(t);
  if (it == slotRecord.end()) return false;
  *rec.start = *it->second->start;
  *rec.end = *it->second->end;
  rec.period = it->second->period;
  rec.tunerId = it->second->tunerId;
  return true;
}

std::optional<std::uint64_t> FakeDisks::FreeBytes(const std::string& path) const {
  auto it = free.find(path.substr(0, 1));
  if (it == free.end()) return std::nullopt;
  return it->second;
}

SYSTEMTIME At(int day, int hour, int minute, int second, int month, int year) {
  return plat::MakeSystemTime(year, month, day, hour, minute, second);
}

EpgTimeBlock Block(const SYSTEMTIME& st) { return ToBlock(st); }

void ReserveTest::SetUp() {
  MachineRootTest::SetUp();
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  // Converts local time to Unix time, so the time zone has to be set first.
  SetClock(At(10, 12, 0));
  host.answers.clear();
}

void ReserveTest::TearDown() {
  plat::SetTestClock(std::nullopt);
  MachineRootTest::TearDown();
}

void ReserveTest::SetClock(const SYSTEMTIME& local) { plat::SetTestClock(plat::UnixFromLocalTime(local)); }

ReservationPtr ReserveTest::Make(const Spec& s) {
  auto r = std::make_unique<OwnedReservation>();
  r->start() = ToBlock(s.start);
  r->end() = ToBlock(s.end);
  if (s.remind) {
    const EpgTimeBlock remind = ToBlock(*s.remind);
    r->SetRemind(&remind);
  }
  EpgReservation& rec = r->rec();
  rec.tunerId = s.tunerId;
  rec.period = s.period;
  rec.quality = s.quality;
  rec.channel = s.channelNumber;
  rec.autoMarker = s.marker;
  SetFieldUtf8(rec.channelName, s.channel);
  SetFieldUtf8(rec.title, s.title);
  return r;
}

// The temporary from Make lives until the end of the full expression, so the pointer stays valid
// during the call.
int ReserveTest::Add(const Spec& s) { return EpgPlanLink_AddReservation(&Make(s)->rec()); }

std::string ReserveTest::PlanList() const {
  const std::string program = BuildDir() + "/bin/plantool";
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(program.c_str(), program.c_str(), "list", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  // Read to end of file before waiting, because a child blocked on a full pipe would never exit.
  // End of file comes only once the parent has closed its own write end too.
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  return out;
}

std::vector<std::string> ReserveTest::PlanLines(int tunerId) const {
  std::vector<std::string> lines;
  std::istringstream in(PlanList());
  std::string line;
  // The tab keeps id 1 from matching a line of id 10. The second column is dropped as well, so
  // only the text after it is returned.
  const std::string prefix = std::to_string(tunerId) + "\t";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(line.find('\t', prefix.size()) + 1));
  }
  return lines;
}

}  // namespace guide::testing
