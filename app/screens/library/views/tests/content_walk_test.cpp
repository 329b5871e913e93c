// The content walk: catalogue order over folders, empty folders passed over, deletions
// between calls, and two walks side by side.
#include "app/screens/library/views/content_walk.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/fs/files.h"
#include "platform/testing/window_fixture.h"

namespace {

class ContentWalkTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    plat::fs::CreateDirectories("C:\\Work");
    catalog_.SetFolders("C:\\Work", "C:\\Program");
    ASSERT_TRUE(catalog_.Open("C:\\Work\\movie.dat", catalogue::kCatalogMovie));
    // Two folders with two films each, an empty one between them.
    for (const char* name : {"A", "Empty", "B"}) {
      const std::string folder = std::string("C:\\Films\\") + name;
      plat::fs::CreateDirectories(folder);
      const std::int32_t node = catalog_.AddFolder(folder, "ローカルディスク", name);
      ASSERT_GT(node, 0);
      if (std::string(name) == "Empty") continue;
      for (int i = 1; i <= 2; ++i) {
        const std::string title = name + std::to_string(i);
        const std::string path = folder + "\\" + title + ".mpg";
        ASSERT_TRUE(plat::fs::WriteFileAtomic(path, "x"));
        catalogue::CCatalogContent content;
        content.title = title;
        content.fileCount = 1;
        content.thumbnailFolder = i == 1 ? "C:\\Work\\movie" : "";
        keys_[title] = catalog_.RegisterContent({path}, content, {}, node);
        ASSERT_GE(keys_[title], 0);
      }
    }
  }
  std::vector<std::string> Walk(CLibItemInfo* item, bool first) {
    std::vector<std::string> titles;
    for (bool more = first ? libview::FindFirstContentFile(&catalog_, 2, item)
                           : libview::FindNextContentFile(&catalog_, item);
         more; more = libview::FindNextContentFile(&catalog_, item))
      titles.push_back(item->title);
    return titles;
  }
  catalogue::CLibraryCatalog catalog_;
  std::map<std::string, std::int32_t> keys_;
};

TEST_F(ContentWalkTest, CatalogueOrderAndWhatTheRecordHolds) {
  CLibItemInfo item;
  ASSERT_TRUE(libview::FindFirstContentFile(&catalog_, 2, &item));
  EXPECT_EQ(item.title, "A1");
  EXPECT_EQ(item.filePath, "C:\\Films\\A\\A1.mpg");
  EXPECT_EQ(item.fileFolder, "C:\\Films\\A");
  EXPECT_EQ(item.key, keys_["A1"]);
  EXPECT_EQ(item.thumbnailPath, "C:\\Work\\movie\\A1_" + std::to_string(keys_["A1"]) + ".dat");
  EXPECT_EQ(item.genre, 2);
  EXPECT_EQ(Walk(&item, false), (std::vector<std::string>{"A2", "B1", "B2"}));
  EXPECT_TRUE(item.folders.empty());
  EXPECT_FALSE(libview::FindNextContentFile(&catalog_, &item));
  // No catalogue, or the links genre: nothing.
  EXPECT_FALSE(libview::FindFirstContentFile(nullptr, 2, &item));
  EXPECT_FALSE(libview::FindFirstContentFile(&catalog_, 5, &item));
}

TEST_F(ContentWalkTest, DeletionsBetweenCallsAndWalksSideBySide) {
  CLibItemInfo a, b;
  ASSERT_TRUE(libview::FindFirstContentFile(&catalog_, 2, &a));
  ASSERT_TRUE(libview::FindFirstContentFile(&catalog_, 2, &b));
  ASSERT_TRUE(libview::FindNextContentFile(&catalog_, &b));
  EXPECT_EQ(b.title, "A2");
  // A content ahead of a walk is deleted: not met, nothing else lost.
  ASSERT_EQ(catalog_.DeleteContent(keys_["B1"], false), 1);
  EXPECT_EQ(Walk(&a, false), (std::vector<std::string>{"A2", "B2"}));
  // The content a walk stands on is deleted: the rest of its folder is passed over.
  CLibItemInfo c;
  ASSERT_TRUE(libview::FindFirstContentFile(&catalog_, 2, &c));
  ASSERT_EQ(catalog_.DeleteContent(keys_["A1"], false), 1);
  EXPECT_EQ(Walk(&c, false), (std::vector<std::string>{"B2"}));
  // The other walk goes on from where it was.
  EXPECT_EQ(Walk(&b, false), (std::vector<std::string>{"B2"}));
}

// Filed while a walk goes on: met in its folder's order, as if the walk had started later.
TEST_F(ContentWalkTest, ContentsFiledBetweenCallsAreMetInTheirFolder) {
  CLibItemInfo item;
  ASSERT_TRUE(libview::FindFirstContentFile(&catalog_, 2, &item));
  ASSERT_EQ(item.title, "A1");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Films\\A\\A3.mpg", "x"));
  catalogue::CCatalogContent content;
  content.title = "A3";
  content.fileCount = 1;
  ASSERT_GE(catalog_.RegisterContent({"C:\\Films\\A\\A3.mpg"}, content, {}, item.parentId), 0);
  EXPECT_EQ(Walk(&item, false), (std::vector<std::string>{"A2", "A3", "B1", "B2"}));
  // A renamed file is read as it is now.
  ASSERT_TRUE(libview::FindFirstContentFile(&catalog_, 2, &item));
  ASSERT_GE(catalog_.SetContentTitle(keys_["B1"], "B1 new"), 0);
  EXPECT_EQ(Walk(&item, false), (std::vector<std::string>{"A2", "A3", "B1 new", "B2"}));
}

}  // namespace
