// Drive classification and the disc check.
#include <cctype>
#include <string>

#include "app/common/discs/disc_checks.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

// The static lives inside the function, so it is built at the first call and a reporter can be set
// even during another file's static initialisation.
std::function<void(const std::string&)>& Reporter() {
  static std::function<void(const std::string&)> reporter;
  return reporter;
}

void Report(bool show, const std::string& text) {
  if (show && Reporter()) Reporter()(text);
}

// Makes and removes a file of a fresh name in the folder. A name already present is never
// opened (another name is tried), so no user file is touched. False when nothing could be
// created there: the folder is not writable, whatever the reason.
bool CanCreateFileIn(std::string_view folder, LONG* error) {
  std::string host = plat::fs::ToHostPath(folder);
  if (host.empty()) {
    *error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  // The stem is the local time to the second, so two tests within one second start from the same
  // name. The bare stem is tried first, then "_1" up to "_99".
  std::string stem = plat::FormatSystemTime(plat::GetLocalTime(), "%y%m%d%H%M%S");
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = attempt == 0 ? stem : stem + "_" + std::to_string(attempt);
    std::string file = plat::fs::JoinPath(host, name);
    if (plat::fs::CreateNewFile(file)) {
      plat::fs::DeleteFile(file);
      return true;
    }
    *error = static_cast<LONG>(plat::GetLastError());
    // Only a name already taken is worth another attempt. Any other error would meet the next name
    // too, so it ends the test and its code goes to the caller.
    if (*error != ERROR_FILE_EXISTS) return false;
  }
  *error = ERROR_ALREADY_EXISTS;
  return false;
}

}  // namespace

void SetDiscErrorReporter(std::function<void(const std::string&)> reporter) { Reporter() = std::move(reporter); }

int MNDiskCheck(std::string_view path, int mode, std::int32_t* serial, bool showMessages) {
  if (path.empty()) return kDiskUnreadable;
  std::string root = std::string(1, path[0]) + ":\\";
  DWORD volumeSerial = 0;
  if (!plat::fs::GetVolumeInformation(root, nullptr, &volumeSerial, nullptr)) {
    // The error is fetched before Report runs, because the reporter's own calls could replace it.
    DWORD error = plat::GetLastError();
    Report(showMessages, plat::ErrorText(static_cast<LONG>(error)));
    return error == static_cast<DWORD>(ERROR_NOT_READY) ? kDiskNotReady : kDiskUnreadable;
  }
  bool network = plat::fs::GetDriveType(root) == plat::fs::DriveKind::Remote;
  // A network drive skips the comparison, matching the -1 that is stored for it below. The cast
  // turns a volume serial of 0x80000000 or more negative, just as it was when stored.
  if ((mode & kDiskCheckSerial) && !network && serial != nullptr &&
      static_cast<std::int32_t>(volumeSerial) != *serial) {
    Report(showMessages, "ディスクが違います.");
    return kDiskOtherDisc;
  }
  if (mode & kDiskCheckWritable) {
    LONG code = 0;
    if (!CanCreateFileIn(path, &code)) {
      Report(showMessages, plat::ErrorText(code));
      // Set after Report, so that the caller finds the write test's code and not one left by the
      // reporter.
      plat::SetLastError(static_cast<DWORD>(code));
      return kDiskWriteProtected;
    }
  }
  // Storing comes last: a failed check leaves *serial as it was, and with both serial bits set the
  // old value is compared before it is replaced.
  if ((mode & kDiskCheckStoreSerial) && serial != nullptr)
    *serial = network ? -1 : static_cast<std::int32_t>(volumeSerial);
  return kDiskOk;
}

BOOL MNGetDriveType(std::string_view path, int* kind, std::int32_t* serial) {
  if (path.size() < 2) {
    *kind = MEDIATYPE_UNKOWN;
    return FALSE;
  }
  std::string root = std::string(path.substr(0, 2)) + "\\";
  int changer = MNDVDChangerGetDrive();
  // A changer answer of 4 gives 'A' + 4 = 'E', which matches both "E:" and "e:". The range test
  // keeps the sum within A to Z and rules out the -1 of a missing changer.
  bool isChanger = changer >= 0 && changer <= 25 && std::toupper(static_cast<unsigned char>(path[0])) == 'A' + changer;
  switch (plat::fs::GetDriveType(root)) {
    case plat::fs::DriveKind::Removable:
    case plat::fs::DriveKind::Optical: *kind = isChanger ? MEDIATYPE_DVDCHANGER : MEDIATYPE_DVDRAM; break;
    case plat::fs::DriveKind::Fixed: *kind = isChanger ? MEDIATYPE_DVDCHANGER : MEDIATYPE_LOCALDISK; break;
    case plat::fs::DriveKind::Remote: *kind = isChanger ? MEDIATYPE_DVDCHANGER : MEDIATYPE_NETWORK; break;
    default: *kind = MEDIATYPE_UNKOWN; return FALSE;
  }
  std::int32_t value = 0;
  // *kind is already set here, so it holds the drive's kind even when the volume cannot be read;
  // *serial is written only on success.
  if (MNDiskCheck(path, kDiskCheckStoreSerial, &value, true) != kDiskOk) return FALSE;
  *serial = value;
  return TRUE;
}
