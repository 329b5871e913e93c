#include "platform/testing/machine_root_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/time.h"

namespace plat::testing {

void MachineRootTest::SetUp() {
  const char* old = std::getenv("TARVO_MACHINE_ROOT");
  hadRoot_ = old != nullptr;
  if (old) savedRoot_ = old;
  std::string templ = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
  char* made = ::mkdtemp(templ.data());
  ASSERT_NE(made, nullptr);
  root_ = made;
  ::setenv("TARVO_MACHINE_ROOT", root_.c_str(), 1);
  ::unsetenv("TARVO_AS_USER");
}

void MachineRootTest::TearDown() {
  plat::SetTestClock(std::nullopt);
  if (hadRoot_) ::setenv("TARVO_MACHINE_ROOT", savedRoot_.c_str(), 1);
  else ::unsetenv("TARVO_MACHINE_ROOT");
  ::unsetenv("TARVO_AS_USER");
  if (!std::getenv("TARVO_KEEP_TEST_ROOT")) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
}

std::string MachineRootTest::BuildDir() {
  const char* env = std::getenv("TARVO_BUILD_DIR");
  return env ? env : "build";
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace plat::testing
