// Every library the README lists, loaded by a plain C host, called, unloaded and the host
// ended; and again with the host ending while the library is still loaded, so that its
// exit-time clean-up runs as the process goes. A library that crashes on any of these steps
// fails here.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/testing/machine_root_fixture.h"

namespace {

// The README's "Libraries (build/lib):" paragraph; "`libTarvoRes00.so` to `02`" names three.
std::vector<std::string> ListedLibraries() {
  const std::string readme = plat::testing::ReadFile(std::string(TARVO_SOURCE_DIR) + "/README.md");
  const std::size_t from = readme.find("Libraries (build/lib):");
  if (from == std::string::npos) return {};
  const std::string text = readme.substr(from, readme.find("\n\n", from) - from);
  std::vector<std::string> names;
  for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    open = close;
    if (name.rfind("lib", 0) != 0 || !name.ends_with(".so")) continue;
    names.push_back(name);
    // "`libX00.so` to `02`": the names up to that number, of the same width.
    if (text.compare(close + 1, 5, " to `") != 0) continue;
    const std::size_t last = text.find('`', close + 6);
    const std::size_t digits = name.find_last_not_of("0123456789", name.size() - 4) + 1;
    const std::string stem = name.substr(0, digits), first = name.substr(digits, name.size() - 3 - digits);
    for (int n = std::stoi(first) + 1; n <= std::stoi(text.substr(close + 6, last - close - 6)); ++n) {
      std::string number = std::to_string(n);
      names.push_back(stem + std::string(first.size() - std::min(first.size(), number.size()), '0') + number + ".so");
    }
    open = last;
  }
  return names;
}

class LibHostTest : public plat::testing::MachineRootTest {
 protected:
  // The host runs from the machine root, beside a link to the build's libraries (where the
  // device layer finds its drivers), with the schedule's entry folder beside it.
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_POWER", "record", 1);
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    std::filesystem::create_directories(path("bin/TVscd"));
    std::filesystem::copy_file(BuildDir() + "/bin/libhost", path("bin/libhost"));
    std::filesystem::create_directory_symlink(std::filesystem::absolute(BuildDir() + "/lib"), path("lib"));
    plat::testing::WriteFile(path("devices/QRMACPI"), "");  // the ACPI device is open
  }
  pid_t Start(const std::string& library, bool keep, const std::string& out) {
    std::vector<std::string> args{path("bin/libhost")};
    if (keep) args.push_back("--keep");
    args.push_back(BuildDir() + "/lib/" + library);
    pid_t pid = ::fork();
    if (pid == 0) {
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }
};

TEST_F(LibHostTest, EveryLibraryLoadsRunsUnloadsAndEnds) {
  const std::vector<std::string> libraries = ListedLibraries();
  ASSERT_GE(libraries.size(), 20u);
  for (bool keep : {false, true}) {
    std::map<std::string, pid_t> hosts;
    for (const std::string& library : libraries) {
      ASSERT_TRUE(std::filesystem::exists(BuildDir() + "/lib/" + library)) << library << " is listed but not built";
      hosts[library] = Start(library, keep, path("out-" + library));
    }
    for (const auto& [library, pid] : hosts) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      const std::string out = plat::testing::ReadFile(path("out-" + library));
      SCOPED_TRACE(library + (keep ? " kept loaded at exit" : " unloaded") + ":\n" + out);
      EXPECT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
      EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
      EXPECT_TRUE(out.ends_with("ok\n"));
    }
    // The schedule wrote its entry back to its file as it ended (the host cleared its mark).
    const std::string entry = plat::testing::ReadFile(path("bin/TVscd/20900101200000.wkm"));
    ASSERT_EQ(entry.size(), 4096u) << keep;
    EXPECT_EQ(entry[4095], 1) << keep;
    std::filesystem::remove(path("bin/TVscd/20900101200000.wkm"));
  }
}

}  // namespace
