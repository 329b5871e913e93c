/*
 * Walks the present drives in letter order and lets each search judge them. ForEachDrive writes a
 * letter into the caller's root, then calls a visitor that tests this same text by reference, so
 * root and number agree on a hit. A visitor answering true ends the walk. The mask and the
 * free-space search always answer false, so they cover all present drives and leave the root at
 * the last one.
 */
#include "app/common/settings/drive_search.h"

#include "platform/base/text.h"
#include "platform/fs/drives.h"

namespace settings {
namespace {

using plat::fs::DriveKind;

// Calls `visit` with each present drive's number, the root text set to its letter; stops
// when `visit` answers true and returns that number, else -1.
template <class Visit>
int ForEachDrive(std::string& root, Visit visit) {
  // An empty text has no first character to overwrite, so it gets a whole root first.
  if (root.empty()) root = "A:\\";
  const DWORD present = plat::fs::GetLogicalDrives();
  for (int n = 0; n < 26; ++n) {
    if ((present & (1u << n)) == 0) continue;
    root[0] = static_cast<char>('A' + n);
    if (visit(n)) return n;
  }
  return -1;
}

bool IsOptical(const std::string& root) { return plat::fs::GetDriveType(root) == DriveKind::Optical; }

bool FileSystemOf(const std::string& root, std::string* fileSystem, std::string* label = nullptr) {
  std::string ignoredLabel;
  DWORD serial = 0;
  return plat::fs::GetVolumeInformation(root, label ? label : &ignoredLabel, &serial, fileSystem);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void GetDefaultDriveRoot(std::string& root) { root = "D:\\"; }

DWORD GetOpticalDriveMask(std::string& root) {
  DWORD mask = 0;
  ForEachDrive(root, [&](int n) {
    if (IsOptical(root)) mask |= 1u << n;
    return false;
  });
  return mask;
}

int FindOpticalDrive(std::string& root) {
  return ForEachDrive(root, [&](int) {
    std::string fs;
    // The kind is tested first, so only optical drives are asked for volume information; one that
    // cannot be read is passed over and the walk goes on.
    if (!IsOptical(root) || !FileSystemOf(root, &fs)) return false;
    fs = plat::ToUpperAscii(fs);
    return StartsWith(fs, "UDF") || StartsWith(fs, "CDFS");
  });
}

int FindUdfDrive(std::string& root) {
  return ForEachDrive(root, [&](int) {
    std::string fs;
    if (!IsOptical(root) || !FileSystemOf(root, &fs)) return false;
    fs = plat::ToUpperAscii(fs);
    return StartsWith(fs, "UDFFS") || StartsWith(fs, "UDF");
  });
}

int FindAudioCdDrive(std::string& root) {
  return ForEachDrive(root, [&](int) {
    std::string fs, label;
    if (!IsOptical(root) || !FileSystemOf(root, &fs, &label)) return false;
    return fs == "CDFS" && label == "Audio CD";
  });
}

void FindLargestNtfsDrive(std::string& root, int* largest, int* second, const FreeSpaceQuery& freeSpace) {
  int best = kNoNtfsDrive;
  int previous = kNoNtfsDrive;
  std::uint64_t bestFree = 0;
  ForEachDrive(root, [&](int n) {
    std::string fs;
    if (!FileSystemOf(root, &fs) || fs != "NTFS") return false;
    if (plat::fs::GetDriveType(root) != DriveKind::Fixed) return false;
    std::uint64_t freeBytes = 0;
    bool known =
        freeSpace ? freeSpace(root, &freeBytes) : plat::fs::GetDiskFreeSpaceEx(root, &freeBytes, nullptr, nullptr);
    if (!known) return false;
    // With C 50, D 80 and E 100 GB free, the best goes from 2 to 3 to 4 and `second` ends as 3.
    // The old best must be saved before it is overwritten.
    if (freeBytes > bestFree) {  // a full drive is never chosen
      previous = best;
      best = n;
      bestFree = freeBytes;
    }
    return false;
  });
  if (largest) *largest = best;
  if (second) *second = previous;
}

}  // namespace settings
