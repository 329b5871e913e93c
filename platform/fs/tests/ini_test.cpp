/*
 * Runs the private-profile calls against real files under the fixture's root and compares whole
 * files byte for byte, so a change to a line that should have stayed put fails the test. A file
 * goes by two names here: its host path when it is seeded or checked, and its Windows name when
 * the code under test is called. Within a test the writes build on one another, so a later
 * expectation holds only if the earlier writes ran in that order.
 */
#include "platform/fs/ini.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

using plat::testing::MachineRootTest;

class IniTest : public MachineRootTest {
 protected:
  // Host path of a file on drive C: "t.ini" here is C:\t.ini to the calls under test.
  std::string drive(const std::string& rel) { return path("drives/c/" + rel); }
};

TEST_F(IniTest, WriteChangesOneLineAndKeepsTheRest) {
  const std::string before = "; comment\r\n[Audio]\r\nUnMute Device=Line\r\nOther = 5\r\n\r\n[Video]\r\nMode=1\r\n";
  plat::testing::WriteFile(drive("t.ini"), before);
  // Section and key are matched without case, but the line keeps its own spelling; only the text
  // after the "=" is replaced.
  ASSERT_TRUE(WritePrivateProfileString("audio", "unmute device", "Video", "C:\\t.ini"));
  EXPECT_EQ(plat::testing::ReadFile(drive("t.ini")),
            "; comment\r\n[Audio]\r\nUnMute Device=Video\r\nOther = 5\r\n\r\n[Video]\r\nMode=1\r\n");
  // A new key goes after the last entry of its section, ahead of the blank line before [Video]; a
  // new section goes to the end of the file.
  ASSERT_TRUE(WritePrivateProfileString("Audio", "New", "x", "C:\\t.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Extra", "K", "v", "C:\\t.ini"));
  EXPECT_EQ(plat::testing::ReadFile(drive("t.ini")),
            "; comment\r\n[Audio]\r\nUnMute Device=Video\r\nOther = 5\r\nNew=x\r\n\r\n[Video]\r\nMode=1\r\n"
            "[Extra]\r\nK=v\r\n");
  // The line is "Other = 5", so the blanks around the "=" belong to neither key nor value.
  EXPECT_EQ(GetPrivateProfileString("AUDIO", "other", "d", "C:\\t.ini"), "5");
  EXPECT_EQ(GetPrivateProfileInt("video", "MODE", 7, "C:\\t.ini"), 1);
  EXPECT_EQ(GetPrivateProfileInt("video", "none", 7, "C:\\t.ini"), 7);
  EXPECT_EQ(GetPrivateProfileString("Video", "UnMute Device", "dflt", "C:\\t.ini"), "dflt");  // other section
  EXPECT_EQ(GetPrivateProfileString("Audio", "x", "dflt", "C:\\missing.ini"), "dflt");
}

TEST_F(IniTest, BareNameIsInTheWindowsFolderAndIsCreated) {
  ASSERT_TRUE(WritePrivateProfileString("Audio", "UnMute Device", "Line", "quellmix.ini"));
  EXPECT_EQ(plat::testing::ReadFile(drive("Windows/quellmix.ini")), "[Audio]\r\nUnMute Device=Line\r\n");
  // The default differs from the stored value, so "Line" can only come from the file, found here
  // under another case.
  EXPECT_EQ(GetPrivateProfileString("Audio", "UnMute Device", "UnMute Device", "QUELLMIX.INI", 127), "Line");
}

TEST_F(IniTest, ValueIsCutOnACharacterBoundary) {
  std::string value = plat::Utf8ToCp932("aあいう");  // 1 + 3 * 2 bytes
  ASSERT_TRUE(WritePrivateProfileString("S", "K", value, "C:\\c.ini"));
  // The size counts a terminating zero, so 5 leaves 4 bytes: "aあ" takes 3 and "い" would need 2
  // more, so it is dropped whole. A size of 6 leaves 5, which "aあい" fills exactly.
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", "C:\\c.ini", 5), plat::Utf8ToCp932("aあ"));  // 4 bytes fit
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", "C:\\c.ini", 6), plat::Utf8ToCp932("aあい"));
  // The default is cut by the same rule: 4 leaves 3 bytes.
  EXPECT_EQ(GetPrivateProfileString("S", "none", "default", "C:\\c.ini", 4), "def");
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", "C:\\c.ini", 0), "");
}

// A line break in a value could start a section of its own, and the key "K=2" would give the line
// "K=2=1", which looks like key K with the value "2=1". A refusal must also leave the file as it
// was.
TEST_F(IniTest, NamesAndValuesThatWouldMakeOtherLinesAreRefused) {
  plat::testing::WriteFile(drive("r.ini"), "[S]\nK=1\n");
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "1\n[Admin]\nX=1", "C:\\r.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S]\n[T", "K", "1", "C:\\r.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "K=2", "1", "C:\\r.ini"));
  EXPECT_EQ(plat::testing::ReadFile(drive("r.ini")), "[S]\nK=1\n");
  ASSERT_TRUE(WritePrivateProfileString("S", "J", "2", "C:\\r.ini"));
  EXPECT_EQ(plat::testing::ReadFile(drive("r.ini")), "[S]\nK=1\nJ=2\n");  // the file's own line ends
}

// Every line end (CR LF, LF, CR alone, none after the last line) reads and writes; a
// write keeps each line's own end and gives new lines the file's first one.
TEST_F(IniTest, EveryLineEndReadsAndWrites) {
  // The file at the start, after k is changed, after j is added to [S] and after [U] is added;
  // each text includes the writes before it.
  struct Case {
    std::string file, changed, added, other;
  };
  // In the fourth case "t=1" has no line end, so adding [U] first closes it with CR LF; in the
  // fifth its lone CR is enough. In the last, j follows a line ending in CR but gets CR LF, the
  // end of the file's first line.
  const Case cases[] = {
      {"[S]\r\nk=v\r\n[T]\r\nt=1\r\n", "[S]\r\nk=x\r\n[T]\r\nt=1\r\n", "[S]\r\nk=x\r\nj=2\r\n[T]\r\nt=1\r\n",
       "[S]\r\nk=x\r\nj=2\r\n[T]\r\nt=1\r\n[U]\r\nu=3\r\n"},
      {"[S]\nk=v\n[T]\nt=1\n", "[S]\nk=x\n[T]\nt=1\n", "[S]\nk=x\nj=2\n[T]\nt=1\n",
       "[S]\nk=x\nj=2\n[T]\nt=1\n[U]\nu=3\n"},
      {"[S]\rk=v\r[T]\rt=1\r", "[S]\rk=x\r[T]\rt=1\r", "[S]\rk=x\rj=2\r[T]\rt=1\r",
       "[S]\rk=x\rj=2\r[T]\rt=1\r[U]\ru=3\r"},
      {"[S]\r\nk=v\r\n[T]\r\nt=1", "[S]\r\nk=x\r\n[T]\r\nt=1", "[S]\r\nk=x\r\nj=2\r\n[T]\r\nt=1",
       "[S]\r\nk=x\r\nj=2\r\n[T]\r\nt=1\r\n[U]\r\nu=3\r\n"},
      {"[S]\r\nk=v\r\n[T]\r\nt=1\r", "[S]\r\nk=x\r\n[T]\r\nt=1\r", "[S]\r\nk=x\r\nj=2\r\n[T]\r\nt=1\r",
       "[S]\r\nk=x\r\nj=2\r\n[T]\r\nt=1\r[U]\r\nu=3\r\n"},
      {"[S]\r\nk=v\r[T]\nt=1\r", "[S]\r\nk=x\r[T]\nt=1\r", "[S]\r\nk=x\rj=2\r\n[T]\nt=1\r",
       "[S]\r\nk=x\rj=2\r\n[T]\nt=1\r[U]\r\nu=3\r\n"},
  };
  for (const Case& c : cases) {
    // Prints the line ends as escapes, so a failure shows which case it was.
    SCOPED_TRACE(::testing::PrintToString(c.file));
    plat::testing::WriteFile(drive("e.ini"), c.file);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", "C:\\e.ini"), "v");
    EXPECT_EQ(GetPrivateProfileInt("T", "t", 0, "C:\\e.ini"), 1);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "x", "C:\\e.ini"));
    EXPECT_EQ(plat::testing::ReadFile(drive("e.ini")), c.changed);
    ASSERT_TRUE(WritePrivateProfileString("S", "j", "2", "C:\\e.ini"));
    EXPECT_EQ(plat::testing::ReadFile(drive("e.ini")), c.added);
    ASSERT_TRUE(WritePrivateProfileString("U", "u", "3", "C:\\e.ini"));
    EXPECT_EQ(plat::testing::ReadFile(drive("e.ini")), c.other);
    EXPECT_EQ(GetPrivateProfileString("s", "J", "", "C:\\e.ini"), "2");
    EXPECT_EQ(GetPrivateProfileInt("T", "t", 0, "C:\\e.ini"), 1);
    EXPECT_EQ(GetPrivateProfileInt("U", "u", 0, "C:\\e.ini"), 3);
  }
}

}  // namespace
}  // namespace plat::fs
