/*
 * Renames channel table entries after the guide: the guide's list becomes a map by number, then
 * the table is walked and an entry is written back when its name differs.
 */
#include "app/screens/guide/model/guide_names.h"

#include <cstdlib>

namespace video {

std::map<int, std::string> GuideNameTable(const std::vector<GuideChannelName>& guide) {
  constexpr int kMaxNumber = 65535;  // the guide's numbers come from outside data
  std::map<int, std::string> names;
  for (const auto& g : guide) {
    const int n = std::atoi(g.numberText.c_str());  // atoi skips the leading blanks
    if (n < 0 || n > kMaxNumber) continue;
    // A later empty name replaces an earlier one too; GuideNameOr then falls back to the table's
    // own name.
    names[n] = g.name;
  }
  return names;
}

std::string GuideNameOr(const std::map<int, std::string>& names, int number, const std::string& fallback) {
  const auto it = names.find(number);
  return it != names.end() && !it->second.empty() ? it->second : fallback;
}

void RefreshNames(chtable::CChannelTable& table, const std::vector<GuideChannelName>& guide) {
  const std::map<int, std::string> names = GuideNameTable(guide);
  for (chtable::CChannelTable::Position pos = table.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the entry's own position is kept for UpdateEntry.
    const chtable::CChannelTable::Position at = pos;
    chtable::ChannelTableEntry e = table.GetNext(pos);
    const std::string name = GuideNameOr(names, e.number, e.name);
    if (name != e.name) {
      e.name = name;
      table.UpdateEntry(at, e);
    }
  }
}

}  // namespace video
