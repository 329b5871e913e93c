// The host tool over the library, and two hosts adding to one entry folder at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"

namespace wakeup_test {
namespace {

class SchedHostTest : public plat::testing::MachineRootTest {
 protected:
  // The entries live beside the host's executable: a copy in the machine root keeps them
  // out of the build tree.
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_POWER", "record", 1);  // keep-awake goes to the recorder
    std::filesystem::create_directories(path("host/TVscd"));
    std::filesystem::copy_file(BuildDir() + "/bin/schedhost", path("host/schedhost"));
  }
  pid_t Start(const std::vector<std::string>& commands, const std::string& out) {
    std::vector<std::string> args{path("host/schedhost"), "--library", BuildDir() + "/lib/libWakeupTarwend.so"};
    args.insert(args.end(), commands.begin(), commands.end());
    pid_t pid = ::fork();
    if (pid == 0) {
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Run(const std::vector<std::string>& commands) {
    EXPECT_EQ(Wait(Start(commands, path("out"))), 0);
    return plat::testing::ReadFile(path("out"));
  }
  static std::vector<std::string> Lines(const std::string& file) {
    std::istringstream in(plat::testing::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The caller byte (--fill) of a whole entry file, '?' for none.
  char WriterOf(const std::string& name) const {
    std::string bytes = plat::testing::ReadFile(path("host/TVscd/" + name));
    return bytes.size() == 4096 ? bytes[36] : '?';
  }
  std::vector<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("host/TVscd")))
      if (e.path().filename().string()[0] != '.') names.insert(e.path().filename());  // not the lock
    return {names.begin(), names.end()};
  }
};

TEST_F(SchedHostTest, AddsListsStepsAndDeletes) {
  EXPECT_EQ(Run({"add", "2090-01-02T20:00", "30", "add", "2090-01-02T20:00", "60", "add", "2090-01-01T08:00", "15",
                 "list", "shutdown", "2090-01-01T07:40", "shutdown", "2090-01-01T07:50"}),
            "1\n0\n1\n"
            "2090-01-01T08:00:00 2090-01-01T08:15:00 1\n2090-01-02T20:00:00 2090-01-02T20:30:00 1\n"
            "1\n0\n");
  EXPECT_EQ(Files(), (std::vector<std::string>{"20900101080000.wkm", "20900102200000.wkm"}));
  // A later host finds the entries; the first is stepped past its end and goes.
  EXPECT_EQ(Run({"delete", "2090-01-02T20:00", "step", "2090-01-01T07:00", "step", "2090-01-01T08:16", "step",
                 "2090-01-01T08:16", "list"}),
            "1\n");
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

// Both hosts add 40 entries, 20 of them at the same starts. Every start lands once, and
// each file is one host's whole record: the writes never interleave.
TEST_F(SchedHostTest, TwoHostsAddingAtOnceLoseNothing) {
  auto adds = [](int first) {
    std::vector<std::string> c;
    for (int m = first; m < first + 40; ++m) {
      char t[32];
      std::snprintf(t, sizeof t, "2090-03-01T%02d:%02d", m / 60 + 10, m % 60);
      c.insert(c.end(), {"add", t, "5"});
    }
    return c;
  };
  std::vector<std::string> a = adds(0), b = adds(20);
  a.insert(a.begin(), {"--fill", "65"});
  b.insert(b.begin(), {"--fill", "66"});
  pid_t pa = Start(a, path("out-a")), pb = Start(b, path("out-b"));
  ASSERT_EQ(Wait(pa), 0);
  ASSERT_EQ(Wait(pb), 0);

  std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 60u);
  // Each start was answered "added" to one host only, the one whose record its file holds.
  const std::vector<std::string> toA = Lines(path("out-a")), toB = Lines(path("out-b"));
  ASSERT_EQ(toA.size(), 40u);
  ASSERT_EQ(toB.size(), 40u);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string bytes = plat::testing::ReadFile(path("host/TVscd/" + files[i]));
    ASSERT_EQ(bytes.size(), 4096u) << files[i];
    const char writer = bytes[36];
    EXPECT_EQ(writer, i < 20 ? 'A' : i >= 40 ? 'B' : writer) << files[i];
    const bool a = i < 40 && toA[i] == "1", b = i >= 20 && toB[i - 20] == "1";
    EXPECT_NE(a, b) << files[i];
    EXPECT_EQ(writer, a ? 'A' : 'B') << files[i];
    EXPECT_EQ(bytes.substr(36, 512), std::string(512, writer)) << files[i];
    EXPECT_EQ(bytes.substr(648, 3447), std::string(3447, writer)) << files[i];
  }
  std::istringstream list(Run({"list"}));
  std::set<std::string> starts;
  int lines = 0;
  for (std::string start, end, repeat; list >> start >> end >> repeat; ++lines) starts.insert(start);
  EXPECT_EQ(lines, 60);
  EXPECT_EQ(starts.size(), 60u);
}

// Host A holds a daily entry; while it runs, host B adds a one-off at the daily's next start.
// A's step moves the daily past that start instead of writing over B's entry.
TEST_F(SchedHostTest, DailyEntryMovesPastAStartAnotherHostAdded) {
  const std::string at = "2040-03-01T20:01:10";
  pid_t a = Start({"--repeat", "2",    "--fill",   "65",   "add", "2040-03-01T20:00",
                   "30",       "wait", path("go"), "step", at,    "step",
                   at,         "step", at,         "step", at,    "step",
                   at,         "list"},
                  path("out-a"));
  plat::testing::WaitUntil([&] { return !plat::testing::ReadFile(path("out-a")).empty(); });
  ASSERT_EQ(plat::testing::ReadFile(path("out-a")), "1\n");
  EXPECT_EQ(Run({"--fill", "66", "add", "2040-03-02T20:00", "30"}), "1\n");
  plat::testing::WriteFile(path("go"), "");
  ASSERT_EQ(Wait(a), 0);
  EXPECT_EQ(plat::testing::ReadFile(path("out-a")), "1\n2040-03-03T20:00:00 2040-03-03T20:30:00 2\n");
  EXPECT_EQ(Files(), (std::vector<std::string>{"20400302200000.wkm", "20400303200000.wkm"}));
  EXPECT_EQ(WriterOf("20400302200000.wkm"), 'B');
  EXPECT_EQ(WriterOf("20400303200000.wkm"), 'A');
  EXPECT_EQ(Run({"list"}), "2040-03-02T20:00:00 2040-03-02T20:30:00 1\n2040-03-03T20:00:00 2040-03-03T20:30:00 2\n");
}

// Host A has loaded an entry and still runs when host B cancels it: A's end does not bring
// the cancelled entry back.
TEST_F(SchedHostTest, AHostEndingAfterAnotherCancelledLeavesTheEntryCancelled) {
  EXPECT_EQ(Run({"add", "2040-03-01T20:00", "30"}), "1\n");
  pid_t a = Start({"list", "wait", path("go")}, path("out-a"));
  // A has read the entries once its list is out.
  plat::testing::WaitUntil([&] { return !plat::testing::ReadFile(path("out-a")).empty(); });
  ASSERT_EQ(plat::testing::ReadFile(path("out-a")), "2040-03-01T20:00:00 2040-03-01T20:30:00 1\n");
  EXPECT_EQ(Run({"delete", "2040-03-01T20:00"}), "1\n");
  plat::testing::WriteFile(path("go"), "");
  ASSERT_EQ(Wait(a), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{});
  EXPECT_EQ(Run({"list"}), "");
}

}  // namespace
}  // namespace wakeup_test
