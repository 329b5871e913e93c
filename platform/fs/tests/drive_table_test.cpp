#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/base/win_error.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

using plat::testing::MachineRootTest;

class DriveTableTest : public MachineRootTest {
 protected:
  // Changing the table takes an administrator: make this user's group the machine's
  // administrators when the tests do not run as root.
  void SetUp() override {
    MachineRootTest::SetUp();
    if (struct group* g = ::getgrgid(::getegid())) plat::testing::WriteFile(path("admin-group"), g->gr_name);
  }

  DriveInfo Drive(char letter, DriveKind kind, const std::string& folder, const char* fileSystem, bool media) {
    DriveInfo d;
    d.letter = letter;
    d.kind = kind;
    d.hostFolder = path(folder);
    d.fileSystem = fileSystem;
    d.label = media ? "Audio CD" : "";
    d.serial = 0x1234ABCD;
    d.mediaPresent = media;
    return d;
  }
};

TEST_F(DriveTableTest, DefinedDrivesMapPathsAndAnswerVolumeQueries) {
  ASSERT_TRUE(SetDrive(Drive('e', DriveKind::Optical, "discs/e", "CDFS", true)));
  ASSERT_TRUE(SetDrive(Drive('R', DriveKind::Remote, "net/r", "NTFS", true)));
  EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 4) | (1u << 17));
  EXPECT_EQ(GetDriveType("E:\\"), DriveKind::Optical);
  EXPECT_EQ(GetDriveType("r:"), DriveKind::Remote);
  std::string label, fileSystem;
  DWORD serial = 0;
  ASSERT_TRUE(GetVolumeInformation("e:\\", &label, &serial, &fileSystem));
  EXPECT_EQ(label, "Audio CD");
  EXPECT_EQ(fileSystem, "CDFS");
  EXPECT_EQ(serial, 0x1234ABCDu);

  plat::testing::WriteFile(path("discs/e/TRACK01.CDA"), "t");
  EXPECT_EQ(ToHostPath("E:\\track01.cda"), path("discs/e/TRACK01.CDA"));
  EXPECT_EQ(ToSystemPath(path("discs/e/TRACK01.CDA")), "E:\\TRACK01.CDA");
  EXPECT_TRUE(IsFile("E:\\Track01.cda"));

  ASSERT_TRUE(RemoveDrive('E'));
  EXPECT_EQ(GetDriveType("E:\\"), DriveKind::NoRootDir);
  EXPECT_EQ(ToHostPath("E:\\track01.cda"), "");
}

TEST_F(DriveTableTest, AnEmptyRemovableDriveIsNotReady) {
  ASSERT_TRUE(SetDrive(Drive('D', DriveKind::Removable, "drives/d", "UDF", false)));
  EXPECT_EQ(GetDriveType("D:\\"), DriveKind::Removable);
  EXPECT_TRUE(GetLogicalDrives() & (1u << 3));
  std::string label;
  EXPECT_FALSE(GetVolumeInformation("D:\\", &label, nullptr, nullptr));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  EXPECT_FALSE(Exists("D:\\"));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  std::uint64_t free = 0;
  EXPECT_FALSE(GetDiskFreeSpaceEx("D:\\", &free, nullptr, nullptr));
  EXPECT_FALSE(WriteFileAtomic("D:\\x", "x"));
}

TEST_F(DriveTableTest, CCanBeMovedAndKnownFoldersFollow) {
  ASSERT_TRUE(SetDrive(Drive('C', DriveKind::Fixed, "elsewhere", "NTFS", true)));
  EXPECT_EQ(ToHostPath("C:\\Record\\x.mpg"), path("elsewhere/Record/x.mpg"));
  EXPECT_EQ(ToHostPath(GetKnownFolder(KnownFolder::Windows)), path("elsewhere/Windows"));
  ASSERT_TRUE(RemoveDrive('C'));
  EXPECT_EQ(ToHostPath("C:\\Record\\x.mpg"), path("drives/c/Record/x.mpg"));  // the default again
}

TEST_F(DriveTableTest, OnlyAnAdministratorChangesTheTable) {
  ::setenv("TARVO_AS_USER", "1", 1);
  EXPECT_FALSE(SetDrive(Drive('F', DriveKind::Fixed, "f", "NTFS", true)));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(RemoveDrive('C'));
  EXPECT_EQ(GetLogicalDrives(), 1u << 2);
  EXPECT_EQ(GetDriveType("C:\\"), DriveKind::Fixed);  // reading works for everyone
}

}  // namespace
}  // namespace plat::fs
