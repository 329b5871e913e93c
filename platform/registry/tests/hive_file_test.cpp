// The hive files themselves: several processes at once, a process that dies, and files
// that are damaged, foreign or missing.
#include <grp.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

extern char** environ;

namespace plat {
namespace {

class HiveFileTest : public plat::testing::MachineRootTest {
 protected:
  static pid_t Spawn(std::vector<std::string> args) {
    std::string program = BuildDir() + "/tests/registry_writer";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  static DWORD CountValues(std::string_view subKey) {
    RegKey key;
    if (key.open(HKEY_LOCAL_MACHINE, subKey) != ERROR_SUCCESS) return 0;
    std::string name;
    DWORD n = 0;
    while (RegEnumValue(key.get(), n, &name, nullptr, nullptr) == ERROR_SUCCESS) ++n;
    return n;
  }
};

TEST_F(HiveFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kCount = 100;
  pid_t a = Spawn({"write", "a", std::to_string(kCount)});
  pid_t b = Spawn({"write", "b", std::to_string(kCount)});
  // This process writes too, through its own connection.
  for (int i = 0; i < kCount; ++i)
    ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Stress", "c" + std::to_string(i), 1), ERROR_SUCCESS);
  int statusA = Wait(a), statusB = Wait(b);
  ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
  ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);
  EXPECT_EQ(CountValues("Software\\Stress"), 3u * kCount);
  DWORD shared = 0;
  for (int k = 0; k < 10; ++k) shared += CountValues("Software\\Stress\\Keys\\K" + std::to_string(k));
  EXPECT_EQ(shared, 2u * kCount);
  std::string text;
  ASSERT_TRUE(RegReadString(HKEY_LOCAL_MACHINE, "Software\\Stress", "b99", &text));
  EXPECT_EQ(text, "b99");
}

// The key sequence keeps one row however many processes write (each process's first write
// makes sure the hive has it), and a process that writes a value as it already is leaves
// the hive unwritten.
TEST_F(HiveFileTest, WritingProcessesKeepOneKeySequenceRowAndWriteOnlyChanges) {
  for (int i = 0; i < 3; ++i) {
    const int status = Wait(Spawn({"write", "p", "2"}));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Stress\\Mine", "v", 1), ERROR_SUCCESS);
  const std::string hive = path("hives/machine.db");
  const auto logSize = std::filesystem::file_size(hive + "-wal");
  const auto hiveSize = std::filesystem::file_size(hive);
  const int status = Wait(Spawn({"write", "p", "2"}));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(std::filesystem::file_size(hive + "-wal"), logSize);
  EXPECT_EQ(std::filesystem::file_size(hive), hiveSize);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(hive.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT count(*), max(high), (SELECT max(id) FROM keys) FROM keyseq", -1, &st, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  EXPECT_EQ(sqlite3_column_int(st, 1), sqlite3_column_int(st, 2));
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// A read scope reads one snapshot of the hive; what another process wrote meanwhile shows
// once the scope ends, and at once to another thread, which never reads the scope's snapshot.
TEST_F(HiveFileTest, AReadScopeSeesOneSnapshotAndThenTheOtherProcesssWrites) {
  const std::string written = "Software\\Stress\\Keys\\K0";
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Stress", "mine", 1), ERROR_SUCCESS);
  DWORD v = 0;
  {
    RegReadScope scope;
    ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Stress", "mine", &v));
    const int status = Wait(Spawn({"write", "other", "1"}));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, written, "other0", &v));
    bool seen = false;
    std::thread([&] { seen = RegReadDword(HKEY_LOCAL_MACHINE, written, "other0", &v); }).join();
    EXPECT_TRUE(seen);
  }
  v = 1;
  EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, written, "other0", &v));
  EXPECT_EQ(v, 0u);
}

TEST_F(HiveFileTest, AValueWrittenSurvivesItsWriterBeingKilled) {
  int status = Wait(Spawn({"crash", "Before"}));
  ASSERT_TRUE(WIFSIGNALED(status));
  DWORD v = 0;
  ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Crash", "before", &v));
  EXPECT_EQ(v, 42u);
}

// SQLite gives a deleted row's id to the next row when it was the highest: a handle whose
// key was deleted must not reach the key made after it, whoever deleted and made them, in
// a new hive and in one made before ids were kept from reuse.
TEST_F(HiveFileTest, AHandleToADeletedKeyNeverReachesTheKeyMadeAfterIt) {
  struct Scenario {
    const char* name;
    bool formerSchema;
    bool otherProcess;
  } scenarios[] = {
      {"this process", false, false},
      {"another process", false, true},
      {"former schema, this process", true, false},
      {"former schema, another process", true, true},
  };
  int n = 0;
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    std::string scenarioRoot = path("s" + std::to_string(n++));
    std::filesystem::create_directories(scenarioRoot + "/hives");
    ::setenv("TARVO_MACHINE_ROOT", scenarioRoot.c_str(), 1);
    if (sc.formerSchema) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((scenarioRoot + "/hives/machine.db").c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db,
                             "PRAGMA journal_mode=WAL;"
                             "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
                             " name TEXT NOT NULL, fold TEXT NOT NULL, UNIQUE(parent, fold));"
                             "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
                             " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold)) WITHOUT ROWID;"
                             "PRAGMA application_id = 1414682183; PRAGMA user_version = 1;",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
    }
    // The key made last has the highest id.
    ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Stale\\Old", "v", 1), ERROR_SUCCESS);
    HKEY old = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Stale\\Old", 0, KEY_ALL_ACCESS, &old), ERROR_SUCCESS);
    if (sc.otherProcess) {
      int status = Wait(Spawn({"replace", "Software\\Stale\\Old", "Software\\Stale\\New"}));
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Stale\\Old"), ERROR_SUCCESS);
      ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Stale\\New", "v", 2), ERROR_SUCCESS);
      ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Stale\\New\\Child", "v", 3), ERROR_SUCCESS);
    }

    std::string name;
    DWORD value = 0, size = sizeof value;
    HKEY opened = nullptr, made = nullptr;
    struct Call {
      const char* name;
      LONG result;
    } calls[] = {
        {"query", RegQueryValueEx(old, "v", nullptr, &value, &size)},
        {"enum values", RegEnumValue(old, 0, &name, nullptr, nullptr)},
        {"enum keys", RegEnumKeyEx(old, 0, &name)},
        {"open", RegOpenKeyEx(old, "Child", 0, KEY_READ, &opened)},
        {"set", RegSetValueEx(old, "v", REG_DWORD, "\x63\0\0\0", 4)},
        {"create", RegCreateKeyEx(old, "Made", KEY_ALL_ACCESS, &made)},
        {"write all", RegWriteAll({{old, "", true, "w", REG_DWORD, {1, 0, 0, 0}}})},
        {"delete value", RegDeleteValue(old, "v")},
        {"delete key", RegDeleteKey(old, "Child")},
        {"delete tree", RegDeleteTree(old, "")},
    };
    for (const Call& c : calls) EXPECT_EQ(c.result, ERROR_KEY_DELETED) << c.name;
    for (HKEY key : {old, opened, made})
      if (key) RegCloseKey(key);

    DWORD v = 0;
    EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Stale\\New", "v", &v) && v == 2u);
    EXPECT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Stale\\New\\Child", "v", &v) && v == 3u);
    EXPECT_EQ(CountValues("Software\\Stale\\New"), 1u);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Stale\\New\\Made", 0, KEY_READ, &made), ERROR_FILE_NOT_FOUND);
  }
}

// A hive file that is not ours: every call on that hive fails with ERROR_BADDB, the file
// stays byte for byte as it was, and the other hive goes on working.
TEST_F(HiveFileTest, ADamagedOrForeignHiveIsReportedAndLeftAlone) {
  std::string foreign = path("foreign.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE keys(x); INSERT INTO keys VALUES(1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", "this is not a database\n"},
      {"truncated header", std::string("SQLite format 3\0", 16) + std::string(100, '\x7f')},
      {"another program's database", plat::testing::ReadFile(foreign)},
  };
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\Mine", "v", 3), ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string hive = path("hives/machine.db");
    plat::testing::WriteFile(hive, c.bytes);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, &key), ERROR_BADDB);
    EXPECT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, "v", REG_DWORD, "\1\0\0\0", 4), ERROR_BADDB);
    EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "Software"), ERROR_BADDB);
    std::string name;
    EXPECT_EQ(RegEnumKeyEx(HKEY_LOCAL_MACHINE, 0, &name), ERROR_BADDB);
    EXPECT_EQ(plat::testing::ReadFile(hive), c.bytes);
    EXPECT_EQ(RegHiveFile(HKEY_LOCAL_MACHINE), hive) << "named where it lies";
    DWORD v = 0;
    EXPECT_TRUE(RegReadDword(HKEY_CURRENT_USER, "Software\\Mine", "v", &v));
  }
}

TEST_F(HiveFileTest, AnEmptyHiveFileReadsAsEmptyAndTakesWrites) {
  plat::testing::WriteFile(path("hives/machine.db"), "");
  DWORD v = 0;
  EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, "Software", "v", &v));
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software", "v", 9), ERROR_SUCCESS);
  ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software", "v", &v));
  EXPECT_EQ(v, 9u);
}

// After ERROR_BADDB the hive is opened afresh on the next call: a repaired file is read.
TEST_F(HiveFileTest, ARepairedHiveIsReadAgain) {
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software", "v", 1), ERROR_SUCCESS);
  // Switching roots closes this process's connection, which folds the log into the file.
  std::string other = path("other");
  std::filesystem::create_directories(other);
  ::setenv("TARVO_MACHINE_ROOT", other.c_str(), 1);
  DWORD v = 0;
  EXPECT_FALSE(RegReadDword(HKEY_LOCAL_MACHINE, "Software", "v", &v));
  ::setenv("TARVO_MACHINE_ROOT", root().c_str(), 1);

  std::string hive = path("hives/machine.db");
  const std::string good = plat::testing::ReadFile(hive);
  plat::testing::WriteFile(hive, "junk");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_BADDB);
  plat::testing::WriteFile(hive, good);
  ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software", "v", &v));
  EXPECT_EQ(v, 1u);
}

// On a real machine the hive belongs to root and is only readable by the others: they
// still read it, and are refused writes.
TEST_F(HiveFileTest, AUserWhoMayOnlyReadTheFileStillReadsTheMachineHive) {
  std::optional<OtherUser> other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "acting as another user needs root and a user \"nobody\"";
  ASSERT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\X", "v", 5), ERROR_SUCCESS);
  auto asNobody = [&other](std::vector<std::string> args, std::string* out) {
    std::string program = BuildDir() + "/bin/reg";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 1);
      if (!BecomeUser(*other)) ::_exit(77);
      ::execv(program.c_str(), argv.data());
      ::_exit(77);  // the build tree is not open to that user
    }
    ::close(fds[1]);
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = Wait(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  int code = asNobody({"get", "HKLM\\Software\\X", "v"}, &out);
  if (code == 77) GTEST_SKIP() << "reg cannot be run as nobody from this build tree";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "5\n");
  EXPECT_EQ(asNobody({"set", "HKLM\\Software\\X", "v", "dword", "6"}, &out), 3);
}

}  // namespace
}  // namespace plat
