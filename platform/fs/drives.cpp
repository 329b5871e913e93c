// The drive table as the system sees it: stored entries over the built-in C: drive.
#include "platform/fs/drives.h"

#include <sys/statvfs.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <mutex>

#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"
#include "platform/fs/fs_internal.h"

namespace plat::fs {

namespace {

// C: as a fresh machine has it.
DriveInfo DefaultDriveC() {
  // Fields not set here keep the DriveInfo defaults: media present and writable.
  DriveInfo d;
  d.letter = 'C';
  d.kind = DriveKind::Fixed;
  d.hostFolder = plat::MachineFolder("drives/c");
  d.fileSystem = "NTFS";
  d.label = "Local Disk";
  d.serial = 0x3C5A1E07;
  return d;
}

// Gives 'D' for both 'd' and 'D', and 0 for anything outside A-Z; callers take 0 as "no such
// drive".
char NormalLetter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

// The table is read from the hive at most once a second: every path resolution asks it,
// and it changes rarely. Changes made by this process are seen at once.
struct CachedTable {
  // The root the table was loaded under; a different root makes the table stale at once.
  std::string machineRoot;
  std::chrono::steady_clock::time_point loadedAt;
  // Slot 0 is A: and slot 25 is Z:; an empty slot means the hive stores no such drive.
  std::array<std::optional<DriveInfo>, 26> drives;
  bool valid = false;
};
// Guards g_table. It is held through a reload too, so other threads wait for the fresh table
// instead of loading it again.
std::mutex g_tableMutex;
CachedTable g_table;
constexpr std::chrono::seconds kTableLifetime{1};

// The letter must already be 'A' to 'Z', since it indexes the array directly. The answer is a copy
// made under the lock, so a later reload can't change it.
std::optional<DriveInfo> CachedDrive(char letter) {
  std::string root = plat::MachineRoot();
  // The steady clock keeps the table's age right when the system time is set.
  auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(g_tableMutex);
  if (!g_table.valid || g_table.machineRoot != root || now - g_table.loadedAt >= kTableLifetime) {
    // Emptied first, so a drive erased from the hive doesn't linger in its slot.
    g_table.drives = {};
    for (DriveInfo& d : detail::LoadStoredDrives())
      g_table.drives[static_cast<std::size_t>(d.letter - 'A')] = std::move(d);
    g_table.machineRoot = root;
    g_table.loadedAt = now;
    g_table.valid = true;
  }
  return g_table.drives[static_cast<std::size_t>(letter - 'A')];
}

void ForgetTable() {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  g_table.valid = false;
}

// The letter a root or path names ("C:\", "c:", "C:\Record"), or 0.
char LetterOf(std::string_view root) { return detail::HasDriveLetter(root) ? NormalLetter(root[0]) : 0; }

}  // namespace

DWORD GetLogicalDrives() {
  DWORD mask = 0;
  // C: answers even with an empty hive, so its bit is then the only one set: 1 << 2, or 4.
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (GetDrive(letter)) mask |= 1u << (letter - 'A');
  return mask;
}

void ForgetDriveTable() { ForgetTable(); }

std::optional<DriveInfo> GetDrive(char letter) {
  letter = NormalLetter(letter);
  if (!letter) return std::nullopt;
  std::optional<DriveInfo> stored = CachedDrive(letter);
  // A stored C: replaces the built-in one whole; the two are not merged field by field.
  if (stored) return stored;
  if (letter == 'C') return DefaultDriveC();
  return std::nullopt;
}

bool SetDrive(const DriveInfo& drive) {
  if (!plat::IsAdministrator()) return detail::Fail(ERROR_ACCESS_DENIED);
  DriveInfo d = drive;
  // Normalized before storing, so 'd' and 'D' name the same key.
  d.letter = NormalLetter(d.letter);
  if (!d.letter || d.hostFolder.empty()) return detail::Fail(ERROR_INVALID_PARAMETER);
  std::error_code ec;
  std::filesystem::create_directories(d.hostFolder, ec);
  LONG rc = detail::StoreDrive(d);
  // Comes before the check of rc because a failed store may already have changed some values. It
  // must follow the write: dropped earlier, the table could be reloaded with the old values.
  ForgetTable();
  if (rc != ERROR_SUCCESS) return detail::Fail(rc);
  return true;
}

bool SetDriveMedia(char letter, bool present) {
  letter = NormalLetter(letter);
  if (!letter) return detail::Fail(ERROR_INVALID_PARAMETER);
  LONG rc = detail::StoreDriveMedia(letter, present);
  ForgetTable();
  if (rc != ERROR_SUCCESS) return detail::Fail(rc);
  return true;
}

// Removing C: erases its stored entry only; GetDrive then answers with the built-in C: again.
bool RemoveDrive(char letter) {
  if (!plat::IsAdministrator()) return detail::Fail(ERROR_ACCESS_DENIED);
  letter = NormalLetter(letter);
  if (!letter) return detail::Fail(ERROR_INVALID_PARAMETER);
  LONG rc = detail::EraseDrive(letter);
  ForgetTable();
  if (rc != ERROR_SUCCESS) return detail::Fail(rc);
  return true;
}

DriveKind GetDriveType(std::string_view root) {
  // A root without a drive letter gives 0, which GetDrive turns down, so it ends as NoRootDir. An
  // empty optical drive still reports its kind.
  std::optional<DriveInfo> d = GetDrive(LetterOf(root));
  return d ? d->kind : DriveKind::NoRootDir;
}

bool GetVolumeInformation(std::string_view root, std::string* label, DWORD* serial, std::string* fileSystem) {
  std::optional<DriveInfo> d = GetDrive(LetterOf(root));
  if (!d) return detail::Fail(ERROR_PATH_NOT_FOUND);
  // The drive exists but is empty, so its error differs from that of an undefined letter. Any
  // output pointer may be null.
  if (!d->mediaPresent) return detail::Fail(ERROR_NOT_READY);
  if (label) *label = d->label;
  if (serial) *serial = d->serial;
  if (fileSystem) *fileSystem = d->fileSystem;
  return true;
}

bool GetDiskFreeSpaceEx(std::string_view path, std::uint64_t* freeToCaller, std::uint64_t* total,
                        std::uint64_t* totalFree) {
  LONG error = 0;
  std::string host = detail::ResolveHostPath(path, &error);
  if (host.empty()) return detail::Fail(error);
  struct statvfs st;
  if (::statvfs(host.c_str(), &st) != 0) return detail::FailErrno(errno);
  // Block counts are in f_frsize units; f_bsize stands in when that is 0. With 4096-byte units,
  // 1000 blocks are 4096000 bytes.
  std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
  // f_bavail leaves out blocks reserved for privileged users, which f_bfree below includes, so the
  // caller's figure can be smaller. The cast makes the product 64 bits wide.
  if (freeToCaller) *freeToCaller = static_cast<std::uint64_t>(st.f_bavail) * unit;
  if (total) *total = static_cast<std::uint64_t>(st.f_blocks) * unit;
  if (totalFree) *totalFree = static_cast<std::uint64_t>(st.f_bfree) * unit;
  return true;
}

}  // namespace plat::fs
