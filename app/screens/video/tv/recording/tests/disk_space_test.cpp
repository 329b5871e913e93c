#include "app/screens/video/tv/recording/disk_space.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/machine_root_fixture.h"

namespace video {
namespace {

TEST(DiskSpace, ThresholdIsComputedIn64BitWithTruncatingDivisions) {
  EXPECT_EQ(FreeSpaceThreshold(1600, 192000, 5), 164486400);
  EXPECT_EQ(FreeSpaceThreshold(1600, 192000, 1), 32897280);
  // 15000 * 1048576 overflows 32 bits; each division truncates before the next step.
  EXPECT_EQ(FreeSpaceThreshold(15000, 224000, 60), 17795520000);
  EXPECT_EQ(FreeSpaceThreshold(401, 0, 1), 7883977);  // 1051197 per second, not 1051200
  EXPECT_EQ(FreeSpaceThreshold(1, 3, 1), 19680);
}

TEST(DiskSpace, VerdictTable) {
  constexpr std::uint64_t MiB = 1048576;
  struct Case {
    std::uint64_t toCaller, totalFree;
    bool onDvdRam;
    bool warn, stop;
  } cases[] = {
      {2000 * MiB, 2000 * MiB, false, false, false},
      {150 * MiB, 150 * MiB, false, true, true},
      {600 * MiB, 600 * MiB, false, false, false},
      {512 * MiB, 512 * MiB, false, false, true},  // at most 512 MiB stops
      {513 * MiB, 513 * MiB, false, false, false},
      {100 * MiB, 5000 * MiB, false, true, true},  // blocks kept for the administrator do not count
      {100 * MiB, 100 * MiB, true, true, false},   // the DVD-RAM drive only warns
  };
  for (const auto& c : cases) {
    const DiskSpaceVerdict v = JudgeDiskSpace({c.toCaller, c.totalFree}, 164486400, c.onDvdRam);
    EXPECT_EQ(v.warn, c.warn) << c.toCaller / MiB << " " << c.totalFree / MiB;
    EXPECT_EQ(v.stop, c.stop) << c.toCaller / MiB << " " << c.totalFree / MiB;
  }
}

TEST(DiskSpace, TheNextCheckComesBeforeHalfTheRoomAboveTheStopMarkIsWritten) {
  constexpr std::uint64_t MiB = 1048576;
  const std::int64_t perSecond = FreeSpaceThreshold(1600, 192000, 1) / 60;  // 548,288 bytes
  struct Case {
    std::uint64_t toCaller, totalFree;
    std::int64_t bytesPerSecond;
    unsigned ms;
  } cases[] = {
      {5000 * MiB, 5000 * MiB, perSecond, 60000},        // far from the mark: once a minute
      {512 * MiB + 548288 * 40, 5000 * MiB, perSecond, 20000},  // 40 s of room: after 20 s
      {5000 * MiB, 512 * MiB + 548288 * 40, perSecond, 20000},  // the smaller of the two counts
      {512 * MiB + 548288, 5000 * MiB, perSecond, 1000},        // never more often than a second
      {100 * MiB, 100 * MiB, perSecond, 1000},                  // at the mark already
      {600 * MiB, 600 * MiB, 0, 60000},                         // no rate known
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextDiskCheckMs({c.toCaller, c.totalFree}, c.bytesPerSecond), c.ms) << c.toCaller << " " << c.totalFree;
}

// A real size-limited file system mounted for the test (root only; skipped where mounting is
// not allowed).
class MountedDiskTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    if (!image_.empty()) std::filesystem::remove(image_);
    MachineRootTest::TearDown();
  }
  bool MountTmpfs(const char* size) {
    mount_ = path("disk");
    std::filesystem::create_directories(mount_);
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("tmpfs", mount_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
  }
  // An ext4 file system of `mib` MiB keeping `reservedPercent` for the administrator.
  bool MountExt4(int mib, int reservedPercent) {
    mount_ = path("disk");
    std::filesystem::create_directories(mount_);
    image_ = path("disk.img");
    std::ofstream(image_).close();
    std::filesystem::resize_file(image_, std::uintmax_t(mib) * 1048576);  // sparse
    const std::string mkfs =
        "mkfs.ext4 -q -F -m " + std::to_string(reservedPercent) + " '" + image_ + "' >/dev/null 2>&1";
    if (std::system(mkfs.c_str()) != 0) return false;
    mounted_ = std::system(("mount -o loop '" + image_ + "' '" + mount_ + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted_;
  }
  void Fill(const std::string& name, std::size_t mib) {
    std::ofstream out(mount_ + "/" + name, std::ios::binary);
    const std::string block(1048576, 'r');
    for (std::size_t i = 0; i < mib; ++i) out << block;
  }
  // The statvfs figures the watch must agree with.
  DiskSpace Statvfs() const {
    struct statvfs st {};
    EXPECT_EQ(::statvfs(mount_.c_str(), &st), 0);
    return {std::uint64_t(st.f_bavail) * st.f_frsize, std::uint64_t(st.f_bfree) * st.f_frsize};
  }
  void ExpectSameAsStatvfs() {
    const auto read = ReadDiskSpace(mount_);
    ASSERT_TRUE(read);
    const DiskSpace st = Statvfs();
    EXPECT_EQ(read->freeToCaller, st.freeToCaller);
    EXPECT_EQ(read->totalFree, st.totalFree);
  }

  std::string mount_;
  std::string image_;
  bool mounted_ = false;
};

TEST_F(MountedDiskTest, AOneTouchRecordingWarnsThenStopsBeforeTheDiskIsFull) {
  if (!MountTmpfs("600m")) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const std::int64_t threshold = FreeSpaceThreshold(1600, 192000, 19);  // 625,048,320 bytes
  ExpectSameAsStatvfs();
  DiskSpaceVerdict v = JudgeDiskSpace(*ReadDiskSpace(mount_), threshold, false);
  EXPECT_FALSE(v.warn);
  EXPECT_FALSE(v.stop);
  Fill("a.mpg", 8);
  ExpectSameAsStatvfs();
  v = JudgeDiskSpace(*ReadDiskSpace(mount_), threshold, false);
  EXPECT_TRUE(v.warn);
  EXPECT_FALSE(v.stop);
  Fill("b.mpg", 80);
  ExpectSameAsStatvfs();
  v = JudgeDiskSpace(*ReadDiskSpace(mount_), threshold, false);
  EXPECT_TRUE(v.warn);
  EXPECT_TRUE(v.stop);
  EXPECT_FALSE(JudgeDiskSpace(*ReadDiskSpace(mount_), threshold, true).stop);
}

TEST_F(MountedDiskTest, SpaceKeptForTheAdministratorDoesNotDelayTheStop) {
  if (!MountExt4(1024, 50)) GTEST_SKIP() << "mounting an ext4 image is not allowed here";
  ExpectSameAsStatvfs();
  const DiskSpace space = *ReadDiskSpace(mount_);
  // More than 512 MiB free in total, but less than that left to write.
  ASSERT_GT(space.totalFree, kStopFreeBytes);
  ASSERT_LE(space.freeToCaller, kStopFreeBytes);
  EXPECT_TRUE(JudgeDiskSpace(space, FreeSpaceThreshold(1600, 192000, 5), false).stop);
}

}  // namespace
}  // namespace video
