// The program's folders and the pattern delete.
#include <string>

#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"

namespace settings {
namespace {

// Position of the last separator ('\' in the system's paths, '/' in host paths), or npos.
std::size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

BOOL GetProgramFolder(std::string& out) {
  std::string path = plat::fs::GetProgramPath();
  if (path.empty()) path = GetRegString(nullptr, kSection, "m_APFullName");
  if (path.empty()) return FALSE;
  std::size_t cut = LastSeparator(path);
  out = cut == std::string::npos ? path : path.substr(0, cut);
  return TRUE;
}

std::string GetSharedDataFolder() { return Services().GetSharedDataFolder(); }

BOOL GetUserDataFolder(std::string& out) {
  std::string base = plat::fs::GetKnownFolder(plat::fs::KnownFolder::LocalAppData);
  if (base.empty()) return FALSE;
  std::string folder = plat::fs::JoinPath(base, kProductFolderName);
  if (!plat::fs::IsDirectory(folder)) plat::fs::CreateDirectory(folder);
  out = folder;
  return TRUE;
}

void GetWorkFolder(std::string& out) {
  // The application's flag, tested once: asking never writes to the machine hive.
  if (IsMachineKeyWritable()) {
    std::string program = GetRegString(kMachineKey, kSection, "m_APFullName");
    std::size_t cut = LastSeparator(program);
    if (cut != std::string::npos && cut != 0) {
      out = program.substr(0, cut);
      return;
    }
  } else if (GetUserDataFolder(out)) {
    return;
  }
  out = plat::fs::GetCurrentDirectory();
}

std::string RemoveTrailingBackslash(std::string_view text) {
  if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  return std::string(text);
}

bool DeleteFilesByPattern(std::string_view folder, std::string_view pattern) {
  // An empty folder would make "\pattern", the root of the current drive.
  if (folder.empty()) return false;
  std::string search = std::string(folder) + "\\" + std::string(pattern);
  for (const plat::fs::FindEntry& entry : plat::fs::FindFiles(search)) {
    if (entry.isDirectory) continue;
    plat::fs::DeleteFile(std::string(folder) + "\\" + entry.name);
  }
  return true;
}

}  // namespace settings
