// The main program's part of the channel table: the programme guide's names for its channels.
#pragma once

#include <string>
#include <vector>

#include "outside/chtable/channel_table.h"

namespace video {

// A channel of the guide's first day: its name and its " %02d " number text.
struct GuideChannelName {
  std::string name;
  std::string numberText;
};

// Gives the table's channels the guide's names: for each entry whose number has a non-empty
// name among the guide's channels, that name. Numbers outside 0..65535 are ignored.
void RefreshNames(chtable::CChannelTable& table, const std::vector<GuideChannelName>& guide);

}  // namespace video
