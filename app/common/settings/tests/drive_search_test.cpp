// Drive searches over a drive table with several kinds of drives.
#include <gtest/gtest.h>

#include <map>

#include "app/common/settings/drive_search.h"
#include "app/common/settings/tests/settings_fixture.h"
#include "platform/fs/drives.h"

namespace settings {
namespace {

using plat::fs::DriveKind;

class DriveSearchTest : public testing::SettingsTest {
 protected:
  void Drive(char letter, DriveKind kind, const char* fileSystem, const char* label = "", bool media = true) {
    plat::fs::DriveInfo d;
    d.letter = letter;
    d.kind = kind;
    d.hostFolder = path(std::string("drives/") + letter);
    d.fileSystem = fileSystem;
    d.label = label;
    d.mediaPresent = media;
    ASSERT_TRUE(plat::fs::SetDrive(d));
  }
  // C fixed NTFS (the default), D empty optical, E removable NTFS, F fixed FAT32,
  // G optical CDFS audio CD, H optical UDF, I fixed NTFS, J optical CDFS data disc.
  void SeedMixedTable() {
    Drive('D', DriveKind::Optical, "UDF", "", false);
    Drive('E', DriveKind::Removable, "NTFS", "STICK");
    Drive('F', DriveKind::Fixed, "FAT32", "OLD");
    Drive('G', DriveKind::Optical, "CDFS", "Audio CD");
    Drive('H', DriveKind::Optical, "UDF", "DVD_VR");
    Drive('I', DriveKind::Fixed, "NTFS", "DATA");
    Drive('J', DriveKind::Optical, "cdfs", "PHOTOS");
  }
};

TEST_F(DriveSearchTest, OpticalSearchesByFileSystemAndLabel) {
  SeedMixedTable();
  std::string root = "D:\\";
  EXPECT_EQ(GetOpticalDriveMask(root), (1u << 3) | (1u << 6) | (1u << 7) | (1u << 9));
  // D has no media, so the first readable optical drive is G.
  EXPECT_EQ(FindOpticalDrive(root), 6);
  EXPECT_EQ(root, "G:\\");
  EXPECT_EQ(FindUdfDrive(root), 7);
  EXPECT_EQ(FindAudioCdDrive(root), 6);
  GetDefaultDriveRoot(root);
  EXPECT_EQ(root, "D:\\");
}

TEST_F(DriveSearchTest, NoMatchingDriveGivesMinusOne) {
  Drive('D', DriveKind::Optical, "CDFS", "Data disc");  // not an audio CD
  Drive('E', DriveKind::Fixed, "UDF");                  // UDF, but not optical
  std::string root = "D:\\";
  EXPECT_EQ(FindUdfDrive(root), -1);
  EXPECT_EQ(FindAudioCdDrive(root), -1);
  EXPECT_EQ(FindOpticalDrive(root), 3);
}

TEST_F(DriveSearchTest, LargestNtfsDriveTable) {
  SeedMixedTable();
  Drive('K', DriveKind::Fixed, "NTFS", "SPARE");
  constexpr std::uint64_t GB = 1ull << 30;
  struct Case {
    std::map<char, std::uint64_t> freeSpace;  // drives not listed cannot be read
    int largest, second;
  } cases[] = {
      {{{'C', 50 * GB}, {'I', 100 * GB}, {'K', 80 * GB}}, 8, 2},
      {{{'C', 100 * GB}, {'I', 50 * GB}}, 2, kNoNtfsDrive},
      {{{'C', 10 * GB}, {'I', 20 * GB}, {'K', 30 * GB}}, 10, 8},
      {{{'C', 10 * GB}, {'I', 10 * GB}}, 2, kNoNtfsDrive},  // a tie keeps the first
      {{{'I', 5 * GB}}, 8, kNoNtfsDrive},
      // The removable NTFS and the fixed FAT32 drives never count, however large.
      {{{'E', 900 * GB}, {'F', 900 * GB}}, kNoNtfsDrive, kNoNtfsDrive},
      {{}, kNoNtfsDrive, kNoNtfsDrive},
  };
  for (const Case& c : cases) {
    std::string root = "D:\\";
    int largest = -2, second = -2;
    FindLargestNtfsDrive(root, &largest, &second, [&](std::string_view r, std::uint64_t* bytes) {
      auto it = c.freeSpace.find(r[0]);
      if (it == c.freeSpace.end()) return false;
      *bytes = it->second;
      return true;
    });
    EXPECT_EQ(largest, c.largest);
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(DriveSearchTest, LargestNtfsDriveWithRealFreeSpace) {
  Drive('E', DriveKind::Removable, "NTFS");
  std::string root = "D:\\";
  int largest = 0, second = 0;
  FindLargestNtfsDrive(root, &largest, &second);
  EXPECT_EQ(largest, 2);  // C:, the only fixed NTFS drive
  EXPECT_EQ(second, kNoNtfsDrive);
}

}  // namespace
}  // namespace settings
