// Names on a real folder that the catalogue file cannot keep as they are: "〜" (read back
// as "～"), "é" and emoji (no CP932 form), and line breaks in names and texts.
#include <filesystem>
#include <fstream>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"

namespace catalogue::testing {
namespace {

const char* kImageCatalogFile = "C:\\Work\\image.dat";
const char* kFolder = "C:\\波〜";

class NamesTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    for (const char* name : {"a〜b.jpg", "c～d.jpg", "café.jpg", "🎬.jpg", "plain.jpg"})
      Put(std::string(kFolder) + "\\" + name);
  }
  void Scan(CLibraryCatalog& c, std::int32_t folder) {
    for (const CCatalogFileLocation& where : c.GetFolderDisks(folder)) {
      std::vector<QvnFileGroup> groups;
      BuildQvnFileGroups("*.jpg", where.folder, where.diskKey, groups);
      EXPECT_TRUE(c.SyncFolder(folder, {where.diskKey}, groups));
      FreeQvnFileGroups(groups);
    }
  }
  static std::vector<std::string> FileNames(const CLibraryCatalog& c) {
    std::vector<std::string> names;
    for (const CCatalogContent& content : c.Contents()) names.push_back(content.fileName);
    return names;
  }
  static std::int32_t KeyOf(const CLibraryCatalog& c, const std::string& fileName) {
    for (const CCatalogContent& content : c.Contents())
      if (content.fileName == fileName) return content.key;
    return -1;
  }
  // The catalogue opened, the folder filed and scanned with a file named `refused` in it: the
  // others are filed, that one is named to the user once. The folder's node.
  std::int32_t ScanRefusing(CLibraryCatalog& c, Ui& ui, const std::string& refused) {
    c.SetUi(&ui);
    if (!OpenCatalog(c, kImageCatalogFile, kCatalogImage)) return -1;
    const std::int32_t folder = c.AddFolder(kFolder, "ローカルディスク", "波");
    if (folder <= 0) return -1;
    Scan(c, folder);
    EXPECT_EQ(FileNames(c), (std::vector<std::string>{"a〜b.jpg", "c～d.jpg", "plain.jpg"}));
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_TRUE(!ui.errors.empty() && ui.errors[0].find(refused) != std::string::npos) << refused;
    return folder;
  }
  bool OnDisk(const std::string& name) { return std::filesystem::exists(Host(std::string(kFolder)) + "/" + name); }
};

TEST_F(NamesTest, ScanDeleteAndReloadKeepFilesWhoseNamesCp932Changes) {
  Ui ui;
  CLibraryCatalog c;
  c.SetUi(&ui);
  ASSERT_TRUE(OpenCatalog(c, kImageCatalogFile, kCatalogImage));
  std::int32_t folder = c.AddFolder(kFolder, "ローカルディスク", "波");
  ASSERT_GT(folder, 0);
  Scan(c, folder);
  // "é" and emoji would be read back as "?": not filed, and the user told.
  EXPECT_EQ(FileNames(c), (std::vector<std::string>{"a〜b.jpg", "c～d.jpg", "plain.jpg"}));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("café.jpg"), std::string::npos);
  EXPECT_NE(ui.errors[0].find("🎬.jpg"), std::string::npos);
  CCatalogContent content;
  content.fileName = "café.jpg";
  content.fileCount = 1;
  EXPECT_EQ(c.RegisterContent({std::string(kFolder) + "\\café.jpg"}, content, {}, folder), -1);
  EXPECT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(c.Contents().size(), 3u);
  ASSERT_TRUE(c.Save());

  // Read back, "〜" is "～": the folder and its files are still found.
  CLibraryCatalog back;
  back.SetUi(&ui);
  ASSERT_TRUE(OpenCatalog(back, kImageCatalogFile, kCatalogImage));
  EXPECT_EQ(back.Disks().at(0).folder, "C:\\波～");
  EXPECT_EQ(FileNames(back), (std::vector<std::string>{"a～b.jpg", "c～d.jpg", "plain.jpg"}));
  Scan(back, folder);
  EXPECT_EQ(FileNames(back), (std::vector<std::string>{"a～b.jpg", "c～d.jpg", "plain.jpg"}));
  EXPECT_EQ(back.DeleteContent(KeyOf(back, "a～b.jpg"), true), 1);
  EXPECT_FALSE(OnDisk("a〜b.jpg"));
  EXPECT_TRUE(OnDisk("c～d.jpg"));
  std::int32_t plain = KeyOf(back, "plain.jpg");
  ASSERT_TRUE(back.Save());

  // A deletion with files of the whole folder takes them all.
  CLibraryCatalog third;
  ASSERT_TRUE(OpenCatalog(third, kImageCatalogFile, kCatalogImage));
  EXPECT_EQ(third.DeleteFolder(folder, true), 1);
  EXPECT_FALSE(OnDisk("c～d.jpg"));
  EXPECT_FALSE(OnDisk("plain.jpg"));
  EXPECT_TRUE(OnDisk("café.jpg"));
  EXPECT_EQ(third.NodeQuery().FindByContentKey(plain, nullptr), -1);
}

// A file of an earlier version may hold "caf?.jpg" for "café.jpg": the name may stand for
// that file or for none, so the content is neither dropped by a scan nor deleted as gone.
TEST_F(NamesTest, NamesThatLostCharactersAreKeptAsUnknown) {
  CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, kImageCatalogFile, kCatalogImage));
  std::int32_t folder = c.AddFolder(kFolder, "ローカルディスク", "波");
  ASSERT_GT(folder, 0);
  for (const char* lost : {"caf?.jpg", "?.jpg"}) {
    CCatalogContent content;
    content.fileName = lost;
    content.fileCount = 1;
    std::int32_t key = c.AddContentRecords(content, {});
    c.PartQuery().Add({key, lost, c.Disks().at(0).key, "C:\\波～"});
    ASSERT_GT(c.AddContentNode(folder, key), 0);
  }
  ASSERT_TRUE(c.Save());
  CLibraryCatalog back;
  ASSERT_TRUE(OpenCatalog(back, kImageCatalogFile, kCatalogImage));
  Scan(back, folder);
  EXPECT_EQ(FileNames(back), (std::vector<std::string>{"caf?.jpg", "?.jpg", "a〜b.jpg", "c～d.jpg", "plain.jpg"}));
  for (const char* lost : {"caf?.jpg", "?.jpg"}) {
    SCOPED_TRACE(lost);
    std::int32_t key = KeyOf(back, lost);
    EXPECT_EQ(back.DeleteContent(key, true), -1);
    EXPECT_GT(back.NodeQuery().FindByContentKey(key, nullptr), 0);
  }
  EXPECT_TRUE(OnDisk("café.jpg"));
  EXPECT_TRUE(OnDisk("🎬.jpg"));
  // The folder with them stays too; the files that could go are gone.
  EXPECT_EQ(back.DeleteFolder(folder, true), -1);
  EXPECT_GT(back.NodeQuery().FindByName("/ローカルディスク/波", nullptr), 0);
  EXPECT_EQ(FileNames(back), (std::vector<std::string>{"caf?.jpg", "?.jpg"}));
  EXPECT_FALSE(OnDisk("plain.jpg"));
  // Once the file is really gone, the content goes.
  std::filesystem::remove(Host(std::string(kFolder)) + "/café.jpg");
  EXPECT_EQ(back.DeleteContent(KeyOf(back, "caf?.jpg"), true), 1);
}

// The lookup that reads a name in another case or CP932 spelling never picks the file a
// deletion takes: a filed file that is gone leaves the other spelling on disk, and a name
// read back from CP932 that two entries could be deletes neither.
TEST_F(NamesTest, DeletionWithFilesTakesOnlyTheFiledFile) {
  struct Case {
    const char* filed;
    bool filedGone;
    const char* other;  // made after filing
    bool reload;
    int result;
  } cases[] = {
      {"x〜.jpg", true, "x～.jpg", false, 1},
      {"Pic.jpg", true, "pic.jpg", false, 1},
      {"Pic.jpg", true, "pic.jpg", true, 1},
      {"y〜.jpg", false, "y～.jpg", true, -1},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.filed);
    std::string dir = "C:\\Gone" + std::to_string(++n);
    Put(dir + "\\" + k.filed);
    plat::fs::DeleteFile("C:\\Work\\gone.dat");
    CLibraryCatalog c;
    ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\gone.dat", kCatalogImage));
    std::int32_t folder = c.AddFolder(dir, "ローカルディスク", "Gone" + std::to_string(n));
    ASSERT_GT(folder, 0);
    CCatalogContent content;
    content.fileName = k.filed;
    content.fileCount = 1;
    std::int32_t key = c.RegisterContent({dir + "\\" + k.filed}, content, {}, folder);
    ASSERT_GT(key, 0);
    CLibraryCatalog back;
    if (k.reload) {
      ASSERT_TRUE(c.Save());
      ASSERT_TRUE(OpenCatalog(back, "C:\\Work\\gone.dat", kCatalogImage));
    }
    CLibraryCatalog& used = k.reload ? back : c;
    std::string host = Host(dir);
    if (k.filedGone) std::filesystem::remove(host + "/" + k.filed);
    std::ofstream(host + "/" + k.other) << "other";  // on the host: the lookup would take the filed one
    ASSERT_TRUE(std::filesystem::exists(host + "/" + k.other));
    EXPECT_EQ(used.DeleteContent(key, true), k.result);
    EXPECT_TRUE(std::filesystem::exists(host + "/" + k.other));
    EXPECT_EQ(std::filesystem::exists(host + "/" + k.filed), !k.filedGone);
    EXPECT_EQ(used.NodeQuery().FindByContentKey(key, nullptr) > 0, k.result < 0);
  }
}

// The host allows a '\\' in a name, where the system's paths see a separator: such a name
// would reach out of its folder ("..\\keep.jpg" is the folder's neighbour).
TEST_F(NamesTest, NamesWithABackslashAreRefusedAndReachNothingOutsideTheirFolder) {
  Put("C:\\keep.jpg", "mine");
  std::ofstream(Host(kFolder) + "/..\\keep.jpg") << "theirs";
  Ui ui;
  CLibraryCatalog c;
  const std::int32_t folder = ScanRefusing(c, ui, "..\\keep.jpg");
  ASSERT_GT(folder, 0);

  // Filed all the same (by an earlier version): deleting it with its files leaves the neighbour.
  CCatalogContent content;
  content.fileName = "..\\keep.jpg";
  content.fileCount = 1;
  std::int32_t key = c.AddContentRecords(content, {});
  c.PartQuery().Add({key, content.fileName, c.Disks().at(0).key, kFolder});
  ASSERT_GT(c.AddContentNode(folder, key), 0);
  EXPECT_EQ(c.DeleteContent(key, true), -1);
  EXPECT_TRUE(std::filesystem::exists(Host("C:\\keep.jpg")));
  EXPECT_TRUE(std::filesystem::exists(Host(kFolder) + "/..\\keep.jpg"));
}

TEST_F(NamesTest, FoldersAndFilesWhoseNamesCp932CannotHoldAreRefused) {
  Ui ui;
  CLibraryCatalog c;
  c.SetUi(&ui);
  ASSERT_TRUE(OpenCatalog(c, kImageCatalogFile, kCatalogImage));
  // Read back, "Both〜" would find "Both～".
  for (const char* name : {"Café", "Both～", "Both〜", "Line\nBreak"})
    std::filesystem::create_directories(Host("C:\\") + "/" + name);
  for (const char* path : {"C:\\Café", "C:\\Both〜", "C:\\Line\nBreak"})
    EXPECT_EQ(c.AddFolder(path, "ローカルディスク", path + 3), -1) << path;
  EXPECT_EQ(ui.errors.size(), 3u);
  EXPECT_GT(c.AddFolder("C:\\Both～", "ローカルディスク", "Both"), 0);
  EXPECT_EQ(ui.errors.size(), 3u);
}

TEST_F(NamesTest, LineBreaksInTextsReadBackAndInFileNamesAreRefused) {
  Put(std::string(kFolder) + "\\two\nlines.jpg");
  Ui ui;
  CLibraryCatalog c;
  const std::int32_t folder = ScanRefusing(c, ui, "two\nlines.jpg");
  ASSERT_GT(folder, 0);
  CCatalogContent content;
  content.fileName = "two\nlines.jpg";
  content.fileCount = 1;
  EXPECT_EQ(c.RegisterContent({std::string(kFolder) + "\\two\nlines.jpg"}, content, {}, folder), -1);
  EXPECT_EQ(ui.errors.size(), 2u);

  // Texts with line breaks of every kind, then a content that must still read in step.
  std::int32_t key = KeyOf(c, "plain.jpg");
  ASSERT_EQ(c.SetContentTitle(key, "first\nsecond"), 1);
  CCatalogContent more;
  more.title = "after";
  more.fileName = "after.jpg";
  more.fileCount = 1;
  CCatalogContentText texts{0, "line 1\r\nline 2", "\n", "end\r"};
  std::int32_t moreKey = c.RegisterContent({std::string(kFolder) + "\\after.jpg"}, more, texts, folder);
  ASSERT_GT(moreKey, 0);
  ASSERT_EQ(c.RenameFolder(folder, "波\n2"), 1);
  ASSERT_TRUE(c.Save());

  CLibraryCatalog back;
  back.SetUi(&ui);
  ASSERT_TRUE(OpenCatalog(back, kImageCatalogFile, kCatalogImage));
  EXPECT_TRUE(back.DamagedFileKeptAs().empty());
  EXPECT_EQ(ui.errors.size(), 2u);
  ASSERT_EQ(back.Contents().size(), 4u);
  EXPECT_EQ(back.Contents()[2].title, "first\nsecond");
  EXPECT_EQ(back.Contents()[3].title, "after");
  CCatalogContentText read;
  ASSERT_TRUE(back.GetContentText(moreKey, &read, 1));
  EXPECT_EQ(std::tie(read.first, read.second, read.third), std::tie(texts.first, texts.second, texts.third));
  EXPECT_EQ(back.Parts().back().fileName, "after.jpg");
  EXPECT_GT(back.NodeQuery().FindByName("/ローカルディスク/波\n2", nullptr), 0);
}

}  // namespace
}  // namespace catalogue::testing
