/*
 * Reads each regular file directly inside a folder, subfolders left out, and hands its bytes to
 * the entry under a trace that names the file.
 */
#include "platform/testing/corpus_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/testing/machine_root_fixture.h"

namespace plat::testing {

int ReplayCorpus(const std::string& folder, const FuzzEntry& entry) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    ADD_FAILURE() << "no corpus folder " << folder;
    return 0;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(folder))
    if (f.is_regular_file()) files.push_back(f.path());
  // A directory iterator promises no order; sorting the paths makes every replay run alike.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string bytes = ReadFile(f.string());
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  return static_cast<int>(files.size());
}

}  // namespace plat::testing
