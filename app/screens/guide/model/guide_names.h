// The main program's part of the channel table: the programme guide's names for its channels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "outside/chtable/channel_table.h"

namespace video {

// A channel of the guide's first day: its name and its " %02d " number text.
struct GuideChannelName {
  std::string name;
  std::string numberText;
};

// The guide's channel names by number (the number text read as atoi does). Numbers outside
// 0..65535 come from damaged outside data and are left out; a later channel of a number wins.
std::map<int, std::string> GuideNameTable(const std::vector<GuideChannelName>& guide);
// The guide's non-empty name for a number, else `fallback`.
std::string GuideNameOr(const std::map<int, std::string>& names, int number, const std::string& fallback);

// Gives the table's channels the guide's names: for each entry whose number has a non-empty
// name among the guide's channels, that name. Numbers outside 0..65535 are ignored.
void RefreshNames(chtable::CChannelTable& table, const std::vector<GuideChannelName>& guide);

}  // namespace video
