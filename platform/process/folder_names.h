// Where this program and the project's libraries are, and case-blind lookups in a folder.
// Private to the module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

// The folder of the running executable (no trailing '/').
std::string ProgramFolder();
// The project's library folder: <program folder>/../lib.
std::string LibraryFolder();

bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// '*' any run, '?' exactly one character; ASCII letters without case.
bool MatchesNoCase(std::string_view name, std::string_view pattern);

// The names in a folder, sorted (empty when it cannot be read).
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace plat::detail
