// Folders, the pattern delete, the last-error text and the screen tables.
#include <gtest/gtest.h>

#include <cstring>

#include "app/common/settings/tests/settings_fixture.h"
#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"

namespace settings {
namespace {

using FoldersTest = testing::SettingsTest;

// The current folder, or the machine's data folder where that is a host path.
std::string HereOrMachineData() {
  const std::string here = plat::fs::GetCurrentDirectory();
  return here.front() == '/' ? plat::MachineFolder("programdata") : here;
}

TEST(RemoveTrailingBackslashTest, Table) {
  const char* cases[][2] = {
      {"C:\\", "C:"}, {"C:\\Rec\\", "C:\\Rec"}, {"C:\\Rec", "C:\\Rec"}, {"", ""}, {"\\", ""}, {"a\\\\", "a\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveTrailingBackslash(c[0]), c[1]) << c[0];
}

TEST_F(FoldersTest, WorkFolderFollowsTheProgramPathWhileTheMachineKeyIsWritable) {
  MachineText("m_APFullName", "C:\\Program Files\\Tarvo\\TarvoFenView.exe");
  std::string folder;
  GetWorkFolder(folder);
  EXPECT_EQ(folder, "C:\\Program Files\\Tarvo");
  UserText("m_APFullName", "D:\\Other\\TarvoFenView.exe");
  GetWorkFolder(folder);
  EXPECT_EQ(folder, "D:\\Other");
  // The program in a host folder (as built here, or installed): its data in the machine root,
  // never beside the program, where every machine's program would share one library.
  UserText("m_APFullName", "/opt/tarvo/bin/TarvoFenView");
  GetWorkFolder(folder);
  EXPECT_EQ(folder, plat::MachineFolder("programdata"));
  // A name whose only separator is the first character gives the current directory.
  UserText("m_APFullName", "\\TarvoFenView.exe");
  GetWorkFolder(folder);
  EXPECT_EQ(folder, HereOrMachineData());
  UserText("m_APFullName", "");
  GetWorkFolder(folder);
  EXPECT_EQ(folder, HereOrMachineData());
}

TEST_F(FoldersTest, WorkFolderOfAUserIsTheUserDataFolderAndTheHiveIsNotWritten) {
  AsUser();
  std::string folder;
  GetWorkFolder(folder);
  EXPECT_EQ(plat::fs::FileNameOf(folder), kProductFolderName);
  EXPECT_TRUE(plat::fs::IsDirectory(folder));
  // Asked again as an administrator: the kept answer stands and nothing was written to
  // the machine hive, not even the settings key.
  AsAdministrator();
  std::string again;
  GetWorkFolder(again);
  EXPECT_EQ(again, folder);
  HKEY key = nullptr;
  EXPECT_EQ(plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMachineKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(FoldersTest, DataFoldersEndInTheProductFolder) {
  std::string user;
  ASSERT_TRUE(GetUserDataFolder(user));
  EXPECT_TRUE(plat::fs::IsDirectory(user));
  EXPECT_EQ(plat::fs::FileNameOf(user), "TarvoFen View");
  const std::string shared = GetSharedDataFolder();
  EXPECT_EQ(shared, "C:\\Users\\Public\\Documents\\TarvoFen View");
  EXPECT_FALSE(plat::fs::Exists(shared));  // not created here
  std::string program;
  ASSERT_TRUE(GetProgramFolder(program));
  EXPECT_EQ(program, plat::fs::GetProgramFolder());
}

TEST_F(FoldersTest, DeleteFilesByPatternDeletesOnlyMatchesInTheFolder) {
  ASSERT_TRUE(plat::fs::CreateDirectories("C:\\Work\\Sub"));
  for (const char* name :
       {"C:\\Work\\a.tmp", "C:\\Work\\B.TMP", "C:\\Work\\keep.txt", "C:\\Work\\Sub\\c.tmp", "C:\\d.tmp"})
    ASSERT_TRUE(plat::fs::WriteFileAtomic(name, "x"));
  plat::fs::SetCurrentDirectory("C:\\Work");
  EXPECT_TRUE(DeleteFilesByPattern("C:\\Work", "*.tmp"));
  EXPECT_FALSE(plat::fs::Exists("C:\\Work\\a.tmp"));
  EXPECT_FALSE(plat::fs::Exists("C:\\Work\\B.TMP"));
  EXPECT_TRUE(plat::fs::Exists("C:\\Work\\keep.txt"));
  EXPECT_TRUE(plat::fs::Exists("C:\\Work\\Sub\\c.tmp"));
  // An empty folder is refused rather than taken as the root of the current drive.
  EXPECT_FALSE(DeleteFilesByPattern("", "*.tmp"));
  EXPECT_TRUE(plat::fs::Exists("C:\\d.tmp"));
}

TEST(FormatLastErrorTest, CutsToTheBufferWithItsZero) {
  plat::SetLastError(ERROR_FILE_NOT_FOUND);
  const std::string full = plat::ErrorText(ERROR_FILE_NOT_FOUND);
  ASSERT_GT(full.size(), 8u);
  char roomy[512];
  EXPECT_STREQ(FormatLastError(roomy, sizeof(roomy)), full.c_str());
  // Exactly the text's length, and shorter: never a byte past the buffer (the guard byte
  // after it stays).
  for (std::size_t size : {full.size(), full.size() + 1, std::size_t{8}, std::size_t{1}}) {
    std::string area(size + 1, '#');
    FormatLastError(area.data(), size);
    EXPECT_EQ(area[size], '#') << size;
    EXPECT_EQ(std::strlen(area.c_str()), std::min(full.size(), size - 1)) << size;
    EXPECT_EQ(full.compare(0, size - 1, area.c_str()), 0) << size;
  }
  char untouched = '#';
  FormatLastError(&untouched, 0);
  EXPECT_EQ(untouched, '#');
}

TEST(ScreenTablesTest, AspectCodeAndScaleAtTheBoundaries) {
  struct Aspect {
    DWORD setting;
    int w, h, code;
  } aspects[] = {
      {1, 1280, 1024, 0x10}, {1, 1024, 768, 0x11},  {2, 1280, 1024, 0x21}, {2, 1280, 1023, 0x20},
      {3, 1280, 1024, 0x31}, {3, 1920, 1080, 0x30}, {0, 1280, 1024, 0},    {4, 1024, 768, 0},
  };
  for (const Aspect& a : aspects) EXPECT_EQ(DisplayAspectCode(a.setting, a.w, a.h), a.code) << a.setting << " " << a.w;
  struct Scale {
    int w, h;
    double x, y;
  } scales[] = {
      {1024, 768, 1.0, 1.0},     {1280, 768, 1.0, 1.0},     {1024, 1024, 1.0, 1.0},   {1025, 769, 1.125, 1.125},
      {1152, 864, 1.125, 1.125}, {1280, 864, 1.125, 1.125}, {1153, 865, 1.25, 1.272}, {1280, 1024, 1.25, 1.272},
  };
  for (const Scale& s : scales) {
    UiScale got = UiScaleFor(s.w, s.h);
    EXPECT_EQ(got.x, s.x) << s.w << "x" << s.h;
    EXPECT_EQ(got.y, s.y) << s.w << "x" << s.h;
  }
}

TEST_F(FoldersTest, ApplicationStateFromTheStores) {
  MachineDword("m_DisplayAspect", 2);
  app().ReadDisplayAspect(1280, 1024);
  EXPECT_EQ(app().DisplayAspect(), 0x21);
  UserDword("m_DisplayAspect", 3);  // a per-user value does not count
  app().ReadDisplayAspect(800, 600);
  EXPECT_EQ(app().DisplayAspect(), 0x20);
  app().ComputeUiScale(1152, 864);
  EXPECT_EQ(app().Scale().x, 1.125);
  ::setenv("TARVO_SESSION", "1", 1);
  CSettingsServices started;
  EXPECT_TRUE(started.IsConsoleSession());
  ::setenv("TARVO_SESSION", "2", 1);
  EXPECT_FALSE(started.IsConsoleSession());
  ::unsetenv("TARVO_SESSION");
}

}  // namespace
}  // namespace settings
