// Pellatune stand-in, the channel set-up program: writes "ChTable.dat" for the demo
// tuner's channels into the folder named by the channel key's "Install Path" and exits.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"

namespace {

struct Channel {
  int number;
  int key;  // the tuner's physical channel
  const char* name;
  int stationCode;
};

// The demo tuner's terrestrial channels.
constexpr Channel kChannels[] = {{1, 1, "NHK総合", 31},   {3, 3, "NHK教育", 41},   {4, 4, "日本テレビ", 4},
                                 {6, 6, "TBSテレビ", 5},  {8, 8, "フジテレビ", 6}, {10, 10, "テレビ朝日", 7},
                                 {12, 12, "テレビ東京", 8}};

void Put32(std::string& s, std::int32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

}  // namespace

int main() {
  std::string folder;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path", &folder) ||
      folder.empty()) {
    std::fprintf(stderr, "Pellatune: no \"Install Path\" is set\n");
    return 1;
  }
  if (folder.back() != '\\' && folder.back() != '/') folder += folder.front() == '/' ? '/' : '\\';
  std::string table;
  for (const Channel& c : kChannels) {
    Put32(table, c.number);
    Put32(table, c.key);
    char name[32];
    plat::StoreCp932Field(name, sizeof name, c.name);
    table.append(name, sizeof name);
    Put32(table, c.number == 1 ? 1 : 0);  // current
    Put32(table, c.stationCode);
    table += std::string(16, '\0');
  }
  if (!plat::fs::CreateDirectories(folder) || !plat::fs::WriteFileAtomic(folder + "ChTable.dat", table)) {
    std::fprintf(stderr, "Pellatune: cannot write %sChTable.dat\n", folder.c_str());
    return 1;
  }
  return 0;
}
