// The demo machine for the tests of the started program: a copy of the one made once per build
// and day by tests/demo_template.sh (ctest makes it before these tests, as the demo_machine
// fixture; a test binary run by hand makes it on its first use and says so).
#pragma once

#include <functional>
#include <string>

namespace shelltest {

// Fills the machine root `root` with the demo machine; `pump` runs while it is made or copied,
// so that the test's windows stay answered however long a busy machine takes. Answers whether
// the machine is there.
bool CopyDemoMachine(const std::string& buildDir, const std::string& root, const std::function<void()>& pump = {});

}  // namespace shelltest
