// A whole sample EPG data folder, for epggen, the tests and the benchmark.
#pragma once

#include <string>

namespace epggen {

struct SampleOptions {
  std::string folder;        // host path
  std::string channelTable;  // "ChTable.dat" to write; none when empty
  int days = 8;
  int channels = 40;
  int year = 2024, month = 5, day = 1;  // the first broadcast day
};

// The number of files written; -1 when a file cannot be written.
int WriteSampleFolder(const SampleOptions& o);

}  // namespace epggen
