// Which paths the file service may touch: the EPG data folder and what lies inside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace epg {

// The EPG data folder as the machine hive names it (HKLM "Software\MORVANE\Vistrum\EPG",
// "EPG data"); "" when not set.
std::string EpgDataFolder();

// The host path of `path` when, after mapping (drive letters, '\' to '/'), making
// absolute, applying ".." and resolving links, it is `folder` itself or lies inside it,
// compared by whole components ("EPG data2" is not inside "EPG data"); otherwise nothing.
std::optional<std::string> ConfineToEpgFolder(std::string_view folder, std::string_view path);

}  // namespace epg
