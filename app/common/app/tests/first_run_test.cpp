// The first run over a fake drive table: folders, stored values, channel set-up, autostart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/common/app/first_run.h"
#include "app/common/settings/tests/settings_fixture.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"

namespace shell {
namespace {

using plat::fs::DriveKind;

// Runs the first start against registry values, drives and an autostart folder that belong to the
// test. What the program would ask of the machine comes in through the FirstRunEnv that Env()
// builds.
class FirstRunTest : public settings::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ::setenv("TARVO_XDG_AUTOSTART_DIR", path("autostart").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TARVO_XDG_AUTOSTART_DIR");
    SettingsTest::TearDown();
  }
  // Adds or redefines one drive, with its host folder under the test's own directory.
  void Drive(char letter, DriveKind kind, const char* fileSystem) {
    plat::fs::DriveInfo d;
    d.letter = letter;
    d.kind = kind;
    d.hostFolder = path(std::string("drives/") + letter);
    d.fileSystem = fileSystem;
    ASSERT_TRUE(plat::fs::SetDrive(d));
  }
  // Free space is given in GiB by drive letter. A letter left out of the map makes the query fail,
  // as for a drive that cannot be read.
  FirstRunEnv Env(std::map<char, std::uint64_t> freeGb) {
    FirstRunEnv env;
    // Asks the real settings key instead of returning a fixed answer, so AsUser() changes the
    // outcome.
    env.canWriteMachineKey = [] { return settings::IsSettingsKeyWritable() != FALSE; };
    // Counts the calls, so a test can tell whether the run got as far as the channel set-up.
    env.runChannelSetup = [this] { ++setupRuns_; };
    env.freeSpace = [freeGb](std::string_view root, std::uint64_t* bytes) {
      auto it = freeGb.find(root[0]);
      if (it == freeGb.end()) return false;
      *bytes = it->second << 30;
      return true;
    };
    env.sharedDataFolder = "C:\\Users\\Public\\Documents\\TarvoFen View";
    env.programPath = "/opt/tarvo fen/bin/TarvoFenView";
    return env;
  }
  static std::string Machine(const char* name) {
    return settings::GetRegString(settings::kMachineKey, nullptr, name, "<none>");
  }
  static bool Exists(const std::string& systemPath) {
    return std::filesystem::is_directory(plat::fs::ToHostPath(systemPath));
  }
  int setupRuns_ = 0;
};

TEST_F(FirstRunTest, LargestNtfsDriveTakesRecordingsAndPictures) {
  // C is not set here; the expected second folder relies on the fixture already having it as a
  // fixed NTFS drive.
  Drive('D', DriveKind::Optical, "UDF");
  Drive('E', DriveKind::Fixed, "NTFS");
  Drive('F', DriveKind::Fixed, "FAT32");
  Drive('G', DriveKind::Fixed, "NTFS");
  // C 50, E 80 (best, C before it), F is FAT32, G 70 (not more than E): second is C.
  ASSERT_EQ(RunFirstRun(Env({{'C', 50}, {'E', 80}, {'F', 500}, {'G', 70}})), FirstRunResult::Done);
  EXPECT_EQ(setupRuns_, 1);
  EXPECT_EQ(Machine("m_VCRPlayBufferDir"), "C:\\Users\\Public\\Documents\\TarvoFen View\\Buffer");
  EXPECT_EQ(Machine("m_VCRRecFileDir"), "E:\\Record");
  // The second choice is C, which holds the shared folder, so the path lies there and not in
  // "C:\Record".
  EXPECT_EQ(Machine("m_VCRRecFileDir2"), "C:\\Users\\Public\\Documents\\TarvoFen View\\Record");
  EXPECT_EQ(Machine("m_Pic_DcfCopyPath"), "E:\\Image");
  EXPECT_EQ(Machine("m_ExecFirst"), "1");
  for (const char* p : {"C:\\Users\\Public\\Documents\\TarvoFen View\\Buffer", "E:\\Record", "E:\\Image",
                        "C:\\Users\\Public\\Documents\\TarvoFen View\\Record"})
    EXPECT_TRUE(Exists(p)) << p;
  // No ring window: no start at logon.
  EXPECT_FALSE(std::filesystem::exists(path("autostart")));
}

TEST_F(FirstRunTest, WithoutNtfsFixedDriveEverythingStaysInTheSharedFolder) {
  Drive('C', DriveKind::Fixed, "FAT32");
  // E has NTFS and more space, but is removable; C is fixed, but now FAT32. Neither qualifies.
  Drive('E', DriveKind::Removable, "NTFS");
  ASSERT_EQ(RunFirstRun(Env({{'C', 50}, {'E', 80}})), FirstRunResult::Done);
  EXPECT_EQ(Machine("m_VCRRecFileDir"), "C:\\Users\\Public\\Documents\\TarvoFen View\\Record");
  EXPECT_EQ(Machine("m_VCRRecFileDir2"), "<none>");
  EXPECT_EQ(Machine("m_Pic_DcfCopyPath"), "C:\\Users\\Public\\Documents\\TarvoFen View\\Image");
}

TEST_F(FirstRunTest, UserWithoutMachineAccessStopsBeforeTheChannelSetUp) {
  AsUser();
  // EXPECT rather than ASSERT: a failure here must still reach AsAdministrator() below.
  EXPECT_EQ(RunFirstRun(Env({{'C', 50}})), FirstRunResult::NoMachineAccess);
  AsAdministrator();
  EXPECT_EQ(setupRuns_, 0);
  EXPECT_EQ(Machine("m_ExecFirst"), "<none>");
}

TEST_F(FirstRunTest, RingModelStartsAtLogonWithTheQuotedPath) {
  FirstRunEnv env = Env({{'C', 50}});
  env.ringSupported = true;
  ASSERT_EQ(RunFirstRun(env), FirstRunResult::Done);
  std::string run;
  ASSERT_TRUE(plat::RegReadString(HKEY_LOCAL_MACHINE, kRunKey, "TarvoFenView", &run));
  // The path contains a space, so without the quotes it would be split at "/opt/tarvo".
  EXPECT_EQ(run, "\"/opt/tarvo fen/bin/TarvoFenView\" -RING");
  const std::string entry = plat::testing::ReadFile(path("autostart/TarvoFenView.desktop"));
  EXPECT_NE(entry.find("Exec=\"/opt/tarvo fen/bin/TarvoFenView\" -RING\n"), std::string::npos) << entry;
  // The validator is an extra check, made where the tool is installed.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("desktop-file-validate '" + path("autostart/TarvoFenView.desktop") + "'").c_str()), 0);
  }
}

TEST(AutostartEntryTest, ReservedCharactersAreEscaped) {
  const std::string entry = AutostartEntry("/opt/a\"b$c`d\\e%f/TarvoFenView");
  // Two layers of escaping add up. Quoting in Exec puts a backslash before the quote, "$", the
  // backquote and the backslash; the desktop file's string rules then double each backslash. So
  // "$" ends up behind two backslashes, and one backslash becomes four. "%" is doubled because a
  // single one starts a field code.
  EXPECT_NE(entry.find("Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f/TarvoFenView\" -RING\n"), std::string::npos)
      << entry;
}

}  // namespace
}  // namespace shell
