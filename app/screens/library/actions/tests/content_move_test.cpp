// Moving contents on real folders: within one file system and onto a tmpfs drive, with the
// side files and the unturned picture, a failure injected midway, a file in use, the own
// folder, and a registration that cannot be removed.
#include "app/screens/library/actions/content_move.h"

#include <gtest/gtest.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <linux/magic.h>

#include <filesystem>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "platform/testing/kill_points.h"
#include "platform/fs/drives.h"

namespace libactions {
namespace {

using catalogue::CCatalogContent;

TEST(SideFiles, EveryFileTheDeletionKnowsGoesAlong) {
  EXPECT_EQ(SideFilesOf("C:\\R\\a.mpg", catalogue::kCatalogVideo),
            (std::vector<std::string>{"C:\\R\\a.BMK", "C:\\R\\a.MTV", "C:\\R\\a.EPG"}));
  EXPECT_EQ(SideFilesOf("C:\\R\\a.MPG", catalogue::kCatalogVideo).size(), 3u);
  EXPECT_TRUE(SideFilesOf("C:\\R\\a.mpg", catalogue::kCatalogMovie).empty());
  EXPECT_EQ(SideFilesOf("C:\\R\\x_qvn", catalogue::kCatalogVideo), std::vector<std::string>{"C:\\R\\x_qvn.BMK"});
  EXPECT_EQ(ImageVariantOf("C:\\P\\RT_a.jpg"), "C:\\P\\a.jpg");
  EXPECT_EQ(ImageVariantOf("C:\\P\\LT_a.jpg"), "C:\\P\\a.jpg");
  EXPECT_EQ(ImageVariantOf("C:\\P\\rt_a.jpg"), "");  // with case
  EXPECT_EQ(ImageVariantOf("C:\\P\\RT_"), "");
  EXPECT_EQ(ImageVariantOf("C:\\P\\a.jpg"), "");
}

class MoveTest : public catalogue::testing::CatalogTest {
 protected:
  void Open(std::int32_t type) {
    ASSERT_TRUE(OpenCatalog(c_, "C:\\Work\\lib.dat", type));
  }
  std::int32_t Folder(const std::string& path, const std::string& name) {
    plat::fs::CreateDirectories(path);
    const std::int32_t id = c_.AddFolder(path, "ローカルディスク", name);
    EXPECT_GT(id, 0) << path;
    return id;
  }
  std::int32_t File(std::int32_t folder, const std::vector<std::string>& paths) {
    for (const std::string& p : paths) Put(p, "bytes of " + p);
    CCatalogContent content;
    content.title = "t";
    content.fileName = plat::fs::FileNameOf(paths.front());
    content.fileCount = std::int32_t(paths.size());
    content.unwatched = 1;
    content.resume = 12.5;
    return c_.RegisterContent(paths, content, {}, folder);
  }
  // Where the content is filed: its category and files.
  std::pair<std::int32_t, std::vector<std::string>> Filed(std::int32_t key) {
    std::int32_t parent = -1;
    c_.NodeQuery().FindByContentKey(key, &parent);
    std::vector<std::string> files;
    for (const auto& f : c_.GetContentFiles(key)) files.push_back(f.folder + "\\" + f.fileName);
    return {parent, files};
  }
  static std::vector<std::string> Existing(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& p : paths)
      if (plat::fs::Exists(p)) out.push_back(p);
    return out;
  }
  // D: on a tmpfs when one can be had without privileges; "" otherwise.
  std::string TmpfsDrive() {
    struct statfs st;
    if (::statfs("/dev/shm", &st) != 0 || st.f_type != TMPFS_MAGIC || ::access("/dev/shm", W_OK) != 0) return "";
    char tmpl[] = "/dev/shm/tarvo-move-XXXXXX";
    if (!::mkdtemp(tmpl)) return "";
    shm_ = tmpl;
    plat::fs::DriveInfo d;
    d.letter = 'D';
    d.hostFolder = shm_;
    return plat::fs::SetDrive(d) ? "D:" : "";
  }
  // The folder a move goes to: on the tmpfs drive when there is one, so files are copied
  // across file systems.
  std::string CopyTarget() {
    const std::string tmpfs = TmpfsDrive();
    return tmpfs.empty() ? "C:\\To" : tmpfs + "\\To";
  }
  void TearDown() override {
    if (!shm_.empty()) std::filesystem::remove_all(shm_);
    CatalogTest::TearDown();
  }
  catalogue::CLibraryCatalog c_;
  std::string shm_;
};

TEST_F(MoveTest, ARecordingMovesWithEverySideFileWithinAndAcrossFileSystems) {
  Open(catalogue::kCatalogVideo);
  std::vector<std::string> targets = {"C:\\Other"};
  const std::string tmpfs = TmpfsDrive();
  if (tmpfs.empty()) GTEST_LOG_(INFO) << "no tmpfs for this user: the move across file systems is not tried";
  else targets.push_back(tmpfs + "\\Shm");
  int n = 0;
  for (const std::string& target : targets) {
    const std::string src = "C:\\Rec" + std::to_string(n);
    const std::int32_t from = Folder(src, "Rec" + std::to_string(n));
    const std::int32_t to = Folder(target, "To" + std::to_string(n++));
    const std::vector<std::string> files = {src + "\\a.mpg", src + "\\a.BMK", src + "\\a.MTV", src + "\\a.EPG"};
    const std::int32_t key = File(from, {files[0]});
    for (std::size_t i = 1; i < files.size(); ++i) Put(files[i], "side " + files[i]);

    const MoveResult r = MoveContent(c_, key, to);
    ASSERT_EQ(r.outcome, MoveOutcome::kMoved) << target;
    EXPECT_TRUE(Existing(files).empty()) << target;
    for (const char* name : {"a.mpg", "a.BMK", "a.MTV", "a.EPG"})
      EXPECT_TRUE(plat::fs::Exists(target + "\\" + name)) << target << " " << name;
    EXPECT_EQ(*plat::fs::ReadFile(target + "\\a.BMK"), "side " + files[1]);
    EXPECT_EQ(Filed(r.newKey), std::make_pair(to, std::vector<std::string>{target + "\\a.mpg"}));
    CCatalogContent moved, old;
    ASSERT_TRUE(c_.GetContent(r.newKey, &moved, 1));
    EXPECT_EQ(moved.resume, 12.5);  // the viewing state goes along
    EXPECT_EQ(moved.unwatched, 1);
    EXPECT_FALSE(c_.GetContent(key, &old, 1));
  }
}

TEST_F(MoveTest, AFailureMidwayPutsEveryMovedFileBackAndKeepsTheRegistration) {
  Open(catalogue::kCatalogVideo);
  const std::string target = CopyTarget();
  const std::int32_t from = Folder("C:\\Rec", "Rec");
  const std::int32_t to = Folder(target, "To");
  const std::vector<std::string> parts = {"C:\\Rec\\v1.mpg", "C:\\Rec\\v2.mpg", "C:\\Rec\\v3.mpg"};
  const std::int32_t key = File(from, parts);
  Put("C:\\Rec\\v1.EPG", "epg");
  Put("C:\\Rec\\v2.BMK", "bmk");
  const std::vector<std::string> all = {parts[0], parts[1], parts[2], "C:\\Rec\\v1.EPG", "C:\\Rec\\v2.BMK"};
  const std::size_t contents = c_.Contents().size();

  // The move that fails is the 4th: v1, its side file and v2 have gone by then.
  for (int failAt : {1, 2, 3, 4, 5}) {
    int calls = 0;
    MoveOptions o;
    o.place = [&](const std::string& a, const std::string& b) {
      return ++calls != failAt && plat::fs::LinkOrCopyFile(a, b);
    };
    EXPECT_EQ(MoveContent(c_, key, to, o).outcome, MoveOutcome::kFailed) << failAt;
    EXPECT_EQ(Existing(all), all) << failAt;
    EXPECT_EQ(plat::fs::FindFiles(target + "\\*").size(), 0u) << failAt;
    EXPECT_EQ(Filed(key), std::make_pair(from, parts)) << failAt;
    EXPECT_EQ(c_.Contents().size(), contents);
  }
  // A registration that cannot be removed: the content is never filed twice.
  MoveOptions stuck;
  stuck.unregister = [](std::int32_t) { return false; };
  EXPECT_EQ(MoveContent(c_, key, to, stuck).outcome, MoveOutcome::kUnregisterFailed);
  EXPECT_EQ(c_.Contents().size(), contents);
  EXPECT_EQ(Existing(all), all);
  EXPECT_EQ(Filed(key), std::make_pair(from, parts));
  // A catalogue that cannot be saved: nothing moves, the content stays filed where it was.
  MoveOptions unsaved;
  unsaved.save = [] { return false; };
  EXPECT_EQ(MoveContent(c_, key, to, unsaved).outcome, MoveOutcome::kRegisterFailed);
  EXPECT_EQ(c_.Contents().size(), contents);
  EXPECT_EQ(Existing(all), all);
  EXPECT_EQ(plat::fs::FindFiles(target + "\\*").size(), 0u);
  EXPECT_EQ(Filed(key), std::make_pair(from, parts));
}

TEST_F(MoveTest, AFileInUseOrTheOwnFolderMovesNothing) {
  Open(catalogue::kCatalogVideo);
  const std::int32_t from = Folder("C:\\Rec", "Rec");
  const std::int32_t to = Folder("C:\\To", "To");
  const std::int32_t key = File(from, {"C:\\Rec\\w1.mpg", "C:\\Rec\\w2.mpg"});
  ASSERT_TRUE(plat::fs::DeleteFile("C:\\Rec\\w2.mpg"));
  ASSERT_TRUE(plat::fs::CreateDirectories("C:\\Rec\\w2.mpg"));  // held: it cannot be opened as a file
  int releases = 0;
  MoveOptions o;
  o.release = [&] { ++releases; };
  EXPECT_EQ(MoveContent(c_, key, to, o).outcome, MoveOutcome::kInUse);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(plat::fs::IsFile("C:\\Rec\\w1.mpg"));  // moved, then back
  EXPECT_FALSE(plat::fs::Exists("C:\\To\\w1.mpg"));

  const std::int32_t own = File(from, {"C:\\Rec\\own.mpg"});
  EXPECT_EQ(MoveContent(c_, own, from).outcome, MoveOutcome::kSameFolder);
  EXPECT_EQ(MoveMessage(MoveOutcome::kSameFolder), "移動元と同じフォルダには移動できません.");
  EXPECT_TRUE(plat::fs::IsFile("C:\\Rec\\own.mpg"));
  EXPECT_EQ(Filed(own).first, from);
}

TEST_F(MoveTest, ATurnedPictureTakesTheUnturnedOneAlong) {
  Open(catalogue::kCatalogImage);
  const std::int32_t from = Folder("C:\\Pics", "Pics");
  const std::int32_t to = Folder("C:\\Album", "Album");
  const std::int32_t key = File(from, {"C:\\Pics\\RT_a.jpg"});
  Put("C:\\Pics\\a.jpg", "unturned");
  Put("C:\\Pics\\b.jpg", "another");
  const MoveResult r = MoveContent(c_, key, to);
  ASSERT_EQ(r.outcome, MoveOutcome::kMoved);
  EXPECT_TRUE(plat::fs::Exists("C:\\Album\\RT_a.jpg"));
  EXPECT_EQ(*plat::fs::ReadFile("C:\\Album\\a.jpg"), "unturned");
  EXPECT_TRUE(plat::fs::Exists("C:\\Pics\\b.jpg"));
  EXPECT_FALSE(plat::fs::Exists("C:\\Pics\\a.jpg"));
}

// A turned copy takes its unturned picture along, but not one that is a content of its own.
TEST_F(MoveTest, ATurnedCopyNeverTakesAPictureFiledOfItsOwn) {
  Open(catalogue::kCatalogImage);
  const std::int32_t from = Folder("C:\\Pics", "Pics");
  const std::int32_t to = Folder("C:\\Album", "Album");
  const std::int32_t own = File(from, {"C:\\Pics\\a.jpg"});
  const std::int32_t copy = File(from, {"C:\\Pics\\RT_a.jpg"});
  const MoveResult r = MoveContent(c_, copy, to);
  ASSERT_EQ(r.outcome, MoveOutcome::kMoved);
  EXPECT_TRUE(plat::fs::Exists("C:\\Album\\RT_a.jpg"));
  EXPECT_FALSE(plat::fs::Exists("C:\\Album\\a.jpg"));
  EXPECT_EQ(plat::fs::ReadFile("C:\\Pics\\a.jpg").value_or(""), "bytes of C:\\Pics\\a.jpg");
  EXPECT_EQ(Filed(own), std::make_pair(from, std::vector<std::string>{"C:\\Pics\\a.jpg"}));
}

// A move killed before any step of its file work or its catalogue's save (kill -9, a power
// cut) loses no file and leaves the saved catalogue naming files that are there whole; the
// next move of the content clears what the killed one left and ends it. Onto a tmpfs drive
// when there is one, so the files are copied; else within one file system.
TEST_F(MoveTest, AMoveKilledAtAnyStepLosesNothingAndTheNextMoveEndsIt) {
  Open(catalogue::kCatalogVideo);
  const std::string target = CopyTarget();
  const std::int32_t from = Folder("C:\\Rec", "Rec");
  const std::int32_t to = Folder(target, "To");
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 17 % 241);
  const std::vector<std::string> names = {"r1.mpg", "r1.EPG", "r1.BMK"};
  const std::string catalogFile = "C:\\Work\\lib.dat";
  const auto reset = [&] {
    for (const std::string& folder : {std::string("C:\\Rec"), target})
      for (const auto& e : plat::fs::FindFiles(folder + "\\*")) plat::fs::DeleteFile(folder + "\\" + e.name);
    for (const std::string& name : names) Put("C:\\Rec\\" + name, big + name);
  };
  reset();
  CCatalogContent content;
  content.title = "killed";
  content.fileName = "r1.mpg";
  content.fileCount = 1;
  const std::int32_t key = c_.RegisterContent({"C:\\Rec\\r1.mpg"}, content, {}, from);
  ASSERT_GT(key, 0);
  ASSERT_TRUE(c_.Save());
  const std::string catalogBefore = *plat::fs::ReadFile(catalogFile);
  // Where the saved catalogue files the content: its category and files.
  const auto saved = [&](catalogue::CLibraryCatalog& c, std::int32_t* filedKey) {
    EXPECT_TRUE(OpenCatalog(c, catalogFile, catalogue::kCatalogVideo));
    *filedKey = -1;
    for (const CCatalogContent& k : c.Contents())
      if (k.title == "killed") *filedKey = k.key;
    std::int32_t parent = -1;
    c.NodeQuery().FindByContentKey(*filedKey, &parent);
    return parent;
  };
  const auto temporaries = [&] {
    int n = 0;
    for (const std::string& folder : {std::string("C:\\Rec"), target})
      for (const auto& e : plat::fs::FindFiles(folder + "\\*")) n += plat::fs::IsTemporaryName(e.name);
    return n;
  };
  const int steps = plat::testing::CrashAtEveryStep(
      [&] { MoveContent(c_, key, to); },
      [&](int n) {
        catalogue::CLibraryCatalog c;
        std::int32_t filedKey = -1;
        const std::int32_t category = saved(c, &filedKey);
        ASSERT_TRUE(category == from || category == to) << n;
        const std::string folder = category == from ? "C:\\Rec" : target;
        const auto holds = [&](const std::string& path, const std::string& name) {
          return plat::fs::ReadFile(path + "\\" + name) == big + name;
        };
        EXPECT_TRUE(holds(folder, "r1.mpg")) << n;
        if (category == from) {
          ASSERT_EQ(MoveContent(c, filedKey, to).outcome, MoveOutcome::kMoved) << n;
        }
        for (const std::string& name : names) {
          EXPECT_TRUE(holds(target, name)) << n << " " << name;
          if (category == from) {
            EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\" + name)) << n << " " << name;
          }
        }
        if (category == from) {
          EXPECT_EQ(temporaries(), 0) << n;
        }
        reset();
        Put(catalogFile, catalogBefore);
        ASSERT_TRUE(OpenCatalog(c_, catalogFile, catalogue::kCatalogVideo));
      });
  EXPECT_GE(steps, 8) << target;
}

}  // namespace
}  // namespace libactions
