// The popup menus by genre and marks, the disc-authoring program's arguments as the real
// stand-in receives them, and the in-use test over every file of a content.
#include "app/screens/library/actions/library_commands.h"

#include <gtest/gtest.h>

#include "platform/fs/files.h"
#include "platform/process/process.h"
#include "platform/sync/handles.h"
#include "platform/testing/machine_root_fixture.h"

namespace libactions {
namespace {

// Keeps the menu's order, so a comparison of ids also fails when the right entries come in the
// wrong order. The texts are dropped and checked separately.
std::vector<UINT> Ids(const std::vector<MenuEntry>& menu) {
  std::vector<UINT> ids;
  for (const MenuEntry& e : menu) ids.push_back(e.id);
  return ids;
}

TEST(Menus, ContentMenuFollowsGenreAndMarks) {
  struct Case {
    const char* what;
    ContentMenuFacts facts;
    std::vector<UINT> ids;
  };
  ContentMenuFacts rec;
  rec.genre = 1;
  ContentMenuFacts recMarked = rec;
  // Taken together, these facts replace 6014 of the plain recording with 6011, 6013 and 6012, and
  // append 6003, 6004 and 6009.
  recMarked.unwatched = true, recMarked.renewalMark = 3, recMarked.expiryDays = 7;
  recMarked.tvOut = recMarked.discOutput = recMarked.canConvertVr = recMarked.vrFiles = true;
  // canConvertVr stays true here and only vrFiles changes, so the row shows that 6009 needs both:
  // the rest of the marked menu must stay as it was.
  ContentMenuFacts recVrNotSupported = recMarked;
  recVrNotSupported.vrFiles = false;
  ContentMenuFacts images;
  images.genre = 3;
  ContentMenuFacts imagesPrint = images;
  imagesPrint.printing = true;
  ContentMenuFacts videos;
  // Both output facts are set on purpose: the expected ids are still the same three as for sound,
  // without 6003 and 6004.
  videos.genre = 2, videos.tvOut = videos.discOutput = true;  // recordings only
  ContentMenuFacts sound;
  sound.genre = 4;
  ContentMenuFacts links;
  links.genre = 5;
  const Case cases[] = {
      {"plain recording", rec, {6010, 6001, 6002, 6016, 6014}},
      {"marked recording", recMarked, {6010, 6001, 6002, 6016, 6011, 6013, 6012, 6003, 6004, 6009}},
      {"no DVD-VR files", recVrNotSupported, {6010, 6001, 6002, 6016, 6011, 6013, 6012, 6003, 6004}},
      {"picture", images, {6007, 6008, 6010, 6001, 6002}},
      {"picture, printing", imagesPrint, {6007, 6008, 6015, 6010, 6001, 6002}},
      {"video", videos, {6010, 6001, 6002}},
      {"sound", sound, {6010, 6001, 6002}},
      {"link", links, {6006, 6001, 6002}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ids(ContentMenu(c.facts)), c.ids) << c.what;
  // Entry 3 is 6016 in both menus. The id stays the same and only the text follows the unwatched
  // mark.
  EXPECT_EQ(ContentMenu(rec)[3].text, "未視聴にする");
  EXPECT_EQ(ContentMenu(recMarked)[3].text, "未視聴を解除する");
  EXPECT_EQ(Ids(EmptyAreaMenu(5)), std::vector<UINT>{6005});
  EXPECT_TRUE(EmptyAreaMenu(1).empty());
  EXPECT_EQ(Ids(CategoryMenu()), std::vector<UINT>{6000});
  // Buttons lead to the same command ids as the menus, but not in rising order: 17 gives 6015,
  // while 18 gives 6007.
  const std::vector<UINT> buttons = {CommandOfButton(15), CommandOfButton(16), CommandOfButton(17),
                                     CommandOfButton(18), CommandOfButton(19), CommandOfButton(20)};
  EXPECT_EQ(buttons, (std::vector<UINT>{6001, 6002, 6015, 6007, 6008, 6004}));
}

TEST(Disc, RecordingsAndPicturesGoButAviAndDvdVrNamesDoNot) {
  // The extension counts in all-small or all-capital letters, not mixed. The "_pmn" ending counts
  // in small letters only and only at the very end, so a following ".mpg" lets the name pass.
  const std::pair<const char*, bool> cases[] = {{"a.mpg", false}, {"a.jpg", false}, {"a.avi", true},
                                                {"a.AVI", true},  {"a.Avi", false}, {"rec_pmn", true},
                                                {"rec_PMN", false}, {"rec_pmn.mpg", false}};
  for (const auto& [name, refused] : cases) EXPECT_EQ(RefusedForDisc(name), refused) << name;
}

class Authoring : public plat::testing::MachineRootTest {};

TEST_F(Authoring, EveryTitleArrivesAsOneWholeArgument) {
  const std::string program = BuildDir() + "/bin/MTDVDLST";
  ASSERT_TRUE(plat::IsProgramFile(program)) << program;
  struct Case {
    std::string path, title;
  } cases[] = {
      {"C:\\Rec\\a.mpg", "ニュース"},
      {"C:\\My Recordings\\b c.mpg", "two  blanks and a trailing one "},
      {"C:\\Rec\\q.mpg", "say \"hi\" /T injected /P C:\\evil.mpg"},
      {"C:\\表示\\ソフト.mpg", "能力 表 ソ 予"},  // CP932 trail bytes 0x5C: a backslash in another reading
      {"C:\\Rec\\e.mpg", ""},
  };
  // Collects one block per run: "/P", the path, "/T", the title and "--", each on its own line. A
  // title split at a blank or a quote would add lines, and an empty title must still leave an
  // empty line.
  std::string expected;
  for (const Case& c : cases) {
    expected += "/P\n" + c.path + "\n/T\n" + c.title + "\n--\n";
    HANDLE p = plat::StartProcess([&] {
      std::vector<std::string> argv = {program};
      for (const std::string& a : DiscAuthoringArguments(c.path, c.title)) argv.push_back(a);
      return argv;
    }());
    ASSERT_NE(p, nullptr);
    // Each run ends before the next starts, which keeps the log's blocks in the order of the cases
    // and makes the exit code final.
    plat::WaitForSingleObject(p, INFINITE);
    // Starts as a failure, so an exit code that is never filled in cannot pass for success.
    DWORD code = 1;
    plat::GetExitCodeProcess(p, &code);
    plat::CloseHandle(p);
    EXPECT_EQ(code, 0u) << c.title;
  }
  EXPECT_EQ(plat::testing::ReadFile(path("outside/mtdvdlst.log")), expected);
  // The program from a folder without it: a start that fails, never a shell's guess.
  EXPECT_EQ(DiscAuthoringProgram(), "");
  EXPECT_FALSE(StartDiscAuthoring("", "C:\\Rec\\a.mpg", "a"));
}

class InUse : public plat::testing::MachineRootTest {};

TEST_F(InUse, EveryFileOfTheContentIsTriedAndThePlayerAskedOnce) {
  ASSERT_TRUE(plat::fs::CreateDirectories("C:\\Rec"));
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Rec\\a1.vob", "x"));
  ASSERT_TRUE(plat::fs::CreateDirectories("C:\\Rec\\a2.vob"));  // exists, cannot be opened as a file
  int releases = 0;
  const auto release = [&] { ++releases; };
  EXPECT_TRUE(FilesAreFree({"C:\\Rec\\a1.vob"}, release));
  EXPECT_EQ(releases, 0);
  // The release request changes nothing here, so the second try fails too. It is made once and not
  // repeated until the file opens.
  EXPECT_FALSE(FilesAreFree({"C:\\Rec\\a1.vob", "C:\\Rec\\a2.vob"}, release));
  EXPECT_EQ(releases, 1);
  // The player lets go of the file inside the request: the second try opens it.
  releases = 0;
  const auto letGo = [&] {
    ++releases;
    // The folder has to go first, since a file cannot be written under a name that a folder holds.
    plat::fs::RemoveDirectory("C:\\Rec\\a2.vob");
    plat::fs::WriteFileAtomic("C:\\Rec\\a2.vob", "x");
  };
  // The third file does not exist, and a missing file does not count as being in use.
  EXPECT_TRUE(FilesAreFree({"C:\\Rec\\a1.vob", "C:\\Rec\\a2.vob", "C:\\Rec\\gone.vob"}, letGo));
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace libactions
