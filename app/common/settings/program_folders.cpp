// The program's folders and the pattern delete.
#include <string>

#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "platform/base/machine_root.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"

namespace settings {
namespace {

// The machine root's folder that stands for the program folder of a host-installed program.
constexpr const char* kHostProgramDataFolder = "programdata";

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
    out = cut != std::string::npos && cut != 0 ? program.substr(0, cut) : plat::fs::GetCurrentDirectory();
  } else if (!GetUserDataFolder(out)) {
    out = plat::fs::GetCurrentDirectory();
  }
  // A program in the host's own folders (a host path: as built here, or installed) keeps its
  // data in the machine root, so each machine (the demo's, a test's) has a library of its own
  // and the program folder stays as it was installed.
  if (!out.empty() && out.front() == '/') out = plat::MachineFolder(kHostProgramDataFolder);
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
