// The stored drive table: one key per letter under the machine hive's "System\Drives".
// "Path" is the host folder (relative to the machine root unless it begins with "/"),
// "Type" the drive kind, "FileSystem", "Label", "Serial", "Media" 0 for an empty
// removable or optical drive, and "ReadOnly" 1 for a medium that cannot be written (a
// pressed DVD-Video disc or CD).
#include <algorithm>
#include <vector>

#include "platform/base/machine_root.h"
#include "platform/fs/fs_internal.h"
#include "platform/registry/registry.h"

namespace plat::fs::detail {

namespace {

// Parent of the per-letter keys: KeyOf('D') gives "System\Drives\D". KeyOf uses the letter as it
// comes, so callers pass it already in upper case.
constexpr const char* kDrivesKey = "System\\Drives";

std::string KeyOf(char letter) { return std::string(kDrivesKey) + "\\" + letter; }

// Asks for the size first, then reads into a buffer of that size. On failure or a type other than
// REG_SZ, *value stays untouched, which lets LoadDrive keep its defaults.
bool ReadString(HKEY key, std::string_view name, std::string* value) {
  DWORD type = REG_NONE, size = 0;
  if (plat::RegQueryValueEx(key, name, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  std::string text(size, '\0');
  if (plat::RegQueryValueEx(key, name, &type, text.data(), &size) != ERROR_SUCCESS) return false;
  // The stored size counts the terminator: "UDF" arrives as 4 bytes and is cut to 3. Without a
  // zero byte, find gives npos and min keeps the whole size.
  text.resize(std::min<std::size_t>(size, text.find('\0')));
  *value = std::move(text);
  return true;
}

bool ReadDword(HKEY key, std::string_view name, DWORD* value) {
  DWORD type = REG_NONE, read = 0, size = sizeof read;
  if (plat::RegQueryValueEx(key, name, &type, &read, &size) != ERROR_SUCCESS) return false;
  // A value of another type or length counts as absent, so the caller's default stands.
  if (type != REG_DWORD || size != sizeof read) return false;
  *value = read;
  return true;
}

LONG WriteString(HKEY key, std::string_view name, const std::string& value) {
  // The extra byte stores the terminating zero along with the text.
  return plat::RegSetValueEx(key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

LONG WriteDword(HKEY key, std::string_view name, DWORD value) {
  return plat::RegSetValueEx(key, name, REG_DWORD, &value, sizeof value);
}

}  // namespace

namespace {

// Only "Path" is required: a key without it, or with an empty one, is no drive. Each other value
// that is missing keeps the DriveInfo default, such as Fixed, "NTFS" or media present.
std::optional<DriveInfo> LoadDrive(char letter) {
  plat::RegKey key;
  if (key.open(HKEY_LOCAL_MACHINE, KeyOf(letter), KEY_READ) != ERROR_SUCCESS) return std::nullopt;
  DriveInfo d;
  d.letter = letter;
  std::string folder;
  if (!ReadString(key.get(), "Path", &folder) || folder.empty()) return std::nullopt;
  // "drives/d" becomes <machine root>/drives/d, while "/mnt/d" is taken as it stands.
  d.hostFolder = folder[0] == '/' ? folder : plat::MachineRoot() + "/" + folder;
  DWORD value = 0;
  if (ReadDword(key.get(), "Type", &value)) d.kind = static_cast<DriveKind>(value);
  ReadString(key.get(), "FileSystem", &d.fileSystem);
  ReadString(key.get(), "Label", &d.label);
  if (ReadDword(key.get(), "Serial", &value)) d.serial = value;
  if (ReadDword(key.get(), "Media", &value)) d.mediaPresent = value != 0;
  if (ReadDword(key.get(), "ReadOnly", &value)) d.readOnly = value != 0;
  return d;
}

}  // namespace

// Stops at the first value that fails and returns its error; values written before it stay in the
// hive.
LONG StoreDrive(const DriveInfo& d) {
  plat::RegKey key;
  LONG rc = key.create(HKEY_LOCAL_MACHINE, KeyOf(d.letter), KEY_ALL_ACCESS);
  if (rc != ERROR_SUCCESS) return rc;
  HKEY k = key.get();
  if ((rc = WriteString(k, "Path", d.hostFolder)) != ERROR_SUCCESS) return rc;
  if ((rc = WriteDword(k, "Type", static_cast<DWORD>(d.kind))) != ERROR_SUCCESS) return rc;
  if ((rc = WriteString(k, "FileSystem", d.fileSystem)) != ERROR_SUCCESS) return rc;
  if ((rc = WriteString(k, "Label", d.label)) != ERROR_SUCCESS) return rc;
  if ((rc = WriteDword(k, "Serial", d.serial)) != ERROR_SUCCESS) return rc;
  if ((rc = WriteDword(k, "ReadOnly", d.readOnly ? 1 : 0)) != ERROR_SUCCESS) return rc;
  return WriteDword(k, "Media", d.mediaPresent ? 1 : 0);
}

LONG StoreDriveMedia(char letter, bool present) {
  plat::RegKey key;
  // Opens rather than creates, so a letter that is not stored gives an error instead of a key
  // holding "Media" alone.
  LONG rc = key.open(HKEY_LOCAL_MACHINE, KeyOf(letter), KEY_ALL_ACCESS);
  if (rc != ERROR_SUCCESS) return rc;
  return WriteDword(key.get(), "Media", present ? 1 : 0);
}

LONG EraseDrive(char letter) { return plat::RegDeleteTree(HKEY_LOCAL_MACHINE, KeyOf(letter)); }

std::vector<DriveInfo> LoadStoredDrives() {
  // Every value of every drive: one snapshot of the hive, not a transaction per value.
  const plat::RegReadScope reads;
  std::vector<DriveInfo> drives;
  plat::RegKey key;
  // With no table the list is empty, and GetDrive then has just the built-in C: to offer.
  if (key.open(HKEY_LOCAL_MACHINE, kDrivesKey, KEY_READ) != ERROR_SUCCESS) return drives;
  std::string name;
  for (DWORD i = 0; plat::RegEnumKeyEx(key.get(), i, &name) == ERROR_SUCCESS; ++i) {
    // Keeps single-letter key names and folds them to upper case. CachedDrive indexes its 26 slots
    // by letter - 'A', so another character here would land outside the array.
    if (name.size() != 1) continue;
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') continue;
    if (std::optional<DriveInfo> d = LoadDrive(c)) drives.push_back(std::move(*d));
  }
  return drives;
}

}  // namespace plat::fs::detail
