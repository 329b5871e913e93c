/*
 * Starts a small child program in its various modes and checks what the process functions report
 * about it, from start to exit code. The child's behaviour is steered by its arguments and by
 * files it writes or waits for, so the tests need no guessed delays. A started process is ended or
 * waited for before its handle is closed. Other tests look up programs by name, check the
 * permission bits of new files, and read the process list and this program's own command line.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/process/process.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class ProcessTest : public plat::testing::MachineRootTest {
 protected:
  static std::string Child() { return BuildDir() + "/tests/TplatChild"; }
};

TEST_F(ProcessTest, ArgumentsReachTheProgramExactlyAsGiven) {
  // Each of these would change if a shell or a quoting step came between: spaces split, "$HOME"
  // and "*" expand, ";" starts a new command, and the empty argument vanishes.
  const std::vector<std::string> args = {"two words",       "\"quoted\"", "it's", "back\\slash", "$HOME",
                                         "; rm -rf /tmp/x", "*",          "",     " -getmail"};
  std::vector<std::string> argv = {Child(), "args", path("args.out")};
  argv.insert(argv.end(), args.begin(), args.end());
  // Waiting makes sure that the child has finished writing the file before it is read below.
  HANDLE h = plat::StartProcess(argv, {.show = false, .wait = true});
  ASSERT_NE(h, nullptr);
  // Starts at 259 so that the 0 expected below must come from the call.
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(plat::GetExitCodeProcess(h, &code));
  EXPECT_EQ(code, 0u);
  plat::CloseHandle(h);

  std::string written = plat::testing::ReadFile(path("args.out"));
  std::vector<std::string> received;
  // The child ends each argument with a NUL, so the empty one shows as two NULs in a row and still
  // gives an entry.
  for (std::size_t start = 0; start < written.size();) {
    std::size_t end = written.find('\0', start);
    received.push_back(written.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(received, args);
}

TEST_F(ProcessTest, ExitCodeIsStillActiveUntilTheProgramEnds) {
  // The child polls for the file "go" and can't end before the test writes it, so the checks for a
  // running program can't come too late.
  HANDLE h = plat::StartProcess({Child(), "wait-for", path("go"), "7"});
  ASSERT_NE(h, nullptr);
  EXPECT_NE(plat::GetProcessId(h), 0u);
  DWORD code = 0;
  EXPECT_TRUE(plat::GetExitCodeProcess(h, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // A timeout of 0 looks at the state without waiting.
  EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_TIMEOUT);

  plat::testing::WriteFile(path("go"), "");
  EXPECT_EQ(plat::WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(plat::GetExitCodeProcess(h, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(plat::WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // stays signalled
  plat::CloseHandle(h);
}

TEST_F(ProcessTest, TerminatedProgramReportsTheGivenCode) {
  HANDLE h = plat::StartProcess({Child(), "sleep"}, {.newProcessGroup = true});
  ASSERT_NE(h, nullptr);
  // UINT(-1) is 0xFFFFFFFF, far more than the 8 bits of an ordinary POSIX exit status, so this
  // checks that the full 32-bit code comes back.
  EXPECT_TRUE(plat::TerminateProcess(h, UINT(-1)));
  // The program must have ended before the code is read and before the second TerminateProcess,
  // which is expected to fail for that reason.
  EXPECT_EQ(plat::WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  plat::GetExitCodeProcess(h, &code);
  EXPECT_EQ(code, 0xFFFFFFFFu);
  EXPECT_FALSE(plat::TerminateProcess(h, 1));
  plat::CloseHandle(h);
}

TEST_F(ProcessTest, MissingProgramIsAnError) {
  EXPECT_EQ(plat::StartProcess({path("no-such-program")}), nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  // An empty vector has no argv[0] to start, which is a wrong parameter and not a missing file.
  EXPECT_EQ(plat::StartProcess({}), nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(ProcessTest, ProgramsAreFoundByBareNameInTheProgramFolderOnly) {
  const std::string expected = BuildDir() + "/tests/TplatChild";
  struct Case {
    const char* name;
    bool found;
    LONG error;
  };
  // The refused names include "../tests/TplatChild" and "tests/TplatChild", which lead towards a
  // real program: the form of the name decides, not whether a file is there.
  const Case cases[] = {
      {"TplatChild", true, 0},
      {"tplatchild.EXE", true, 0},
      {"TPLATCHILD", true, 0},
      {"NoSuchProgram.exe", false, ERROR_FILE_NOT_FOUND},
      {"../tests/TplatChild", false, ERROR_INVALID_NAME},
      {"tests/TplatChild", false, ERROR_INVALID_NAME},
      {"..\\TplatChild.exe", false, ERROR_INVALID_NAME},
      {"..", false, ERROR_INVALID_NAME},
      {"", false, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    std::string found = plat::FindProgram(c.name);
    if (c.found) {
      // The expected path is made canonical first, so links in the build folder's path don't count
      // as a difference.
      EXPECT_EQ(std::filesystem::path(found), std::filesystem::canonical(expected)) << c.name;
    } else {
      EXPECT_EQ(found, "") << c.name;
      EXPECT_EQ(plat::GetLastError(), DWORD(c.error)) << c.name;
    }
  }
}

TEST_F(ProcessTest, ProgramFilesAreTakenAsTheyAreSpelt) {
  const std::string script = path("Run.sh"), plain = path("data.txt");
  plat::testing::WriteFile(script, "#!/bin/sh\n");
  plat::testing::WriteFile(plain, "x");
  // WriteFile alone isn't relied on for the modes: the script gets the x bit here and the data
  // file is set to read and write only.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(plat::IsProgramFile(Child()));
  EXPECT_TRUE(plat::IsProgramFile(script));
  EXPECT_FALSE(plat::IsProgramFile(path("run.sh")));  // no case matching
  EXPECT_FALSE(plat::IsProgramFile(path("missing")));
  EXPECT_FALSE(plat::IsProgramFile(plain));  // no x bit: not even root may run it
}

TEST_F(ProcessTest, FileCreationMaskTakesBitsFromNewFiles) {
  // The mask belongs to the whole process, so the former one is kept and put back before "shared"
  // is written; otherwise later tests would make private files too.
  const unsigned before = plat::SetFileCreationMask(077);
  plat::testing::WriteFile(path("private"), "x");
  EXPECT_EQ(plat::SetFileCreationMask(before), 077u);
  plat::testing::WriteFile(path("shared"), "x");
  using std::filesystem::perms;
  // A new file asks for 0666, and 0666 without the bits of 077 is 0600.
  EXPECT_EQ(std::filesystem::status(path("private")).permissions() & perms::all,
            perms::owner_read | perms::owner_write);
  // With a usual mask of 022 this comes to 0644; the test takes whatever mask was set before.
  EXPECT_EQ(std::filesystem::status(path("shared")).permissions() & perms::all, perms(0666 & ~before));
}

TEST_F(ProcessTest, ProcessListAndCommandLine) {
  // The sleeping child stays alive until it is killed, so it must be in the list taken next.
  HANDLE h = plat::StartProcess({Child(), "sleep"});
  ASSERT_NE(h, nullptr);
  std::vector<plat::ProcessEntry> list = plat::ListProcesses();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const plat::ProcessEntry& p) { return p.pid == plat::GetProcessId(h); });
  ASSERT_NE(it, list.end());
  EXPECT_EQ(it->name, "TplatChild");
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; }));
  // The child never ends by itself, so it is killed and waited for here.
  plat::TerminateProcess(h, 1);
  plat::WaitForSingleObject(h, INFINITE);
  plat::CloseHandle(h);

  std::vector<std::string> args = plat::GetCommandLineArgs();
  // Stops the test on an empty list, since args[0] is read next.
  ASSERT_FALSE(args.empty());
  EXPECT_TRUE(args[0].ends_with("platform_process_tests")) << args[0];
}

}  // namespace
