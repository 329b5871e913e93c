/*
 * Covers the path layer from plain text to the disk. The first two tests match wildcards and split
 * or join names without touching a file. The rest create files under the fixture's root and check
 * how system paths map to host paths and back, which entry wins when several could match, and
 * which names may leave a folder. Expected host paths carry the spelling on disk, so comparing
 * them shows which entry was found.
 */
#include "platform/fs/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/files.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::fs {
namespace {

using plat::testing::MachineRootTest;

// The pattern must cover the whole name. "*.*" also takes a name without a dot, and "a?*" needs at
// least two characters. For "abcabd" against "*abd" the first "ab" is followed by "c", so the star
// has to back up and take "abc".
TEST(MatchesPattern, WindowsWildcardRules) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"a.txt", "*", true},
      {"noext", "*.*", true},
      {"a.b.c", "*.*", true},
      {"KC000001.KCT", "*.kct", true},
      {"KC000001.KCT", "kc??????.KcT", true},
      {"KC00001.KCT", "kc??????.kct", false},  // '?' is exactly one character
      {"KC0000001.KCT", "kc??????.kct", false},
      {"TarvoRes01.dll", "TarvoRes??.dll", true},
      {"TarvoRes1.dll", "TarvoRes??.dll", false},
      {"libTarvoRes01.so", "TarvoRes??.dll", false},
      {"a_pmn_b.jpg", "*_pmn*", true},
      {"pmn.jpg", "*_pmn*", false},
      {"abcabd", "*abd", true},
      {"abc", "a*c*", true},
      {"ab", "a?*", true},
      {"a", "a?*", false},
      {"日本.txt", "??.txt", true},  // '?' stands for a character, not a byte
      {"x.mpg", "x.mp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(PathText, TakesPathsApart) {
  EXPECT_EQ(JoinPath("C:\\Record", "x.mpg"), "C:\\Record\\x.mpg");
  EXPECT_EQ(JoinPath("C:\\Record\\", "\\x.mpg"), "C:\\Record\\x.mpg");
  // "C:" gets no separator, since "C:x.mpg" is relative to the drive's current folder and
  // "C:\x.mpg" is not.
  EXPECT_EQ(JoinPath("C:", "x.mpg"), "C:x.mpg");
  // The separator follows the style of the folder; a backslash inside the name stays.
  EXPECT_EQ(JoinPath("/opt/tarvo", "Res\\NAME.bmp"), "/opt/tarvo/Res\\NAME.bmp");
  EXPECT_EQ(FileNameOf("C:\\Record\\x.mpg"), "x.mpg");
  EXPECT_EQ(FileNameOf("/a/b"), "b");
  EXPECT_EQ(FileNameOf("name"), "name");
  EXPECT_EQ(FolderOf("C:\\Record\\x.mpg"), "C:\\Record");
  // The separator goes with the name, except that "/" remains as the host's root.
  EXPECT_EQ(FolderOf("C:\\x.mpg"), "C:");
  EXPECT_EQ(FolderOf("/x"), "/");
  EXPECT_EQ(FolderOf("name"), "");
  // A dot in a folder's name starts no extension, and of several dots in the file name the last
  // one counts.
  EXPECT_EQ(ExtensionOf("C:\\a.b\\name"), "");
  EXPECT_EQ(ExtensionOf("C:\\a\\x.tar.mpg"), ".mpg");
  EXPECT_EQ(StemOf("/bin/TarvoFenView.exe"), "TarvoFenView");
  EXPECT_TRUE(IsAbsoluteSystemPath("c:\\x"));
  EXPECT_TRUE(IsAbsoluteSystemPath("/x"));
  EXPECT_FALSE(IsAbsoluteSystemPath("Res\\x"));
  EXPECT_FALSE(IsAbsoluteSystemPath("C:x"));
}

class PathsTest : public MachineRootTest {
 protected:
  // Joined as plain text, so expected values do not depend on ToHostPath.
  std::string drive(const std::string& rel) { return path("drives/c/" + rel); }
};

TEST_F(PathsTest, NamesMatchWithoutCaseAtEveryComponent) {
  plat::testing::WriteFile(drive("EPG/Data/KC000001.KCT"), "kct");
  EXPECT_EQ(ToHostPath("C:\\epg\\DATA\\Kc000001.kct"), drive("EPG/Data/KC000001.KCT"));
  EXPECT_EQ(ReadFile("c:/Epg/data/kc000001.KCT").value_or(""), "kct");
  // A new name keeps its spelling below the folders that were found.
  EXPECT_EQ(ToHostPath("C:\\epg\\data\\New.txt"), drive("EPG/Data/New.txt"));
  // A path with nothing on disk still maps, with the spelling it was given.
  EXPECT_EQ(ToHostPath("C:\\nothing\\here"), drive("nothing/here"));
}

TEST_F(PathsTest, ExactNameWinsOverOtherCases) {
  plat::testing::WriteFile(drive("a.txt"), "lower");
  plat::testing::WriteFile(drive("A.TXT"), "upper");
  EXPECT_EQ(ReadFile("C:\\A.TXT").value_or(""), "upper");
  EXPECT_EQ(ReadFile("C:\\a.txt").value_or(""), "lower");
  // "A" sorts before "a" by byte value, so the choice does not depend on the order in which the
  // directory lists its entries.
  EXPECT_EQ(ReadFile("C:\\a.Txt").value_or(""), "upper");  // the first in name order
}

// Names read back from a CP932 record: "〜" U+301C and "～" U+FF5E have one CP932 form;
// "é" and emoji have none, so "caf?" may stand for "café" but never finds it.
TEST_F(PathsTest, NamesMatchByTheirCp932Form) {
  plat::testing::WriteFile(drive("波〜/a〜b.txt"), "wave");
  plat::testing::WriteFile(drive("波〜/c～d.txt"), "tilde");
  plat::testing::WriteFile(drive("波〜/Ｘ〜.TXT"), "case");
  plat::testing::WriteFile(drive("L/café.txt"), "lossy");
  plat::testing::WriteFile(drive("L/🎬.txt"), "emoji");
  plat::testing::WriteFile(drive("Both/e〜.txt"), "wave");
  plat::testing::WriteFile(drive("Both/e～.txt"), "tilde");
  // The host path says where the name maps, the presence whether it was found. "cafè" and "caf?"
  // have the same CP932 form as the existing "café", so the answer is kUnknown and the path stays
  // as given. "cafe" holds no such character and Gone has no entries, so those are plainly
  // missing.
  struct Case {
    const char* path;
    std::string host;
    PathPresence presence;
  } cases[] = {
      {"C:\\波～\\a～b.txt", drive("波〜/a〜b.txt"), PathPresence::kPresent},
      {"C:\\波〜\\c〜d.txt", drive("波〜/c～d.txt"), PathPresence::kPresent},
      {"C:\\波～\\Ｘ～.txt", drive("波〜/Ｘ〜.TXT"), PathPresence::kPresent},
      {"C:\\Both\\e〜.txt", drive("Both/e〜.txt"), PathPresence::kPresent},  // the exact name first
      {"C:\\Both\\e～.txt", drive("Both/e～.txt"), PathPresence::kPresent},
      {"C:\\波～\\new〜.txt", drive("波〜/new〜.txt"), PathPresence::kMissing},
      {"C:\\L\\caf?.txt", drive("L/caf?.txt"), PathPresence::kUnknown},
      {"C:\\L\\?.txt", drive("L/?.txt"), PathPresence::kUnknown},
      {"C:\\L\\cafè.txt", drive("L/cafè.txt"), PathPresence::kUnknown},
      {"C:\\L\\cafe.txt", drive("L/cafe.txt"), PathPresence::kMissing},
      {"C:\\L\\café.txt", drive("L/café.txt"), PathPresence::kPresent},
      {"C:\\Gone\\caf?.txt", drive("Gone/caf?.txt"), PathPresence::kMissing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHostPath(c.path), c.host) << c.path;
    EXPECT_EQ(ProbePath(c.path), c.presence) << c.path;
  }
  // A literal "?" is a name of its own, never a stand-in for a character CP932 lacks.
  plat::testing::WriteFile(drive("L/caf?.txt"), "literal");
  // This file has to come after the cases above: with it on disk, "caf?.txt" is an exact match and
  // no longer unknown.
  EXPECT_EQ(ReadFile("C:\\L\\caf?.txt").value_or(""), "literal");
  // Its CP932 form equals the literal name now on disk, yet it must not map to that file.
  EXPECT_EQ(ToHostPath("C:\\L\\cafè.txt"), drive("L/cafè.txt"));
  EXPECT_EQ(ProbePath("Q:\\x"), PathPresence::kUnknown);  // no such drive
}

TEST_F(PathsTest, DotsAndRootsAreResolvedAsText) {
  // The first two ".." remove b and a, the third stops at the drive's root, and c is added there.
  EXPECT_EQ(ToHostPath("C:\\a\\.\\b\\..\\..\\..\\c"), drive("c"));
  EXPECT_EQ(ToHostPath("C:\\"), path("drives/c"));
  EXPECT_EQ(ToHostPath("/tmp/../etc/x"), "/etc/x");
  EXPECT_EQ(ToHostPath(""), "");
  EXPECT_EQ(ToHostPath("Q:\\x"), "");  // no such drive
}

TEST_F(PathsTest, RelativePathsFollowTheCurrentDirectory) {
  // The current directory outlives this test, so it is put back at the end.
  std::string saved = GetCurrentDirectory();
  plat::testing::WriteFile(drive("Work/Res/NAME.bmp"), "bmp");
  ASSERT_TRUE(SetCurrentDirectory("c:\\work"));
  // The drive letter is raised, but "work" stays as it was asked for, not as "Work" on disk.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\work");
  EXPECT_EQ(ToHostPath("Res\\name.BMP"), drive("Work/Res/NAME.bmp"));
  // A leading backslash means the root of the current drive, not the current folder.
  EXPECT_EQ(ToHostPath("\\Other"), drive("Other"));
  EXPECT_FALSE(SetCurrentDirectory("C:\\missing"));
  EXPECT_EQ(GetCurrentDirectory(), "C:\\work");
  ASSERT_TRUE(SetCurrentDirectory(saved));
}

TEST_F(PathsTest, ToSystemPathUsesTheDriveTable) {
  EXPECT_EQ(ToSystemPath(drive("Record/x.mpg")), "C:\\Record\\x.mpg");
  EXPECT_EQ(ToSystemPath(path("drives/c")), "C:\\");
  // "drives/cc" starts with the text "drives/c", so a match has to end at a separator. Host paths
  // under no drive come back unchanged.
  EXPECT_EQ(ToSystemPath(path("drives/cc/x")), path("drives/cc/x"));
  EXPECT_EQ(ToSystemPath("/usr/bin"), "/usr/bin");
}

// A refused name gives no path at all. "a/../b" would end up inside the folder but is refused for
// its "..", while "alias" passes because its target lies inside. "out\new" is refused although
// nothing has that name, since "out" leads to /etc.
TEST_F(PathsTest, ConfineToFolderRefusesEveryWayOut) {
  plat::testing::WriteFile(drive("Box/in.txt"), "x");
  std::filesystem::create_symlink("/etc", drive("Box/out"));
  std::filesystem::create_symlink("in.txt", drive("Box/alias"));
  std::filesystem::create_symlink("/tmp/tarvo-never-made", drive("Box/dangling"));
  std::filesystem::create_symlink("missing.txt", drive("Box/dangling-inside"));
  std::filesystem::create_symlink("loop", drive("Box/loop"));
  struct Case {
    const char* name;
    bool allowed;
  } cases[] = {
      {"in.txt", true},
      {"IN.TXT", true},
      {"new\\sub.txt", true},
      {"alias", true},
      {"..", false},
      {"..\\x", false},
      {"a\\..\\..\\x", false},
      {"a/../b", false},
      {"/etc/passwd", false},
      {"\\x", false},
      {"C:\\x", false},
      {"c:x", false},
      {"out", false},
      {"out\\passwd", false},
      {"out\\new", false},
      // Where a write through a link that resolves nowhere would land is not known.
      {"dangling", false},
      {"dangling\\x", false},
      {"dangling-inside", false},
      {"loop", false},
  };
  for (const Case& c : cases) {
    std::optional<std::string> host = ConfineToFolder("C:\\Box", c.name);
    EXPECT_EQ(host.has_value(), c.allowed) << c.name;
  }
  // An allowed name comes back as the host path with the spelling on disk.
  EXPECT_EQ(ConfineToFolder("C:\\Box", "IN.TXT").value_or(""), drive("Box/in.txt"));
}

}  // namespace
}  // namespace plat::fs
