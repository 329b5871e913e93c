// Case-blind name lookups in a folder, for finding programs and libraries. Private to the
// module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// The names in a folder, sorted (empty when it cannot be read).
std::vector<std::string> FolderEntries(const std::string& folder);

// The first entry of `folder` named one of `wanted` (in that order; the exact spelling
// before another case) that passes `accept`, as a host path; "" when none.
template <class Accept>
std::string FindEntry(const std::string& folder, std::initializer_list<std::string_view> wanted, Accept accept) {
  const std::vector<std::string> entries = FolderEntries(folder);
  for (std::string_view name : wanted) {
    for (bool exact : {true, false}) {
      for (const std::string& entry : entries) {
        bool same = exact ? entry == name : EqualsNoCase(entry, name);
        if (same && accept(folder + "/" + entry)) return folder + "/" + entry;
      }
    }
  }
  return "";
}

}  // namespace plat::detail
