/*
 * Changes the table of drive letters through SetDrive, SetDriveMedia and RemoveDrive, or by
 * writing registry values directly, then checks what the path, volume and file functions make of
 * the result. An entry is kept under System\Drives in HKEY_LOCAL_MACHINE and ties a letter to a
 * host folder, which here lies below the fixture's machine root. The tests that look at the last
 * error read it right after the failing call, before another call can replace it.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>

#include "platform/base/win_error.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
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
    // getgrgid gives null when the effective group has no entry in the group database; no
    // admin-group file is written then.
    if (struct group* g = ::getgrgid(::getegid())) plat::testing::WriteFile(path("admin-group"), g->gr_name);
  }

  // Builds a record without storing it; SetDrive does that. The folder is given relative to the
  // machine root and made absolute by path(). The media flag also picks the label, so a drive
  // without a medium has an empty one.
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
  // Bit 0 stands for A, so C, E and R give bits 2, 4 and 17, or 0x20014. C is there without being
  // set, and the lower-case 'e' counts as E.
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
  // The host file is spelled in capitals and asked for in lower case: the lookup must return the
  // spelling on disk, since host names differ by case.
  EXPECT_EQ(ToHostPath("E:\\track01.cda"), path("discs/e/TRACK01.CDA"));
  EXPECT_EQ(ToSystemPath(path("discs/e/TRACK01.CDA")), "E:\\TRACK01.CDA");
  EXPECT_TRUE(IsFile("E:\\Track01.cda"));

  ASSERT_TRUE(RemoveDrive('E'));
  EXPECT_EQ(GetDriveType("E:\\"), DriveKind::NoRootDir);
  // With the letter gone the path has no host folder to map to, so the answer is empty rather than
  // a stale path.
  EXPECT_EQ(ToHostPath("E:\\track01.cda"), "");
}

TEST_F(DriveTableTest, AnEmptyRemovableDriveIsNotReady) {
  ASSERT_TRUE(SetDrive(Drive('D', DriveKind::Removable, "drives/d", "UDF", false)));
  EXPECT_EQ(GetDriveType("D:\\"), DriveKind::Removable);
  // The letter stays in the mask (D is bit 3) and keeps its type: only access to the medium fails.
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
  // Known folders are mapped through the table like other paths on C, so moving the drive takes
  // them along.
  EXPECT_EQ(ToHostPath(GetKnownFolder(KnownFolder::Windows)), path("elsewhere/Windows"));
  ASSERT_TRUE(RemoveDrive('C'));
  EXPECT_EQ(ToHostPath("C:\\Record\\x.mpg"), path("drives/c/Record/x.mpg"));  // the default again
}

// A medium taken out and put back changes the medium flag alone: the stored folder keeps its
// relative form and every other value its own.
TEST_F(DriveTableTest, AMediumComesAndGoesWithoutRewritingTheDrive) {
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "System\\Drives\\D", "Path", "drives/d"), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, "System\\Drives\\D", "Type", 5), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "System\\Drives\\D", "Label", "DEMO_DVD"), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, "System\\Drives\\D", "ReadOnly", 1), ERROR_SUCCESS);
  // No medium flag has been written yet, so an entry without one counts as having its medium in.
  // The first half of the test guards the dereference of an empty optional.
  ASSERT_TRUE(GetDrive('D') && GetDrive('D')->mediaPresent);
  EXPECT_TRUE(GetDrive('D')->readOnly);

  ASSERT_TRUE(SetDriveMedia('d', false));
  EXPECT_FALSE(GetDrive('D')->mediaPresent);
  std::string stored;
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, "System\\Drives\\D", "Path", &stored));
  // Writing a whole DriveInfo back would store the absolute hostFolder here instead of the
  // relative text.
  EXPECT_EQ(stored, "drives/d");
  EXPECT_EQ(GetDrive('D')->hostFolder, path("drives/d"));
  EXPECT_EQ(GetDrive('D')->label, "DEMO_DVD");
  EXPECT_TRUE(GetDrive('D')->readOnly);
  ASSERT_TRUE(SetDriveMedia('D', true));
  EXPECT_TRUE(GetDrive('D')->mediaPresent);

  EXPECT_FALSE(SetDriveMedia('Q', false));  // no such drive: nothing is made
  EXPECT_FALSE(GetDrive('Q'));
}

// A pressed disc cannot be written: every change to it fails as the other platform's write
// protection does, while reading goes on.
TEST_F(DriveTableTest, APressedDiscRefusesEveryChange) {
  DriveInfo d = Drive('D', DriveKind::Optical, "drives/d", "UDF", true);
  d.readOnly = true;
  ASSERT_TRUE(SetDrive(d));
  plat::testing::WriteFile(path("drives/d/VIDEO_TS/VIDEO_TS.IFO"), "ifo");
  // Each call must fail on its own, so the order does not matter. The move counts as a change to D
  // because it would take the file off the disc.
  const std::function<bool()> changes[] = {
      [] { return CreateNewFile("D:\\new.txt"); },
      [] { return WriteFile("D:\\VIDEO_TS\\VIDEO_TS.IFO", "x"); },
      [] { return WriteFileAtomic("D:\\a.txt", "x"); },
      [] { return AppendToFile("D:\\VIDEO_TS\\VIDEO_TS.IFO", "x"); },
      [] { return DeleteFile("D:\\VIDEO_TS\\VIDEO_TS.IFO"); },
      [] { return CreateDirectory("D:\\DVD_RTAV"); },
      [] { return RemoveTree("D:\\VIDEO_TS"); },
      [] { return CopyFile("C:\\x.txt", "D:\\x.txt", false); },
      [] { return MoveFile("D:\\VIDEO_TS\\VIDEO_TS.IFO", "C:\\moved.ifo"); },
  };
  // The copy needs a source that exists, or it could fail for a missing file instead of the
  // protected target.
  WriteFile("C:\\x.txt", "x");
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    EXPECT_FALSE(changes[i]()) << i;
    EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_WRITE_PROTECT)) << i;
  }
  EXPECT_EQ(ReadFile("D:\\VIDEO_TS\\VIDEO_TS.IFO"), "ifo");
  EXPECT_FALSE(Exists("D:\\new.txt"));

  d.readOnly = false;  // a writable disc in the same drive
  ASSERT_TRUE(SetDrive(d));
  EXPECT_TRUE(CreateNewFile("D:\\new.txt"));
}

TEST_F(DriveTableTest, OnlyAnAdministratorChangesTheTable) {
  ::setenv("TARVO_AS_USER", "1", 1);
  // SetUp may have made this user's group administrators, yet the variable set above still gets
  // the change refused.
  EXPECT_FALSE(SetDrive(Drive('F', DriveKind::Fixed, "f", "NTFS", true)));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(RemoveDrive('C'));
  // The mask is still 4, C alone: F was not added and C was not removed.
  EXPECT_EQ(GetLogicalDrives(), 1u << 2);
  EXPECT_EQ(GetDriveType("C:\\"), DriveKind::Fixed);  // reading works for everyone
}

}  // namespace
}  // namespace plat::fs
