// The program's own location and the known folders, mapped under the machine root.
#pragma once

#include <string>

namespace plat::fs {

enum class KnownFolder {
  CommonDocuments,  // <root>/drives/c/Users/Public/Documents   (all users' documents)
  CommonAppData,    // <root>/drives/c/ProgramData
  LocalAppData,     // <root>/drives/c/Users/<user>/AppData/Local
  RoamingAppData,   // <root>/drives/c/Users/<user>/AppData/Roaming
  Personal,         // <root>/drives/c/Users/<user>/Documents
  MyPictures,       // <root>/drives/c/Users/<user>/Pictures
  MyMusic,          // <root>/drives/c/Users/<user>/Music
  MyVideo,          // <root>/drives/c/Users/<user>/Videos
  Windows,          // <root>/drives/c/Windows
  ProgramFiles,     // <root>/drives/c/Program Files
};

// The folder's system path ("C:\Users\Public\Documents"), created when missing.
std::string GetKnownFolder(KnownFolder folder);

// The running program's full host path, its folder (no trailing separator) and its name
// without extension.
std::string GetProgramPath();
std::string GetProgramFolder();
std::string GetProgramName();
// Where the project's shared libraries are (build/lib beside build/bin).
std::string GetLibraryFolder();

}  // namespace plat::fs
