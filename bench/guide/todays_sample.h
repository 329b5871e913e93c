// A fresh machine root with today's sample EPG folder and channel table, for the guide's
// benchmarks.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/time.h"
#include "tools/epggen/sample_folder.h"

namespace bench {

inline epggen::SampleOptions TodaysSampleInFreshRoot(const std::string& name, int days, int channels) {
  const std::string root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  ::setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  epggen::SampleOptions o;
  o.folder = root + "/EPG";
  o.channelTable = root + "/ChTable.dat";
  o.days = days;
  o.channels = channels;
  const SYSTEMTIME now = plat::GetLocalTime();
  o.year = now.wYear;
  o.month = now.wMonth;
  o.day = now.wDay;
  epggen::WriteSampleFolder(o);
  return o;
}

}  // namespace bench
