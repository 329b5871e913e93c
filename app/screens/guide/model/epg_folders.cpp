/*
 * Gets the EPG data folder from the registry and makes it ready for a file name to be appended; a
 * value that cannot be used comes out as an empty string.
 */
#include "app/screens/guide/model/epg_folders.h"

#include "platform/base/win_types.h"

namespace guide {

std::string ReadRegistryString(HKEY root, std::string_view key, std::string_view value) {
  std::string s;
  if (!plat::RegReadString(root, key, value, &s) || s.size() >= MAX_PATH) return {};
  return s;
}

void AppendBackslash(std::string& path) {
  if (path.empty() || path.back() == '\\' || path.back() == '/') return;
  path += path.front() == '/' ? '/' : '\\';
}

std::string GetEpgDataFolder() {
  std::string folder = ReadRegistryString(HKEY_LOCAL_MACHINE, kEpgKey, "EPG data");
  AppendBackslash(folder);
  return folder;
}

}  // namespace guide
