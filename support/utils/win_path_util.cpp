/*
 * Writes the Windows folder, its temp folder, or the path of the program or a module into a
 * caller's buffer. The path is first built whole as a string, then CopyWhole places it if it fits.
 * When it does not, GetWinDirPath leaves the buffer alone, GetTempFalderPath empties it and
 * GetAppPath cuts the text. The outcome is reported through Status.
 */
#include <cstring>
#include <string>

#include "include/sorvexutil.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/process/library.h"
#include "support/utils/status.h"

using sorvex::Status;

namespace {

// Copies text with its terminator when both fit.
bool CopyWhole(const std::string& text, char* buffer, UINT size) {
  // The size includes the terminator: 10 characters need 11 bytes.
  if (!buffer || text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

CWinPathUtil& CWinPathUtil::operator=(const CWinPathUtil&) = default;

DWORD CWinPathUtil::GetWinDirPath(char* buffer, UINT size) {
  const std::string folder = plat::fs::GetKnownFolder(plat::fs::KnownFolder::Windows);
  if (folder.empty()) return Status(ERROR_PATH_NOT_FOUND);
  return Status(CopyWhole(folder, buffer, size) ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER);
}

DWORD CWinPathUtil::GetTempFalderPath(char* buffer, UINT size) {
  const std::string folder = plat::fs::GetKnownFolder(plat::fs::KnownFolder::Windows);
  if (folder.empty()) return Status(ERROR_PATH_NOT_FOUND);
  if (CopyWhole(folder + "\\temp", buffer, size)) return Status(ERROR_SUCCESS);
  // A cut path would name another folder: give none.
  if (buffer && size > 0) buffer[0] = '\0';
  return Status(ERROR_INSUFFICIENT_BUFFER);
}

// Returns a length, not an error code: 0 on failure, and the full buffer size when the path was
// cut.
DWORD CWinPathUtil::GetAppPath(HINSTANCE module, char* buffer, UINT size) {
  const std::string path =
      plat::fs::ToSystemPath(module ? plat::GetModuleFileName(module) : plat::fs::GetProgramPath());
  if (path.empty()) {
    Status(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!buffer || size == 0) {
    Status(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (CopyWhole(path, buffer, size)) {
    Status(ERROR_SUCCESS);
    return DWORD(path.size());
  }
  std::memcpy(buffer, path.data(), size - 1);
  buffer[size - 1] = '\0';
  Status(ERROR_INSUFFICIENT_BUFFER);
  return size;
}
