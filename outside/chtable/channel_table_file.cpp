// The channel table's file: where it lies, reading it and the bytes of its records.
#include <cstdint>

#include "outside/chtable/channel_table.h"
#include "platform/base/text.h"
#include "platform/base/win_types.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"

namespace chtable {

std::string GetChannelFolder() {
  std::string folder;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, kChannelKey, "Install Path", &folder) || folder.empty() ||
      folder.size() >= MAX_PATH)
    return {};
  // The first character picks the separator: "/srv/channel" gains '/', "C:\Tarvo\Channel" gains
  // '\'. An empty folder has already returned, so front() and back() have a character to read.
  if (folder.back() != '\\' && folder.back() != '/') folder += folder.front() == '/' ? '/' : '\\';
  return folder;
}

std::string GetChannelTablePath() {
  std::string folder = GetChannelFolder();
  return folder.empty() ? folder : folder + "ChTable.dat";
}

std::string ChannelRecord(int number, int key, std::string_view name, int current, int extra) {
  std::string r;
  auto put32 = [&r](int v) {
    // Low byte first whatever the host's own order: 0x10004 is stored as 04 00 01 00. The unsigned
    // cast lets a key of -1 shift cleanly into four FF bytes.
    for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  };
  put32(number);
  put32(key);
  char field[32];
  plat::StoreCp932Field(field, sizeof field, name);
  r.append(field, sizeof field);
  put32(current);
  put32(extra);
  // The reserved bytes complete the record: 4 + 4 + 32 + 4 + 4 + 16 = 64.
  r += std::string(16, '\0');
  return r;
}

void CChannelTable::Load(const std::string& path) {
  if (path.empty()) return;
  if (auto bytes = plat::fs::ReadFile(path)) LoadFromBytes(*bytes);
}

}  // namespace chtable
