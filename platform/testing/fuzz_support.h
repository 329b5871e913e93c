// What every libFuzzer target links (platform/testing/fuzz_support.cpp): the leak
// suppressions of the test executables, and a machine root of its own for targets whose
// code reads or writes the machine's files.
#pragma once

#include <string>

namespace plat::testing {

// Makes a fresh machine root in /dev/shm, else in the temporary folder (once per process), points
// TARVO_MACHINE_ROOT at it and removes it when the process exits; its host path.
const std::string& UseFuzzMachineRoot();

}  // namespace plat::testing
