// Pellatune stand-in, the channel set-up program: writes "ChTable.dat" for the demo
// tuner's channels into the folder named by the channel key's "Install Path" and exits.
#include <cstdio>
#include <string>

#include "outside/chtable/channel_table.h"
#include "platform/fs/files.h"

namespace {

struct Channel {
  int number;
  int key;  // the tuner's physical channel
  const char* name;
  int stationCode;
};

// The demo tuner's terrestrial channels.
constexpr Channel kChannels[] = {{1, 1, "NHK総合", 31},    {3, 3, "NHK教育", 41},   {4, 4, "日本テレビ", 4},
                                 {6, 6, "TBSテレビ", 5},   {8, 8, "フジテレビ", 6}, {10, 10, "テレビ朝日", 7},
                                 {12, 12, "テレビ東京", 8}};

}  // namespace

int main() {
  const std::string folder = chtable::GetChannelFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "Pellatune: no \"Install Path\" is set\n");
    return 1;
  }
  std::string table;
  for (const Channel& c : kChannels)
    table += chtable::ChannelRecord(c.number, c.key, c.name, c.number == 1 ? 1 : 0, c.stationCode);
  const std::string path = chtable::GetChannelTablePath();
  if (!plat::fs::CreateDirectories(folder) || !plat::fs::WriteFileAtomic(path, table)) {
    std::fprintf(stderr, "Pellatune: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
