/*
 * Copies guide names into the channel table through a list indexed by channel number, so each
 * table entry needs just one lookup.
 */
#include "app/video/channels/guide_names.h"

#include <cstdlib>

namespace video {

void RefreshNames(chtable::CChannelTable& table, const std::vector<GuideChannelName>& guide) {
  constexpr int kMaxNumber = 65535;  // the guide's numbers come from outside data
  std::vector<std::string> names;
  for (const auto& g : guide) {
    const int n = std::atoi(g.numberText.c_str());  // atoi skips the leading blanks
    if (n < 0 || n > kMaxNumber) continue;
    if (static_cast<std::size_t>(n) >= names.size()) names.resize(std::size_t(n) + 1);
    // When a number occurs twice the later name wins, even an empty one, which then leaves the
    // entry's name alone.
    names[std::size_t(n)] = g.name;
  }
  for (chtable::CChannelTable::Position pos = table.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the entry's own position is kept for UpdateEntry.
    const chtable::CChannelTable::Position at = pos;
    chtable::ChannelTableEntry e = table.GetNext(pos);
    if (e.number >= 0 && static_cast<std::size_t>(e.number) < names.size() && !names[std::size_t(e.number)].empty()) {
      e.name = names[std::size_t(e.number)];
      table.UpdateEntry(at, e);
    }
  }
}

}  // namespace video
