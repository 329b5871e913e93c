// epggen: writes a sample EPG data folder as the data service delivers it (time table,
// genre table, service information, and per station and day a programme, detail and
// sometimes a channel text file, all scrambled and compressed) and a matching channel
// table.
//
//   epggen <folder> [--days N] [--channels N] [--start YYYYMMDD] [--chtable <file>]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "epg/stations/station_table.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "tools/epggen/sample_folder.h"

int main(int argc, char** argv) {
  epggen::SampleOptions o;
  const SYSTEMTIME now = plat::GetLocalTime();
  o.year = now.wYear;
  o.month = now.wMonth;
  o.day = now.wDay;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--days" && v) o.days = std::atoi(argv[++i]);
    else if (a == "--channels" && v) o.channels = std::atoi(argv[++i]);
    else if (a == "--chtable" && v) o.channelTable = argv[++i];
    else if (a == "--start" && v && std::strlen(v) == 8) {
      const int d = std::atoi(argv[++i]);
      o.year = d / 10000;
      o.month = d / 100 % 100;
      o.day = d % 100;
    } else if (a[0] != '-' && o.folder.empty()) o.folder = a;
    else {
      std::fprintf(stderr, "usage: epggen <folder> [--days N] [--channels N] [--start YYYYMMDD] [--chtable file]\n");
      return 2;
    }
  }
  if (o.folder.empty() || o.days < 1 || o.channels < 1 || o.channels > int(epg::kStationCount)) {
    std::fprintf(stderr, "epggen: a folder, at least one day and 1-%u channels are needed\n", epg::kStationCount);
    return 2;
  }
  const int files = epggen::WriteSampleFolder(o);
  if (files < 0) {
    std::fprintf(stderr, "epggen: cannot write to %s\n", o.folder.c_str());
    return 1;
  }
  std::printf("epggen: %d files in %s\n", files, o.folder.c_str());
  return 0;
}
