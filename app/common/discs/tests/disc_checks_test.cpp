// Disc checks against the test machine's drive table, the changer through its stand-in
// driver, and the folder scans on real folders.
#include <fnmatch.h>
#include <unistd.h>

#include <fstream>

#include "app/common/discs/disc_checks.h"
#include "platform/base/machine_root.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class DiscTest : public plat::testing::MachineRootTest {
 protected:
  // The path is a system path such as "C:\\S\\a.mpg", and its folder is made on the way. The
  // content is filler, since the scans look only at name and size.
  void Put(const std::string& systemPath, std::size_t size) {
    plat::fs::CreateDirectories(plat::fs::FolderOf(systemPath));
    ASSERT_TRUE(plat::fs::WriteFileAtomic(systemPath, std::string(size, 'q')));
  }
  // A failed ASSERT_TRUE in here leaves only this helper; the test that called it runs on.
  void AddDrive(char letter, plat::fs::DriveKind kind, DWORD serial, bool media = true) {
    plat::fs::DriveInfo d;
    d.letter = letter;
    d.kind = kind;
    d.hostFolder = path(std::string("drives/") + letter);
    d.serial = serial;
    // With media false the drive exists but holds no disc, which is how the not-ready answer is
    // brought about.
    d.mediaPresent = media;
    ASSERT_TRUE(plat::fs::SetDrive(d));
  }
  void InstallChanger(const char* state) {
    plat::fs::CreateDirectories(path("devices"));
    // The stream is a temporary that closes at the end of the statement, so the state is on disk
    // before the next request. Its form is the drive letter and the folder mode, as in "e 0".
    std::ofstream(path("devices/RamChanger")) << state;
  }
  // Keeps the order of the list, so comparing the names also checks the order in which files were
  // found.
  static std::vector<std::string> Names(const std::vector<plat::fs::FindEntry>& list) {
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.name);
    return names;
  }
};

TEST_F(DiscTest, DiskCheckComparesSerialsAndLeavesNoTestFile) {
  std::int32_t serial = 0;
  // The serial of C: is asked for instead of being written into the test; the later comparisons
  // build on this value.
  ASSERT_EQ(MNDiskCheck("C:\\", kDiskCheckStoreSerial, &serial, false), kDiskOk);
  plat::fs::CreateDirectories("C:\\Rec");
  std::int32_t same = serial;
  // All three bits at once: the serial is compared, the write test runs, and the same serial is
  // stored back.
  EXPECT_EQ(MNDiskCheck("C:\\Rec", kDiskCheckWritable | kDiskCheckSerial | kDiskCheckStoreSerial, &same, false),
            kDiskOk);
  EXPECT_TRUE(plat::fs::FindFiles("C:\\Rec\\*").empty());
  std::int32_t other = serial + 1;
  std::vector<std::string> shown;
  // The reporter holds a reference to the local vector, so it must be taken out again before the
  // test returns.
  SetDiscErrorReporter([&](const std::string& text) { shown.push_back(text); });
  EXPECT_EQ(MNDiskCheck("C:\\Rec", kDiskCheckSerial, &other, true), kDiskOtherDisc);
  SetDiscErrorReporter(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"ディスクが違います."});

  AddDrive('N', plat::fs::DriveKind::Remote, 77);
  // 5 is not the drive's serial 77, yet the check passes, because a remote drive is not compared;
  // -1 is then stored in its place.
  std::int32_t network = 5;
  EXPECT_EQ(MNDiskCheck("N:\\", kDiskCheckSerial | kDiskCheckStoreSerial, &network, false), kDiskOk);
  EXPECT_EQ(network, -1);
  // The volume of a drive without media cannot be read, so the check ends before it reaches the
  // serial.
  AddDrive('R', plat::fs::DriveKind::Removable, 9, false);
  EXPECT_EQ(MNDiskCheck("R:\\", kDiskCheckStoreSerial, &network, false), kDiskNotReady);
}

TEST_F(DiscTest, WriteTestNeverTouchesAFileOfTheSameName) {
  // Every name the test could pick in the next seconds is taken by a user file.
  plat::fs::CreateDirectories("C:\\Busy");
  std::int32_t serial = 0;
  // Names for this second and the two after it are taken, so the clock may tick between this loop
  // and the check without freeing the bare stem.
  for (int s = 0; s < 3; ++s) {
    std::string name = plat::FormatSystemTime(plat::AddSeconds(plat::GetLocalTime(), s), "%y%m%d%H%M%S");
    Put("C:\\Busy\\" + name, 5);
  }
  EXPECT_EQ(MNDiskCheck("C:\\Busy", kDiskCheckWritable, &serial, false), kDiskOk);
  // Three files, still of 5 bytes each, show that nothing was overwritten and that the test file
  // under its "_1" name was removed.
  for (const auto& e : plat::fs::FindFiles("C:\\Busy\\*")) EXPECT_EQ(e.size, 5u) << e.name;
  EXPECT_EQ(plat::fs::FindFiles("C:\\Busy\\*").size(), 3u);
  // A folder that cannot take a file is not writable, whatever the reason.
  EXPECT_EQ(MNDiskCheck("C:\\Missing", kDiskCheckWritable, &serial, false), kDiskWriteProtected);
  // Root may write into a folder of mode 0555, so this part would fail for it and is run for other
  // users only.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(plat::fs::ToHostPath("C:\\Busy").c_str(), 0555), 0);
    EXPECT_EQ(MNDiskCheck("C:\\Busy", kDiskCheckWritable, &serial, false), kDiskWriteProtected);
    ::chmod(plat::fs::ToHostPath("C:\\Busy").c_str(), 0755);
  }
}

// A pressed DVD-Video disc answers as write-protected, with the system's text for it.
TEST_F(DiscTest, APressedDiscIsWriteProtected) {
  // Filled in by hand because AddDrive sets neither readOnly nor the file system.
  plat::fs::DriveInfo d;
  d.letter = 'D';
  d.kind = plat::fs::DriveKind::Optical;
  d.hostFolder = path("drives/d");
  d.fileSystem = "UDF";
  d.serial = 7;
  d.readOnly = true;
  ASSERT_TRUE(plat::fs::SetDrive(d));
  // This matches the drive's serial, so the check gets past the comparison and reaches the write
  // test.
  std::int32_t serial = 7;
  std::vector<std::string> shown;
  SetDiscErrorReporter([&](const std::string& text) { shown.push_back(text); });
  EXPECT_EQ(MNDiskCheck("D:\\", kDiskCheckWritable | kDiskCheckSerial, &serial, true), kDiskWriteProtected);
  SetDiscErrorReporter(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{plat::ErrorText(ERROR_WRITE_PROTECT)});
  EXPECT_TRUE(plat::fs::FindFiles("D:\\*").empty());
  // Without the writable bit no file is tried, so a read-only disc passes on its serial alone.
  EXPECT_EQ(MNDiskCheck("D:\\", kDiskCheckSerial, &serial, false), kDiskOk);  // reading it is fine
}

TEST_F(DiscTest, DrivesAreClassifiedAndTheChangerFoundThroughItsDriver) {
  AddDrive('E', plat::fs::DriveKind::Removable, 42);
  AddDrive('N', plat::fs::DriveKind::Remote, 43);
  int kind = 0;
  std::int32_t serial = 0;
  // No driver is installed yet: opening the changer gives null, so these answer -1 and FALSE, and
  // the drives below are classified by their own kind.
  EXPECT_EQ(MNDVDChangerGetDrive(), -1);
  EXPECT_EQ(MNDVDChangerSetFolderMode(1), FALSE);
  ASSERT_TRUE(MNGetDriveType("E:\\", &kind, &serial));
  EXPECT_EQ(kind, MEDIATYPE_DVDRAM);
  EXPECT_EQ(serial, 42);
  ASSERT_TRUE(MNGetDriveType("C:\\", &kind, &serial));
  EXPECT_EQ(kind, MEDIATYPE_LOCALDISK);
  ASSERT_TRUE(MNGetDriveType("N:\\", &kind, &serial));
  EXPECT_EQ(kind, MEDIATYPE_NETWORK);
  EXPECT_EQ(serial, -1);
  // Q: was never added, so it has no known kind; the call fails but still sets kind.
  EXPECT_FALSE(MNGetDriveType("Q:\\", &kind, &serial));
  EXPECT_EQ(kind, MEDIATYPE_UNKOWN);

  // The driver names its drive in lower case; 'e' comes back as 4, counted from A = 0.
  InstallChanger("e 0\n");
  EXPECT_EQ(MNDVDChangerGetDrive(), 4);
  // The same E: answered as DVD-RAM above; only the changer's answer has altered its kind.
  ASSERT_TRUE(MNGetDriveType("E:\\", &kind, &serial));
  EXPECT_EQ(kind, MEDIATYPE_DVDCHANGER);
  EXPECT_EQ(MNDVDChangerSetFolderMode(1), TRUE);
  std::string state;
  std::getline(std::ifstream(path("devices/RamChanger")), state);
  EXPECT_EQ(state, "e 1");
  // The changer is already in mode 1, so this succeeds from the status request alone, without a
  // set request.
  EXPECT_EQ(MNDVDChangerSetFolderMode(1), TRUE);
}

TEST_F(DiscTest, ScansFilterByExtensionAndThumbnailSize) {
  // The files stand on both sides of each rule: "c.mpga" only begins with the wanted extension,
  // 4096 and 4097 bytes straddle the limit for names without one, and "h_qvn.1mav" is empty.
  for (auto [name, size] : std::vector<std::pair<std::string, std::size_t>>{{"a.mpg", 1},
                                                                            {"B.MPG", 1},
                                                                            {"c.mpga", 1},
                                                                            {"d", 1},
                                                                            {"e_qvn", 4096},
                                                                            {"f_qvn", 4097},
                                                                            {"g_qvn.1mav", 1},
                                                                            {"h_qvn.1mav", 0}})
    Put("C:\\S\\" + name, size);
  // A folder whose name matches the pattern must not be counted as a file.
  plat::fs::CreateDirectories("C:\\S\\dir.mpg");
  std::vector<plat::fs::FindEntry> list;
  EXPECT_EQ(ScanFolderFiles("*.mpg", "C:\\S", list), 2);
  // Case is ignored in the order too: a plain byte comparison would put "B.MPG" before "a.mpg".
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a.mpg", "B.MPG"}));
  // The same names as glibc's case-folding match takes.
  for (const auto& e : list) EXPECT_EQ(::fnmatch("*.mpg", e.name.c_str(), FNM_CASEFOLD), 0);
  // Scans append, so the earlier names must go before the next comparison.
  list.clear();
  ScanFolderFiles("*_qvn", "C:\\S", list);
  ScanFolderFiles("*_qvn.*mav", "C:\\S", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"f_qvn", "g_qvn.1mav"}));
}

// A file under a temporary name (a turn, a copy or a move under way, or one a crash cut
// short) is no content, whatever the pattern; a user's own hidden file still is.
TEST_F(DiscTest, ScansPassOverFilesBeingWritten) {
  // The two temporary names have a leading dot and ".tmp" with six characters at the end;
  // ".hidden.jpg" has only the dot and stays content.
  for (const char* name : {"rec_pmn.mpg", ".rec_pmn.mpg.tmpAb12Cd", ".a.jpg.tmp000000", ".hidden.jpg"})
    Put(std::string("C:\\W\\") + name, 1);
  const struct {
    // "*_pmn*" would also match ".rec_pmn.mpg.tmpAb12Cd", so that case rests on the temporary-name
    // test and not on the pattern.
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {{"*_pmn*", {"rec_pmn.mpg"}}, {"*", {".hidden.jpg", "rec_pmn.mpg"}}, {"*.jpg", {".hidden.jpg"}}};
  for (const auto& c : cases) {
    std::vector<plat::fs::FindEntry> list;
    ScanFolderFiles(c.pattern, "C:\\W", list);
    EXPECT_EQ(Names(list), c.names) << c.pattern;
  }
}

TEST_F(DiscTest, ThumbnailsOfARecordingFormOneGroup) {
  // 5000 bytes clears the 4096 limit for a name without an extension; the numbered files need only
  // not be empty.
  Put("C:\\T\\rec_qvn", 5000);
  // The upper-case name must still join the group of "rec", since base names are compared without
  // regard to case.
  Put("C:\\T\\REC_QVN.2MAV", 10);
  Put("C:\\T\\rec_qvn.1mav", 10);
  Put("C:\\T\\other_qvn.1mav", 10);
  Put("C:\\T\\movie.mpg", 10);
  std::vector<QvnFileGroup> groups;
  BuildQvnFileGroups("*_qvn", "C:\\T", 7, groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "rec_qvn.mav");
  EXPECT_EQ(groups[0].count, 3);
  EXPECT_EQ(groups[0].tag, 7);
  // "rec_qvn" leads because the scan for names without an extension runs first; the numbered files
  // follow from the second scan.
  EXPECT_EQ(groups[0].files, (std::vector<std::string>{"rec_qvn", "rec_qvn.1mav", "REC_QVN.2MAV"}));
  // "other" has no file in the first scan, so its group comes after "rec" although its name sorts
  // earlier.
  EXPECT_EQ(groups[1].name, "other_qvn.mav");
  BuildQvnFileGroups("*.mpg", "C:\\T", 7, groups);
  BuildQvnFileGroups("*.MPG", "C:\\T", 7, groups);  // already there: no second group
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].files, std::vector<std::string>{"movie.mpg"});
  FreeQvnFileGroups(groups);
  EXPECT_TRUE(groups.empty());
}

}  // namespace
