// The drive table: each letter A-Z stands for a host folder with a kind, a file-system
// name, a label and a serial number. It is kept in the machine hive under
// "System\Drives\<letter>"; C: defaults to <machine root>/drives/c as a fixed NTFS drive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/win_types.h"

namespace plat::fs {

// The other platform's drive type numbers, as GetDriveType answers them.
enum class DriveKind : UINT {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  Optical = 5,  // CD-ROM / DVD
  RamDisk = 6,
};

struct DriveInfo {
  char letter = 'C';  // upper case
  DriveKind kind = DriveKind::Fixed;
  std::string hostFolder;           // absolute host path of the drive's root
  std::string fileSystem = "NTFS";  // "NTFS", "UDF", "CDFS", "FAT32" ...
  std::string label;
  DWORD serial = 0;
  bool mediaPresent = true;  // removable and optical drives may be empty
  bool readOnly = false;     // the medium cannot be written (a pressed disc)
};

// Bit n set for each defined drive letter 'A'+n, as GetLogicalDrives answers.
DWORD GetLogicalDrives();
std::optional<DriveInfo> GetDrive(char letter);
// Defines or replaces a drive (administrator only; false otherwise). The host folder is
// created when missing.
bool SetDrive(const DriveInfo& drive);
// A medium put into or taken out of a defined drive: the drive's stored medium flag alone
// changes, never its folder or anything else (false for a drive that is not stored, or when
// the table may not be written).
bool SetDriveMedia(char letter, bool present);
bool RemoveDrive(char letter);
// The next question reads the stored table again: for a watcher that has been told another
// process changed it (this process's own changes are seen at once).
void ForgetDriveTable();

// GetDriveType of a root such as "C:\" (DriveKind::NoRootDir for an undefined letter).
DriveKind GetDriveType(std::string_view root);
// Volume information of a root: label, serial and file-system name; false when the drive
// is undefined or has no media.
bool GetVolumeInformation(std::string_view root, std::string* label, DWORD* serial, std::string* fileSystem);
// Free space of the drive or folder: for the caller, in total and free in total.
bool GetDiskFreeSpaceEx(std::string_view path, std::uint64_t* freeToCaller, std::uint64_t* total,
                        std::uint64_t* totalFree);

}  // namespace plat::fs
