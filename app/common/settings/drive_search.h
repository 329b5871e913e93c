// Drive searches over the system's drives. Each takes a caller's root text such as "D:\"
// whose first character it overwrites with each letter tried, A to Z, of the drives
// present; a found drive's letter is left there. Drive numbers count from 0 for A:.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace settings {

inline constexpr int kNoNtfsDrive = 0xFFFF;

// Writes "D:\".
void GetDefaultDriveRoot(std::string& root);
// Bit n set for each optical drive n.
DWORD GetOpticalDriveMask(std::string& root);
// The first optical drive with readable volume information whose file system begins with
// "UDF" or "CDFS" (without case); -1 when none.
int FindOpticalDrive(std::string& root);
// The first optical drive whose file system begins with "UDFFS" or "UDF"; -1 when none.
int FindUdfDrive(std::string& root);
// The first optical drive holding an audio CD (file system exactly "CDFS", label exactly
// "Audio CD"); -1 when none.
int FindAudioCdDrive(std::string& root);

// Free space available to the caller on a root; false when it cannot be read.
using FreeSpaceQuery = std::function<bool(std::string_view root, std::uint64_t* freeBytes)>;
// Over the fixed drives whose file system is exactly "NTFS" and whose free space can be
// read, in letter order: a drive with strictly more free space than the best so far
// becomes the best and the previous best becomes `second`. So `second` is the best before
// the last change, not the second largest: C 100 GB, D 50 GB gives no second. Both are
// kNoNtfsDrive when there is none. The free space comes from the drive unless a query is
// given.
void FindLargestNtfsDrive(std::string& root, int* largest, int* second, const FreeSpaceQuery& freeSpace = {});

}  // namespace settings
