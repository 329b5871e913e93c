// The free-space watch of a running recording: the warning threshold from the recording's
// rates, and what a minute's check decides from the space left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace video {

// ((rate * 1048576 / 400 + audioRate) * 60 / 8) * warnMinutes bytes, in 64-bit integers with
// truncating divisions in that order: about `warnMinutes` of recording at the video rate
// (kbit/s index of the quality) and the sound's bit rate.
std::int64_t FreeSpaceThreshold(int rate, int audioRate, int warnMinutes);

// A hard-disk recording stops at this much space left.
inline constexpr std::uint64_t kStopFreeBytes = 536870912;  // 512 MiB

struct DiskSpace {
  std::uint64_t freeToCaller = 0;  // what this process may still write (statvfs f_bavail)
  std::uint64_t totalFree = 0;     // including blocks kept for the administrator (f_bfree)
};
// Of the file system holding `folder`; nullopt when it cannot be read.
std::optional<DiskSpace> ReadDiskSpace(const std::string& folder);

struct DiskSpaceVerdict {
  bool warn = false;
  bool stop = false;
};
// A recording to the hard disk warns below the threshold and stops at 512 MiB left, a
// one-touch recording as well as a reserved one: the disk must not fill under the recording.
// The space that counts is what the recording may still write, which on a file system that
// keeps blocks for the administrator is less than the total free. A recording on the DVD-RAM
// drive only warns.
DiskSpaceVerdict JudgeDiskSpace(const DiskSpace& space, std::int64_t threshold, bool onDvdRam);

// When a hard-disk recording's watch looks next: before half the room above the stop mark can
// have been written at `bytesPerSecond`, at least once a minute and at most once a second. A
// minute's recording can fill a disk that stands just above its stop mark.
inline constexpr unsigned kDiskCheckLongestMs = 60000, kDiskCheckShortestMs = 1000;
unsigned NextDiskCheckMs(const DiskSpace& space, std::int64_t bytesPerSecond);

}  // namespace video
