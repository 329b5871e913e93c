// The EPG data service's tree, built from epggen's sample data so that any HTTP server can
// serve it to the loader:
//   index.html                    the service's page
//   list/NNNN/epglist.dat         per station set: "data/NNNN/<file>" lines of every station
//   list/NNNN/required.dat        per station set: "data/msg/..." lines
//   data/NNNN/                    a station's files and its epglist.dat ("data/NNNN/<file>")
//   data/etc/                     the common files, the two master files and epglist.dat
//   data/msg/                     message files, some in sub-folders
#pragma once

#include <string>
#include <vector>

namespace epgserve {

struct TreeOptions {
  std::string folder;  // host path of the tree's root
  int days = 2;
  int channels = 4;
  int year = 2024, month = 5, day = 1;
  std::vector<int> stationSets;  // station set codes that get a list/NNNN folder
  bool crlf = false;             // list lines end in CR LF
};

// The number of files written; -1 when a file cannot be written.
int WriteServiceTree(const TreeOptions& o);

}  // namespace epgserve
