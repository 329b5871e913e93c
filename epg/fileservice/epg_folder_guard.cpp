#include "epg/fileservice/epg_folder_guard.h"

#include "platform/fs/paths.h"
#include "platform/registry/registry.h"

namespace epg {

std::string EpgDataFolder() {
  std::string folder;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\EPG", "EPG data", &folder)) return {};
  return folder;
}

std::optional<std::string> ConfineToEpgFolder(std::string_view folder, std::string_view path) {
  if (folder.empty() || path.empty()) return std::nullopt;
  std::string folderHost = plat::fs::ToHostPath(folder);
  std::string host = plat::fs::ToHostPath(path);
  if (folderHost.empty() || host.empty()) return std::nullopt;
  std::string rest;
  if (host != folderHost) {
    std::string prefix = folderHost == "/" ? folderHost : folderHost + "/";
    if (host.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    rest = host.substr(prefix.size());
  }
  // The text is inside; the folder layer resolves the links on the way and answers
  // whether the real target still is.
  return plat::fs::ConfineToFolder(folderHost, rest);
}

}  // namespace epg
