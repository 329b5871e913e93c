// Reading the channel table from its file (through platform/fs).
#include "app/video/channels/channel_table.h"
#include "platform/fs/files.h"

namespace video {

void CChannelTable::Load(const std::string& path) {
  if (path.empty()) return;
  if (auto bytes = plat::fs::ReadFile(path)) LoadFromBytes(*bytes);
}

}  // namespace video
