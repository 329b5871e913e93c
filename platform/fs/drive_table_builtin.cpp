// Until the machine hive stores drives, the table holds only the built-in C: drive.
#include "platform/base/win_error.h"
#include "platform/fs/fs_internal.h"

namespace plat::fs::detail {

std::optional<DriveInfo> LoadDrive(char) { return std::nullopt; }
LONG StoreDrive(const DriveInfo&) { return ERROR_NOT_SUPPORTED; }
LONG EraseDrive(char) { return ERROR_NOT_SUPPORTED; }
std::vector<char> StoredDriveLetters() { return {}; }

}  // namespace plat::fs::detail
