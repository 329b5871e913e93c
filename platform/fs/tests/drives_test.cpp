/*
 * Checks the answers of the drive functions on a machine whose table has not been changed: C is
 * there by default, and a letter without a drive is reported as absent, not as an error in the
 * query itself.
 */
#include "platform/fs/drives.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/base/win_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

using plat::testing::MachineRootTest;

class DrivesTest : public MachineRootTest {};

TEST_F(DrivesTest, FreshMachineHasOnlyTheDefaultC) {
  EXPECT_EQ(GetLogicalDrives(), 1u << 2);
  std::optional<DriveInfo> c = GetDrive('c');
  ASSERT_TRUE(c);
  EXPECT_EQ(c->letter, 'C');
  EXPECT_EQ(c->hostFolder, path("drives/c"));
  EXPECT_EQ(GetDriveType("C:\\"), DriveKind::Fixed);
  EXPECT_EQ(GetDriveType("c:"), DriveKind::Fixed);
  std::string label, fileSystem;
  DWORD serial = 0;
  ASSERT_TRUE(GetVolumeInformation("C:\\", &label, &serial, &fileSystem));
  EXPECT_EQ(label, "Local Disk");
  EXPECT_EQ(fileSystem, "NTFS");
  EXPECT_NE(serial, 0u);
  // The serial must not be made up anew per call, so two separate lookups have to agree.
  EXPECT_EQ(serial, GetDrive('C')->serial);  // the same on every call

  EXPECT_FALSE(GetDrive('D'));
  EXPECT_EQ(GetDriveType("D:\\"), DriveKind::NoRootDir);
  EXPECT_FALSE(GetVolumeInformation("D:\\", &label, &serial, &fileSystem));
  // A character that is no letter gives an empty optional too.
  EXPECT_FALSE(GetDrive('1'));
}

}  // namespace
}  // namespace plat::fs
