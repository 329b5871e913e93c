// Whether a shared library of this file name is mapped in this process: the tests that keep
// large libraries out of a screen or a step look here (each case runs in a process of its
// own under ctest; a case skips itself when an earlier case of the same run mapped them).
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace plat::testing {

inline bool LibraryMapped(const std::string& file) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return false;
  char line[4096];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, maps)) found = std::strstr(line, ("/" + file).c_str()) != nullptr;
  std::fclose(maps);
  return found;
}

}  // namespace plat::testing
