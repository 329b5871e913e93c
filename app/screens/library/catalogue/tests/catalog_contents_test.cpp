// Contents on a real folder tree: scans with mixed-case names, recordings with their
// ".EPG" side file, and deletion with side files and thumbnails.
#include <utime.h>

#include <cstring>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "include/mtmkmtv.h"
#include "outside/M2Edit/tests/mpeg_clips.h"
#include "platform/base/text.h"

namespace catalogue::testing {
namespace {

// Runs scans, registrations and deletions of a catalogue against real files below the fixture's
// host folder, then compares its tables, its node tree and the files left on disk. AddAndScan
// registers a folder and stores the patterns; Rescan reads them again from patterns_, so it works
// only after AddAndScan has set them. Each scan goes from the folder's disk locations through file
// groups into SyncFolder, which brings the contents in line with what was found. The deletion
// tests skip the scan and register contents by hand, which lets them choose file names and folders
// freely.
class ContentsTest : public CatalogTest {
 protected:
  // Registers `folder` and scans it with `patterns`.
  std::int32_t AddAndScan(CLibraryCatalog& c, const std::string& folder, const std::string& name,
                          std::vector<std::string> patterns) {
    std::int32_t id = c.AddFolder(folder, "ローカルディスク", name);
    EXPECT_GT(id, 0);
    patterns_ = std::move(patterns);
    Rescan(c, id);
    return id;
  }
  // Groups of all patterns at one location are gathered before the single SyncFolder call. A
  // content whose file is not among the groups is dropped, so syncing after each pattern would
  // make "*.jpg" remove what "*.jpeg" had just brought in.
  void Rescan(CLibraryCatalog& c, std::int32_t id) {
    for (const CCatalogFileLocation& where : c.GetFolderDisks(id)) {
      std::vector<QvnFileGroup> groups;
      for (const std::string& p : patterns_) BuildQvnFileGroups(p, where.folder, where.diskKey, groups);
      EXPECT_TRUE(c.SyncFolder(id, {where.diskKey}, groups));
    }
  }
  // Keeps the order of the contents table, so a comparison with a list of titles checks the order
  // as well.
  static std::vector<std::string> Titles(const CLibraryCatalog& c) {
    std::vector<std::string> titles;
    for (const CCatalogContent& content : c.Contents()) titles.push_back(content.title);
    return titles;
  }
  // The ASSERT leaves only this helper: after a failed utime the calling test goes on with the old
  // file time.
  void Touch(const std::string& systemPath, time_t when) {
    utimbuf times{when, when};
    ASSERT_EQ(::utime(Host(systemPath).c_str(), &times), 0);
  }
  std::vector<std::string> patterns_;
};

TEST_F(ContentsTest, ScanFollowsTheFolderWithMixedCaseNames) {
  // Three names fit the patterns whatever their case. The other three must stay out: a text file,
  // "x.jpga", which merely starts like a match, and a picture in a subfolder, which the scan does
  // not enter.
  for (const char* name : {"A.JPG", "b.jpg", "c.Jpeg", "notes.txt", "x.jpga", "Sub\\d.jpg"})
    Put(std::string("C:\\Pics\\") + name);
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\image.dat", kCatalogImage));
  std::int32_t folder = AddAndScan(c, "C:\\Pics", "写真", {"*.jpeg", "*.jpg"});
  // The order follows the patterns: "*.jpeg" comes first and yields c, then "*.jpg" yields A and
  // b.
  EXPECT_EQ(Titles(c), (std::vector<std::string>{"c", "A", "b"}));
  ASSERT_EQ(c.Parts().size(), 3u);
  EXPECT_EQ(c.Parts()[1].folder, "C:\\Pics");
  EXPECT_EQ(c.Texts().size(), 3u);

  // b.jpg deleted outside the program, A.JPG changed.
  ASSERT_TRUE(plat::fs::DeleteFile("C:\\Pics\\b.jpg"));
  // An image's start is taken from its file's time, so this new time has to show up as the start
  // after the rescan.
  Touch("C:\\Pics\\A.JPG", 1700000000);
  Rescan(c, folder);
  EXPECT_EQ(Titles(c), (std::vector<std::string>{"c", "A"}));
  EXPECT_EQ(c.Texts().size(), 2u);  // no text record left without its content
  EXPECT_EQ(c.Contents()[1].start, CatalogDate::FromUnix(1700000000));
  Rescan(c, folder);
  EXPECT_EQ(c.Parts().size(), 2u);  // the stale part goes on the scan after
  std::int32_t parent = 0;
  // The query answers with the node's id and writes the parent's id through the pointer; the
  // surviving content must still hang below the scanned folder.
  EXPECT_EQ(c.NodeQuery().FindByContentKey(c.Contents()[0].key, &parent) > 0, true);
  EXPECT_EQ(parent, folder);
}

TEST_F(ContentsTest, ScanOfRecordingsTakesTitleAndDatesFromTheEpgFile) {
  // The clip is made by ffmpeg, so without it the test is skipped, not failed.
  if (!mpegtest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  plat::fs::CreateDirectories("C:\\Rec");
  ASSERT_TRUE(mpegtest::MakeClip(Host("C:\\Rec") + "/rec.mpg", 352, 240, 48000,
                                 "-c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 224k -ac 2 -f mpeg"));
  MtvEpgInfo2 info{};
  // The info block holds CP932 text in fixed arrays, while the catalogue's titles are UTF-8; the
  // title check further down therefore covers the conversion back.
  std::strcpy(info.info.title, plat::Utf8ToCp932("夜のニュース").c_str());
  std::strcpy(info.info.startTime, "2024:05:01:21:00");
  std::strcpy(info.info.endTime, "2024:05:01:21:54");
  info.info.channel = 8;
  ASSERT_EQ(MTMKMTV_MakeMtvEpgFile2(plat::Utf8ToCp932(Host("C:\\Rec\\rec.mpg")).c_str(), 0, &info), 1);
  // No side file belongs to this one, so its title has to come from the file name and its start
  // from the file time set on the next line.
  Put("C:\\Rec\\plain.mpg");
  Touch("C:\\Rec\\plain.mpg", 1600000000);
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\video.dat", kCatalogVideo));
  std::int32_t folder = AddAndScan(c, "C:\\Rec", "録画", {"*.mpg"});
  ASSERT_EQ(c.Contents().size(), 2u);
  EXPECT_EQ(c.Contents()[0].title, "plain");
  EXPECT_EQ(c.Contents()[1].title, "夜のニュース");
  EXPECT_EQ(c.Contents()[1].channel, 8);
  EXPECT_EQ(c.Contents()[1].start, CatalogDate::FromParts(2024, 5, 1, 21, 0, 0));
  // The thumbnail folder is the catalogue's own path without its extension: video.dat gives
  // C:\Work\video.
  EXPECT_EQ(c.Contents()[1].thumbnailFolder, "C:\\Work\\video");
  // Recordings keep their dates on a rescan.
  Touch("C:\\Rec\\plain.mpg", 1700000000);
  Rescan(c, folder);
  EXPECT_EQ(c.Contents()[0].start, CatalogDate::FromUnix(1600000000));
}

TEST_F(ContentsTest, DeletionTakesSideFilesAndTheThumbnailFromItsFolder) {
  // The catalogue type decides about side files: a video content takes its .BMK, .MTV and .EPG
  // along, a movie content leaves them. "x_qvn" has no extension, so its side file is "x_qvn.BMK",
  // and "x.BMK" belongs to something else.
  struct Case {
    int type;
    const char* file;
    std::vector<std::string> gone;
    std::vector<std::string> kept;
  } cases[] = {
      {kCatalogVideo, "rec.mpg", {"rec.mpg", "rec.BMK", "rec.MTV", "rec.EPG"}, {"other.mpg"}},
      {kCatalogMovie, "clip.mpg", {"clip.mpg"}, {"clip.BMK", "clip.MTV", "clip.EPG"}},
      {kCatalogVideo, "x_qvn", {"x_qvn", "x_qvn.BMK"}, {"x.BMK"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    // Both trees are emptied so that a file left by the case before cannot pass for one of this
    // case.
    plat::fs::RemoveTree("C:\\Del");
    plat::fs::RemoveTree("C:\\Thumbs");
    for (const auto& list : {k.gone, k.kept})
      for (const std::string& f : list) Put("C:\\Del\\" + f);
    CLibraryCatalog c;
    ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\del.dat", k.type));
    std::int32_t folder = c.AddFolder("C:\\Del", "ローカルディスク", "Del");
    CCatalogContent content;
    content.title = "t";
    content.fileName = k.file;
    content.fileCount = 1;
    content.thumbnailFolder = "C:\\Thumbs";
    std::int32_t key = c.RegisterContent({std::string("C:\\Del\\") + k.file}, content, {}, folder);
    ASSERT_GT(key, 0);
    // For "rec.mpg" the stem is "rec". For "x_qvn" rfind gives npos, and substr then returns the
    // whole name.
    std::string stem = std::string(k.file).substr(0, std::string(k.file).rfind('.'));
    // The name contains the content's key, as in "rec_5.dat" for key 5, so the thumbnail can be
    // put in place only after the registration.
    std::string thumb = "C:\\Thumbs\\" + stem + "_" + std::to_string(key) + ".dat";
    Put(thumb);
    EXPECT_EQ(c.DeleteContent(key, true), 1);
    for (const std::string& f : k.gone) EXPECT_FALSE(plat::fs::Exists("C:\\Del\\" + f)) << f;
    for (const std::string& f : k.kept) EXPECT_TRUE(plat::fs::Exists("C:\\Del\\" + f)) << f;
    EXPECT_FALSE(plat::fs::Exists(thumb));
    EXPECT_TRUE(c.Contents().empty());
    EXPECT_TRUE(c.Parts().empty());
    EXPECT_EQ(c.NodeQuery().FindByContentKey(key, nullptr), -1);
  }
}

TEST_F(ContentsTest, ContentAndItsFolderStayRegisteredWhenItsFileCannotBeDeleted) {
  plat::fs::CreateDirectories("C:\\Del\\stuck.avi");  // a folder cannot be deleted as a file
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\movie.dat", kCatalogMovie));
  std::int32_t folder = c.AddFolder("C:\\Del", "ローカルディスク", "Del");
  CCatalogContent content;
  content.fileName = "stuck.avi";
  content.fileCount = 1;
  std::int32_t key = c.RegisterContent({"C:\\Del\\stuck.avi"}, content, {}, folder);
  // With the file still there, the answer is -1 and both the record and its node remain.
  EXPECT_EQ(c.DeleteContent(key, true), -1);
  EXPECT_EQ(c.Contents().size(), 1u);
  EXPECT_GT(c.NodeQuery().FindByContentKey(key, nullptr), 0);

  // Deleting the folder with its files takes the files that go and keeps the rest filed,
  // in the folder, across a save.
  Put("C:\\Del\\go.avi");
  content.fileName = "go.avi";
  std::int32_t go = c.RegisterContent({"C:\\Del\\go.avi"}, content, {}, folder);
  ASSERT_GT(go, 0);
  // One file that stays is enough for -1, though go.avi and its content are already gone by then.
  EXPECT_EQ(c.DeleteFolder(folder, true), -1);
  EXPECT_FALSE(plat::fs::Exists("C:\\Del\\go.avi"));
  EXPECT_EQ(c.NodeQuery().FindByContentKey(go, nullptr), -1);
  ASSERT_TRUE(c.Save());
  CLibraryCatalog back;
  ASSERT_TRUE(OpenCatalog(back, "C:\\Work\\movie.dat", kCatalogMovie));
  ASSERT_EQ(back.Contents().size(), 1u);
  EXPECT_EQ(back.Contents()[0].fileName, "stuck.avi");
  std::int32_t parent = 0;
  EXPECT_GT(back.NodeQuery().FindByContentKey(key, &parent), 0);
  EXPECT_EQ(parent, folder);
  // The folder's disk record has to survive along with its node, or the remaining content would
  // have no location.
  EXPECT_EQ(back.GetFolderDisks(folder).size(), 1u);
}

// A removal with files run through RemoveAndSave deletes the files only once the catalogue
// without them is saved: a save that fails (another program saved the file since) puts every
// record back and deletes nothing; a content whose file would stay is kept, as without it.
TEST_F(ContentsTest, ARemovalDeletesItsFilesOnlyOnceSaved) {
  struct Case {
    const char* what;
    bool savable;
    bool folder;  // the whole folder, else the one content
  } const cases[] = {{"saved", true, false}, {"not saved", false, false}, {"folder saved", true, true},
                     {"folder not saved", false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    plat::fs::RemoveTree("C:\\Del");
    plat::fs::DeleteFile("C:\\Work\\movie.dat");
    Put("C:\\Del\\go.avi");
    Put("C:\\Del\\go2.avi");
    plat::fs::CreateDirectories("C:\\Del\\stuck.avi");  // a folder cannot be deleted as a file
    CLibraryCatalog c;
    ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\movie.dat", kCatalogMovie));
    const std::int32_t folder = c.AddFolder("C:\\Del", "ローカルディスク", "Del");
    // Indexed in the order of registration: 0 is go.avi, 1 is go2.avi, 2 is stuck.avi.
    std::vector<std::int32_t> keys;
    for (const char* name : {"go.avi", "go2.avi", "stuck.avi"}) {
      CCatalogContent content;
      content.fileName = name;
      content.fileCount = 1;
      keys.push_back(c.RegisterContent({std::string("C:\\Del\\") + name}, content, {}, folder));
    }
    ASSERT_TRUE(c.Save());
    const std::string before = *plat::fs::ReadFile("C:\\Work\\movie.dat");
    // One more line feed makes the file differ from what this catalogue last wrote, which is
    // enough for its save to be refused.
    if (!k.savable) Put("C:\\Work\\movie.dat", before + "\n");  // another program's save
    int answer = 0;
    // The deletion's own answer leaves through the captured variable, as the returned value tells
    // about the save and the files.
    const auto removal = c.RemoveAndSave([&] { answer = k.folder ? c.DeleteFolder(folder, true) : c.DeleteContent(keys[0], true); });
    EXPECT_EQ(removal.saved, k.savable);
    // Zero in the folder cases too: stuck.avi keeps its content, so it does not count as a file
    // left behind by a removal.
    EXPECT_EQ(removal.filesStayed, 0);
    EXPECT_EQ(answer, k.folder ? -1 : 1);  // the folder stays with the file that would stay
    const bool gone = k.savable;
    EXPECT_EQ(plat::fs::Exists("C:\\Del\\go.avi"), !gone);
    EXPECT_EQ(plat::fs::Exists("C:\\Del\\go2.avi"), !(gone && k.folder));
    EXPECT_TRUE(plat::fs::IsDirectory("C:\\Del\\stuck.avi"));
    // Three contents when the save was refused; otherwise one after the folder's removal
    // (stuck.avi) and two after that of go.avi alone.
    EXPECT_EQ(c.Contents().size(), !gone ? 3u : k.folder ? 1u : 2u);
    EXPECT_EQ(c.NodeQuery().FindByContentKey(keys[0], nullptr) > 0, !gone);
    EXPECT_GT(c.NodeQuery().FindByContentKey(keys[2], nullptr), 0);
    if (gone) {
      CLibraryCatalog back;
      ASSERT_TRUE(OpenCatalog(back, "C:\\Work\\movie.dat", kCatalogMovie));
      EXPECT_EQ(back.Contents().size(), c.Contents().size());
    }
  }
}

TEST_F(ContentsTest, GetContentFilesReachesEveryPart) {
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\movie.dat", kCatalogMovie));
  plat::fs::CreateDirectories("C:\\M");
  std::int32_t folder = c.AddFolder("C:\\M", "ローカルディスク", "M");
  CCatalogContent content;
  content.fileName = "a1.vob";
  content.fileCount = 3;
  // Only the folder exists, not the three files: registration and lookup work from the paths given
  // here, in this order.
  std::int32_t key = c.RegisterContent({"C:\\M\\a1.vob", "C:\\M\\a2.vob", "C:\\M\\a3.vob"}, content, {}, folder);
  std::vector<CCatalogFileLocation> files = c.GetContentFiles(key);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[2].fileName, "a3.vob");
  EXPECT_EQ(files[2].folder, "C:\\M");
}

TEST_F(ContentsTest, FoldersAreLocatedRenamedAndDeleted) {
  plat::fs::CreateDirectories("C:\\F");
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\movie.dat", kCatalogMovie));
  std::int32_t folder = c.AddFolder("C:\\F", "ローカルディスク", "F");
  // Registering the same folder again answers -2 and adds nothing.
  EXPECT_EQ(c.AddFolder("C:\\F", "ローカルディスク", "F"), -2);
  std::int32_t root = c.AddFolder("C:\\", "ローカルディスク", "C");
  std::string drive, name;
  int kind = 0;
  EXPECT_EQ(c.LocateFolder("C:\\F", &drive, &name, &kind), folder);
  EXPECT_EQ(drive, "ローカルディスク");
  EXPECT_EQ(name, "F");
  EXPECT_EQ(kind, MEDIATYPE_LOCALDISK);
  EXPECT_EQ(c.LocateFolder("C:\\", &drive, &name, &kind), root);
  // A drive's root is stored without its backslash.
  EXPECT_EQ(c.Disks().back().folder, "C:");
  // The two failures differ: -3 for an unregistered folder on a drive that is there, -1 for a
  // drive that is not.
  EXPECT_EQ(c.LocateFolder("C:\\F\\inner", &drive, &name, &kind), -3);
  EXPECT_EQ(c.LocateFolder("Q:\\F", &drive, &name, &kind), -1);
  EXPECT_EQ(c.RenameFolder(folder, "G"), 1);
  EXPECT_EQ(c.Disks()[0].displayName, "G");
  // Contents without paths bring nodes and records but no parts; the folder's deletion must clear
  // 128 of them in one call.
  for (int i = 0; i < 128; ++i) {
    CCatalogContent content;
    content.fileName = "f" + std::to_string(i);
    c.RegisterContent({}, content, {}, folder);
  }
  EXPECT_EQ(c.DeleteFolder(folder, false), 1);
  // Nodes are named by their full path, so the lookup uses the new name G; the old one would be
  // absent even without the deletion.
  EXPECT_EQ(c.NodeQuery().FindByName("/ローカルディスク/G", nullptr), -1);
  EXPECT_TRUE(c.Contents().empty());
  EXPECT_EQ(c.Disks().size(), 1u);
  EXPECT_TRUE(c.CheckFolderMedia(root, true, false, false));
}

}  // namespace
}  // namespace catalogue::testing
