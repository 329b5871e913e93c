/*
 * Measures the free space of a recording folder, judges it and says when to look again.
 * `ReadDiskSpace` supplies the figures that `JudgeDiskSpace` and `NextDiskCheckMs` both use, and
 * `FreeSpaceThreshold` gives the warning limit.
 */
#include "app/screens/video/tv/recording/disk_space.h"

#include <algorithm>

#include "platform/fs/drives.h"

namespace video {

std::int64_t FreeSpaceThreshold(int rate, int audioRate, int warnMinutes) {
  // Widened before multiplying, since a rate of 2048 would already overflow 32 bits.
  const std::int64_t perSecond = std::int64_t{rate} * 1048576 / 400 + audioRate;
  return perSecond * 60 / 8 * warnMinutes;
}

std::optional<DiskSpace> ReadDiskSpace(const std::string& folder) {
  DiskSpace s;
  if (folder.empty() || !plat::fs::GetDiskFreeSpaceEx(folder, &s.freeToCaller, nullptr, &s.totalFree))
    return std::nullopt;
  return s;
}

namespace {
std::uint64_t SpaceLeft(const DiskSpace& space) {
  return space.freeToCaller < space.totalFree ? space.freeToCaller : space.totalFree;
}
}  // namespace

DiskSpaceVerdict JudgeDiskSpace(const DiskSpace& space, std::int64_t threshold, bool onDvdRam) {
  DiskSpaceVerdict v;
  const std::uint64_t left = SpaceLeft(space);
  // The sign test guards the cast: a negative threshold would become a huge unsigned number and
  // warn every time.
  v.warn = threshold > 0 && space.freeToCaller < static_cast<std::uint64_t>(threshold);
  v.stop = !onDvdRam && left <= kStopFreeBytes;
  return v;
}

unsigned NextDiskCheckMs(const DiskSpace& space, std::int64_t bytesPerSecond) {
  const std::uint64_t left = SpaceLeft(space);
  if (bytesPerSecond <= 0) return kDiskCheckLongestMs;
  // Must precede the unsigned subtraction below, which would wrap around.
  if (left <= kStopFreeBytes) return kDiskCheckShortestMs;
  // Waits half the time until the stop limit: 100,000,000 bytes above it at 1,000,000 per second
  // give 50,000 ms before the clamp.
  const std::uint64_t ms = (left - kStopFreeBytes) * 1000 / 2 / std::uint64_t(bytesPerSecond);
  return unsigned(std::clamp<std::uint64_t>(ms, kDiskCheckShortestMs, kDiskCheckLongestMs));
}

}  // namespace video
