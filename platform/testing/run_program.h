// Runs a program of the build as a second process and keeps what it printed, for tests that
// drive a tool end to end.
#pragma once

#include <string>
#include <vector>

namespace plat::testing {

struct ProgramRun {
  int exitCode = -1;  // -1 when it did not end by itself
  std::string out;    // standard output (and error, when asked for)
};

struct ProgramRunOptions {
  std::string folder;          // where it starts; empty: the test's own folder
  bool withErrorOutput = false;  // standard error into `out` as well
};

// `args` begins with the program's path; the environment is the test's (its machine root).
ProgramRun RunProgram(std::vector<std::string> args, const ProgramRunOptions& options = {});

}  // namespace plat::testing
