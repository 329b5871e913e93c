// epgserve: writes the EPG data service's tree (see service_tree.h) for an HTTP server.
//
//   epgserve <folder> [--days N] [--channels N] [--start YYYYMMDD] [--set CODE]... [--crlf]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/epgserve/service_tree.h"

// Exit codes: 0 when the tree is written, 1 when writing fails, 2 for bad arguments.
int main(int argc, char** argv) {
  epgserve::TreeOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Null at the last argument, so an option that lacks its value matches no branch and ends in
    // the usage text.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--days" && v) o.days = std::atoi(argv[++i]);
    else if (a == "--channels" && v) o.channels = std::atoi(argv[++i]);
    else if (a == "--set" && v) o.stationSets.push_back(std::atoi(argv[++i]));
    else if (a == "--crlf") o.crlf = true;
    else if (a == "--start" && v && std::strlen(v) == 8) {
      // Splits by decimal places: 20240501 gives 2024, 5 and 1. Only the length has been checked,
      // not that all eight are digits.
      const int d = std::atoi(argv[++i]);
      o.year = d / 10000;
      o.month = d / 100 % 100;
      o.day = d % 100;
    } else if (a[0] != '-' && o.folder.empty()) o.folder = a;
    else {
      std::fprintf(stderr,
                   "usage: epgserve <folder> [--days N] [--channels N] [--start YYYYMMDD] [--set CODE]... [--crlf]\n");
      return 2;
    }
  }
  // Also catches values that aren't numbers, since atoi turns them into 0.
  if (o.folder.empty() || o.days < 1 || o.channels < 1) {
    std::fprintf(stderr, "epgserve: a folder, at least one day and one channel are needed\n");
    return 2;
  }
  const int files = epgserve::WriteServiceTree(o);
  if (files < 0) {
    std::fprintf(stderr, "epgserve: cannot write to %s\n", o.folder.c_str());
    return 1;
  }
  std::printf("epgserve: %d files in %s\n", files, o.folder.c_str());
  return 0;
}
