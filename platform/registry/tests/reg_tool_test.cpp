// build/bin/reg used as a user and the demo scripts use it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/machine_root.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

extern char** environ;

namespace plat {
namespace {

// The code stays -1 when reg could not be started, and is set to -1 when a signal ended it, so
// neither case can pass for a normal exit code.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

class RegToolTest : public plat::testing::MachineRootTest {
 protected:
  // Runs reg with `args`; stdout and stderr go through files of the machine root.
  Result Reg(std::vector<std::string> args) {
    std::string program = BuildDir() + "/bin/reg";
    args.insert(args.begin(), program);
    // The pointers lead into the strings of `args`, so that vector must not change from here until
    // the spawn. The program's own path goes first, as argv[0], and a null pointer ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // With files in place of pipes, reg cannot block on a full pipe while the test waits for it to
    // exit. O_TRUNC clears what an earlier run left, so each Result holds the output of its own
    // run only.
    std::string outPath = path("reg.out"), errPath = path("reg.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    Result result;
    // Passing `environ` hands the test's current environment to reg, which is how a setenv in a
    // test body reaches the next run.
    int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The output is read only after waitpid, when reg has written all of it.
    result.out = plat::testing::ReadFile(outPath);
    result.err = plat::testing::ReadFile(errPath);
    return result;
  }
};

// Before each user had a folder, their hive and key lay directly in hives/users: they move
// into the folder when it is made, and are read on.
TEST_F(RegToolTest, AUsersHiveAndKeyFromTheFormerLayoutMoveIntoTheirFolder) {
  // Running reg once creates the hive in the present layout; the steps below then take that layout
  // apart to build the former one.
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\Kept", "v", "sz", "kept"}).code, 0);
  const std::string me = plat::CurrentUserName();
  const std::string users = path("hives/users"), folder = users + "/" + me;
  std::vector<std::string> names;
  // The names are collected and not assumed, so whatever files lie beside the hive move along with
  // it. The list is complete before the first rename, so the folder does not change while it is
  // being walked.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  ASSERT_FALSE(names.empty());
  // The key only needs the right length here, since the test checks that the file moves and
  // unseals nothing with it.
  plat::testing::WriteFile(folder + "/" + me + ".key", std::string(32, 'k'));
  ::chmod((folder + "/" + me + ".key").c_str(), 0600);
  names.push_back(me + ".key");
  for (const std::string& name : names) std::filesystem::rename(folder + "/" + name, users + "/" + name);
  // This removes the folder only if it is empty and throws otherwise, so the next run of reg is
  // sure to find no user folder.
  std::filesystem::remove(folder);

  Result got = Reg({"get", "HKCU\\Software\\Kept", "v"});
  EXPECT_EQ(got.code, 0) << got.err;
  EXPECT_EQ(got.out, "kept\n");
  // Each file must be in the new place and gone from the old one: moved, not copied.
  for (const std::string& name : names) {
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(users + "/" + name)) << name;
  }
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegToolTest, SetGetListAndDelete) {
  const std::string key = "HKLM\\Software\\MORVANE\\Tarvo Wendlemarch\\Settings";
  // Each `text` is what the user types and `shown` is what get prints. Numbers come back in
  // decimal (0x10 as 16), and the separators in binary input are dropped. In the last case hex(1)
  // means type 1, REG_SZ, and byte 31 is the character "1", stored without an ending zero and
  // still read as the text "1".
  struct Case {
    const char* name;
    const char* type;
    const char* text;
    const char* shown;
  } cases[] = {
      {"m_TvSupport", "dword", "0x10", "16"},
      {"Install Path", "sz", "C:\\Program Files\\Vistrum", "C:\\Program Files\\Vistrum"},
      {"Big", "qword", "18446744073709551615", "18446744073709551615"},
      {"Blob", "binary", "00 ff,10", "00ff10"},
      {"SPDIFSupport", "hex(1)", "31", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result set = Reg({"set", key, c.name, c.type, c.text});
    ASSERT_EQ(set.code, 0) << set.err;
    // The key is spelled in other case than in the set, so the lookup has to ignore case.
    Result get = Reg({"get", "hklm\\SOFTWARE\\morvane\\tarvo wendlemarch\\settings", c.name});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.shown) + "\n");
  }
  // What reg wrote is what the library reads.
  DWORD v = 0;
  ASSERT_TRUE(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Tarvo Wendlemarch\\Settings", "m_TvSupport", &v));
  EXPECT_EQ(v, 16u);
  std::string text;
  ASSERT_TRUE(
      RegReadString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Tarvo Wendlemarch\\Settings", "SPDIFSupport", &text));
  EXPECT_EQ(text, "1");

  Result list = Reg({"list", "HKLM\\Software\\MORVANE"});
  EXPECT_EQ(list.code, 0);
  // Without -r only the direct subkey is listed, marked by a trailing backslash; its values appear
  // in the recursive list below.
  EXPECT_EQ(list.out, "HKLM\\Software\\MORVANE\n    Tarvo Wendlemarch\\\n");
  list = Reg({"list", "-r", "HKLM\\Software\\MORVANE"});
  EXPECT_NE(list.out.find("    m_TvSupport    REG_DWORD    16\n"), std::string::npos) << list.out;

  EXPECT_EQ(Reg({"delete", key, "BLOB"}).code, 0);
  EXPECT_EQ(Reg({"get", key, "Blob"}).code, 1);
  // The key still has a subkey, so a plain delete refuses with code 4 and -r is needed.
  EXPECT_EQ(Reg({"delete", "HKLM\\Software\\MORVANE"}).code, 4);
  EXPECT_EQ(Reg({"delete", "-r", "HKLM\\Software\\MORVANE"}).code, 0);
  Result gone = Reg({"list", key});
  EXPECT_EQ(gone.code, 1);
  EXPECT_NE(gone.err.find("not found"), std::string::npos);
}

TEST_F(RegToolTest, ExportThenImportGivesTheSameRegistry) {
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\A", "", "sz", "default"}).code, 0);
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\A\\B", "t", "sz", "x\ty"}).code, 0);
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\Tabs", "tab\tin name", "sz", "x"}).code, 0);
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\A\\B", "n", "dword", "4294967295"}).code, 0);
  // Setting a value and deleting it again leaves a key without values, which the export must keep
  // as a line holding only the key.
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\A\\Empty\\Leaf", "v", "dword", "1"}).code, 0);
  ASSERT_EQ(Reg({"delete", "HKCU\\Software\\A\\Empty\\Leaf", "v"}).code, 0);
  ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, "Software\\A", "multi", 0), ERROR_SUCCESS);
  RegKey key;
  ASSERT_EQ(key.open(HKEY_CURRENT_USER, "Software\\A", KEY_ALL_ACCESS), ERROR_SUCCESS);
  // The length 5 counts "a", zero, "b", zero and the last zero, giving the bytes 61 00 62 00 00 in
  // the export. The write also turns the dword stored above into another type.
  ASSERT_EQ(RegSetValueEx(key.get(), "multi", REG_MULTI_SZ, "a\0b\0\0", 5), ERROR_SUCCESS);
  key.reset();

  Result exported = Reg({"export", "HKCU\\Software\\A", path("a.txt")});
  ASSERT_EQ(exported.code, 0) << exported.err;
  const std::string text = plat::testing::ReadFile(path("a.txt"));
  // Value n comes before t though it was set later. The text "x, tab, y" would break the
  // tab-separated line, so it is written as the bytes 78 09 79 00. The key A\Empty has no line of
  // its own, as the line of its subkey implies it.
  EXPECT_EQ(text,
            "HKCU\\Software\\A\t\tsz\tdefault\n"
            "HKCU\\Software\\A\tmulti\thex(7)\t61006200"
            "00\n"
            "HKCU\\Software\\A\\B\tn\tdword\t4294967295\n"
            "HKCU\\Software\\A\\B\tt\thex(1)\t78097900\n"
            "HKCU\\Software\\A\\Empty\\Leaf\n");
  // (A name with a tab cannot be one field of a line; the export says so instead.)
  EXPECT_EQ(Reg({"export", "HKCU\\Software"}).code, 4);

  ASSERT_EQ(Reg({"delete", "-r", "HKCU\\Software\\A"}).code, 0);
  Result imported = Reg({"import", path("a.txt")});
  ASSERT_EQ(imported.code, 0) << imported.err;
  // Without a file name the export goes to stdout, so the result can be compared directly with the
  // text of the first export.
  EXPECT_EQ(Reg({"export", "HKCU\\Software\\A"}).out, text);
}

TEST_F(RegToolTest, ExportRefusesKeyNamesThatWouldBreakItsLines) {
  for (const char* name : {"Tab\tKey", "Line\nKey", "Return\rKey"}) {
    SCOPED_TRACE(name);
    const std::string parent = std::string("Software\\Bad\\") + name;
    // The bad name belongs to a key in the middle of the path, while the value sits in its subkey
    // Leaf, so the export has to check each part of the path and not just the last.
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, parent + "\\Leaf", "v", 1), ERROR_SUCCESS);
    Result exported = Reg({"export", "HKCU\\Software\\Bad", path("bad.txt")});
    EXPECT_EQ(exported.code, 4);
    EXPECT_NE(exported.err.find("a key name holds a tab or line break"), std::string::npos) << exported.err;
    // Clearing the tree leaves the next name alone under Bad, so each refusal is caused by its own
    // name.
    ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\Bad"), ERROR_SUCCESS);
  }
}

TEST_F(RegToolTest, BadInputAndRefusalsSayWhatWentWrong) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{}, 2, "no command"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"get", "HKXX\\Software", "v"}, 2, "unknown root"},
      {{"set", "HKLM\\S", "v", "dword", "4294967296"}, 2, "not a dword number"},
      {{"set", "HKLM\\S", "v", "binary", "abc"}, 2, "not hex bytes"},
      {{"set", "HKLM\\S", "v", "text", "x"}, 2, "unknown type"},
      {{"get", "HKLM\\Software\\Missing", "v"}, 1, "not found"},
      {{"delete", "HKLM"}, 2, "cannot be deleted"},
  };
  // Code 2 stands for input that reg cannot accept, code 1 for something not found. The number
  // 4294967296 is one more than a dword can hold, and "abc" has an odd count of hex digits.
  for (const Case& c : cases) {
    Result r = Reg(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(Reg({"help"}).code, 0);

  // A file with a bad line writes nothing at all.
  plat::testing::WriteFile(path("bad.txt"), "HKCU\\Software\\Good\tv\tdword\t1\nHKCU\\Software\\Bad\tv\n");
  Result bad = Reg({"import", path("bad.txt")});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("bad.txt:2:"), std::string::npos) << bad.err;
  EXPECT_EQ(Reg({"list", "HKCU\\Software\\Good"}).code, 1);

  // The value is set before TARVO_AS_USER is, because with it reg refuses writes to the machine
  // hive. Reading stays allowed, and the value must still be 1 after the refused write.
  ASSERT_EQ(Reg({"set", "HKLM\\Software\\M", "v", "dword", "1"}).code, 0);
  ::setenv("TARVO_AS_USER", "1", 1);
  Result denied = Reg({"set", "HKLM\\Software\\M", "v", "dword", "2"});
  EXPECT_EQ(denied.code, 3);
  EXPECT_NE(denied.err.find("access denied"), std::string::npos);
  EXPECT_EQ(Reg({"get", "HKLM\\Software\\M", "v"}).out, "1\n");
}

TEST_F(RegToolTest, ImportWritesTheWholeFileOrNothing) {
  // A user may write their own hive but not the machine's: the machine line refuses the file.
  plat::testing::WriteFile(path("both.txt"),
                           "HKCU\\Software\\Mine\tv\tdword\t1\n"
                           "HKCU\\Software\\Mine\\Empty\n"
                           "HKLM\\Software\\Shared\tv\tdword\t2\n");
  ::setenv("TARVO_AS_USER", "1", 1);
  Result denied = Reg({"import", path("both.txt")});
  EXPECT_EQ(denied.code, 3);
  EXPECT_NE(denied.err.find("HKLM\\Software\\Shared: access denied"), std::string::npos) << denied.err;
  // The user's own lines come before the refused one, so a line-by-line import would have left
  // this key behind.
  EXPECT_EQ(Reg({"list", "HKCU\\Software\\Mine"}).code, 1);
  ::unsetenv("TARVO_AS_USER");

  // The same file goes through once the variable is gone, so only the refusal had stopped it.
  Result imported = Reg({"import", path("both.txt")});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(Reg({"get", "HKCU\\Software\\Mine", "v"}).out, "1\n");
  // A line with only a key creates that key without values, so listing it succeeds.
  EXPECT_EQ(Reg({"list", "HKCU\\Software\\Mine\\Empty"}).code, 0);
  EXPECT_EQ(Reg({"get", "HKLM\\Software\\Shared", "v"}).out, "2\n");
}

}  // namespace
}  // namespace plat
