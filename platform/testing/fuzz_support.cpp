#include "platform/testing/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/leak_suppressions.h"

extern "C" const char* __lsan_default_suppressions() { return plat::testing::kOutsideLibraryLeaks; }
// A failed check of an entry aborts: show where.
extern "C" const char* __asan_default_options() { return "handle_abort=1"; }

namespace plat::testing {

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

void RemoveRoot() {
  std::error_code ec;
  std::filesystem::remove_all(Root(), ec);
}

}  // namespace

const std::string& UseFuzzMachineRoot() {
  if (Root().empty()) {
    // In memory where the machine has it: the file layer syncs what it writes.
    std::error_code ec;
    const std::filesystem::path base =
        ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path(ec);
    std::string templ = (base / "tarvo-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) std::abort();
    Root() = templ;
    ::setenv("TARVO_MACHINE_ROOT", templ.c_str(), 1);
    ::unsetenv("TARVO_AS_USER");
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::atexit(RemoveRoot);
  }
  return Root();
}

}  // namespace plat::testing
