// The program's own location and the other platform's well-known folders, all on drive C:
// so that they follow the drive table.
#include "platform/fs/known_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/base/machine_root.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace plat::fs {

std::string GetKnownFolder(KnownFolder folder) {
  std::string user = "C:\\Users\\" + plat::CurrentUserName();
  std::string path;
  switch (folder) {
    case KnownFolder::CommonDocuments: path = "C:\\Users\\Public\\Documents"; break;
    case KnownFolder::CommonAppData: path = "C:\\ProgramData"; break;
    case KnownFolder::LocalAppData: path = user + "\\AppData\\Local"; break;
    case KnownFolder::RoamingAppData: path = user + "\\AppData\\Roaming"; break;
    case KnownFolder::Personal: path = user + "\\Documents"; break;
    case KnownFolder::MyPictures: path = user + "\\Pictures"; break;
    case KnownFolder::MyMusic: path = user + "\\Music"; break;
    case KnownFolder::MyVideo: path = user + "\\Videos"; break;
    case KnownFolder::Windows: path = "C:\\Windows"; break;
    case KnownFolder::ProgramFiles: path = "C:\\Program Files"; break;
  }
  // The result is not looked at: the path is returned even when the folder could not be made, and
  // the failure shows when the caller uses it.
  CreateDirectories(path);
  return path;
}

std::string GetProgramPath() {
  char buf[PATH_MAX];
  // readlink writes no terminating null, so the string is built from the returned length. An error
  // gives an empty path, which makes the folder and the name empty too.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string GetProgramFolder() { return FolderOf(GetProgramPath()); }

// Cut at the last dot: a program "tool.v2" is named "tool".
std::string GetProgramName() { return StemOf(GetProgramPath()); }

// For /x/build/bin/app this looks for /x/build/lib. When that is not a folder, the program's own
// folder is returned, so libraries can also lie beside the program.
std::string GetLibraryFolder() {
  std::string programFolder = GetProgramFolder();
  std::string lib = FolderOf(programFolder) + "/lib";
  struct stat st;
  if (::stat(lib.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return lib;
  return programFolder;
}

}  // namespace plat::fs
