/*
 * Prepares a machine for its first use by writing folder choices to the machine key, creating
 * those folders and entering the program for start at logon. RunFirstRun drives it: the access
 * test comes first, then the channel set-up, the folders, the done mark and last the logon entry.
 * The logon helpers share one name, taken from the program's file name, so the registry value and
 * the desktop entry match.
 */
#include "app/common/app/first_run.h"

#include <cctype>
#include <cstdlib>

#include "app/common/settings/settings_readers.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"

namespace shell {

namespace {

// Folder `leaf` under the shared folder, or on the largest NTFS drive when that is another
// drive than the shared folder's.
std::string ChooseFolder(const std::string& shared, int drive, const char* leaf) {
  const std::string underShared = shared + "\\" + leaf;
  // No usable drive index means staying under the shared folder. Index 3 gives "D:\Record", unless
  // the shared folder is itself on D:, where its own subfolder is used.
  if (drive == settings::kNoNtfsDrive || drive < 0 || drive > 25) return underShared;
  const char letter = static_cast<char>('A' + drive);
  if (!shared.empty() && std::toupper(static_cast<unsigned char>(shared.front())) == letter) return underShared;
  return std::string(1, letter) + ":\\" + leaf;
}

// The value is written before the folder is made, so the setting stands even if the creation
// fails.
void StoreFolder(const char* name, const std::string& folder) {
  settings::SetRegString(settings::kMachineKey, name, folder);
  plat::fs::CreateDirectories(folder);  // a folder that cannot be made is not fatal
}

std::string FileNameWithoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place is part of the name and stays; otherwise the last extension goes:
  // "C:\App\View.exe" gives "View".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Quoted as an argument of the entry's Exec key: inside double quotes '"', '`', '$' and
// '\' take a backslash, then the value's own escape doubles every backslash; '%' is "%%".
std::string QuoteExecArgument(const std::string& path) {
  std::string q = "\"";
  for (char c : path) {
    // A backslash comes out as four, a dollar sign as two backslashes and itself, and "50%" as
    // "50%%".
    if (c == '"' || c == '`' || c == '$') q += "\\\\";
    else if (c == '\\') q += "\\\\\\";
    if (c == '%') q += '%';
    q += c;
  }
  return q + "\"";
}

}  // namespace

FirstRunResult RunFirstRun(const FirstRunEnv& env) {
  // A missing test counts as no access, and the return comes before anything is changed.
  if (!env.canWriteMachineKey || !env.canWriteMachineKey()) return FirstRunResult::NoMachineAccess;
  if (env.runChannelSetup) env.runChannelSetup();
  const std::string& shared = env.sharedDataFolder;
  StoreFolder("m_VCRPlayBufferDir", settings::RemoveTrailingBackslash(shared + "\\Buffer"));

  std::string root = "C:\\";
  int largest = settings::kNoNtfsDrive, second = settings::kNoNtfsDrive;
  settings::FindLargestNtfsDrive(root, &largest, &second, env.freeSpace);
  StoreFolder("m_VCRRecFileDir", ChooseFolder(shared, largest, "Record"));
  // Without a second NTFS drive this value is left untouched.
  if (second != settings::kNoNtfsDrive) StoreFolder("m_VCRRecFileDir2", ChooseFolder(shared, second, "Record"));
  StoreFolder("m_Pic_DcfCopyPath", ChooseFolder(shared, largest, "Image"));
  // Written after the folder values, so a run that ends before this point leaves no done mark. The
  // logon entry's result does not change the Done answer.
  settings::SetRegString(settings::kMachineKey, "m_ExecFirst", "1");
  if (!env.programPath.empty() && env.ringSupported) RegisterAutostart(env.programPath);
  return FirstRunResult::Done;
}

std::string AutostartFolder() {
  // A variable set to an empty string counts as unset.
  const char* dir = std::getenv("TARVO_XDG_AUTOSTART_DIR");
  return dir && *dir ? dir : "/etc/xdg/autostart";
}

std::string AutostartEntry(const std::string& programPath) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=TarvoFen View\n"
         "Exec=" +
         QuoteExecArgument(programPath) +
         " -RING\n"
         "NoDisplay=true\n";
}

std::string AutostartName(const std::string& programPath) { return FileNameWithoutExtension(programPath); }

// The registry value and the desktop file are both attempted even when the first fails; true needs
// both.
bool RegisterAutostart(const std::string& programPath) {
  const std::string name = AutostartName(programPath);
  const bool stored = settings::SetRegString(kRunKey, name.c_str(), "\"" + programPath + "\" -RING");
  const std::string folder = AutostartFolder();
  const bool written = plat::fs::CreateDirectories(folder) &&
                       plat::fs::WriteFileAtomic(folder + "/" + name + ".desktop", AutostartEntry(programPath));
  return stored && written;
}

}  // namespace shell
