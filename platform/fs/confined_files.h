// Changes confined to one folder (a service's data folder that its callers name paths in).
// Each works through a descriptor of the folder that holds the path's last component,
// opened and then checked to lie inside the confining folder, and names that component
// only relative to it: a link at the last
// component is never followed (a new file replaces it), and a folder swapped for a link
// after the path check is not used. `folder` and the paths are host paths, the paths
// already confined to the folder by their text. The confining folder itself may be named: it
// is found in the folder above it.
#pragma once

#include <string>
#include <string_view>

namespace plat::fs {

// Replaces the destination with a copy of the source (which must be a regular file that
// really lies inside, however it was reached); the copy keeps the source's last-write time.
bool ConfinedCopyFile(const std::string& folder, const std::string& from, const std::string& to);
bool ConfinedCreateDirectory(const std::string& folder, const std::string& path);
bool ConfinedDeleteFile(const std::string& folder, const std::string& path);
bool ConfinedRemoveDirectory(const std::string& folder, const std::string& path);
// Written whole to a new file that then replaces the old one.
bool ConfinedWriteFile(const std::string& folder, const std::string& path, std::string_view bytes);

}  // namespace plat::fs
