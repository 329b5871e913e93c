// The query objects: criteria, walks, limits, and the node tree's renames and removals.
#include <gtest/gtest.h>

#include "app/screens/library/catalogue/catalog_queries.h"

namespace catalogue {
namespace {

// Runs the query objects over plain vectors owned by the tests, so a result can be checked in the
// table as well as by return value. A query works on its vector through a pointer and keeps a
// current record: Find sets it, and Current and Update then use it, so a Find has to hit first.
// The node tests do the same with a tree stored as a flat list of full paths, where a rename or
// removal must also reach the records below.
CCatalogContent Named(std::string title, std::string file) {
  CCatalogContent c;
  c.title = std::move(title);
  c.fileName = std::move(file);
  return c;
}

TEST(CatalogQueries, FindCombinesCriteriaByAndOrOr) {
  std::vector<CCatalogContent> table;
  CCatalogContentQuery q(&table);
  q.Add(Named("a", "one.mpg"));  // key 1
  q.Add(Named("b", "two.mpg"));  // key 2
  CCatalogContent want;
  // Key 1 fits the first record and "two.mpg" the second, so with kFindAll nothing matches.
  // Without it one criterion is enough, and the walk hits record 1, then record 2. Mode 1 starts
  // at the top, 0 goes on behind the last hit.
  want.key = 1;
  want.fileName = "two.mpg";
  EXPECT_FALSE(q.Find(kFindAll | kFieldKey | kContentFileName, want, 1));
  EXPECT_TRUE(q.Find(kFieldKey | kContentFileName, want, 1));
  EXPECT_EQ(q.Current().key, 1);
  EXPECT_TRUE(q.Find(kFieldKey | kContentFileName, want, 0));  // next hit
  EXPECT_EQ(q.Current().key, 2);
  EXPECT_FALSE(q.Find(kFieldKey | kContentFileName, want, 0));
  // No criterion of the query: FALSE, and Update has nothing to write to.
  EXPECT_FALSE(q.Find(0x00000001, want, 1));
  EXPECT_FALSE(q.Update(kContentTitle, Named("x", "")));
  EXPECT_EQ(table[0].title, "a");
}

TEST(CatalogQueries, WalksReachEveryPartInTableOrderWhateverTheKeys) {
  std::vector<CCatalogContentPart> table;
  // The keys run 5, 2, 2: a walk that went on to the next higher key would end after "late.mpg",
  // so the place in the table has to carry it.
  CCatalogPartQuery q(&table);
  // Parts re-added after a scan sit behind parts with newer keys.
  q.Add({5, "late.mpg", 1, "C:\\A"});
  q.Add({2, "p1", 1, "C:\\A"});
  q.Add({2, "p2", 1, "C:\\A"});
  CCatalogContentPart want;
  want.diskKey = 1;
  std::vector<std::string> seen;
  for (int mode = 1; q.Find(kPartDiskKey, want, mode); mode = 0) seen.push_back(q.Current().fileName);
  EXPECT_EQ(seen, (std::vector<std::string>{"late.mpg", "p1", "p2"}));
}

TEST(CatalogQueries, AddAndUpdateApplyTheTextLimits) {
  std::vector<CCatalogContent> contents;
  CCatalogContentQuery q(&contents);
  q.Add(Named("Movie.mpg", "Movie.mpg"));
  q.Add(Named("Movie", "Movie.mpg"));
  EXPECT_EQ(contents[0].title, "Movie");
  EXPECT_EQ(contents[1].title, "Movie");
  CCatalogContent c = Named("t", "f");
  c.thumbnailFolder = std::string(60, 'x');
  // Too large for a signed 16-bit number: it wraps to 40000 - 65536 = -25536.
  c.channel = 40000;
  std::int32_t key = q.Add(c);
  EXPECT_EQ(contents.back().thumbnailFolder.size(), 60u);
  EXPECT_EQ(contents.back().channel, -25536);
  CCatalogContent want;
  want.key = key;
  ASSERT_TRUE(q.Find(kFieldKey, want, 1));
  // Add kept all 60 bytes of this field, while Update cuts it to 50.
  want.thumbnailFolder = std::string(60, 'y');
  ASSERT_TRUE(q.Update(kContentThumbnail, want));
  EXPECT_EQ(contents.back().thumbnailFolder, std::string(50, 'y'));

  std::vector<CCatalogDisk> disks;
  CCatalogDiskQuery d(&disks);
  // 60 bytes of double-byte characters: cut to 50 without splitting one.
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += "ア";
  d.Add({0, "C:\\A", wide, "n", kNoChanger, 0, 1});
  // The limit counts CP932 bytes, two for each "ア": 50 / 2 = 25 characters, which take 25 * 3
  // bytes in this UTF-8 string.
  EXPECT_EQ(disks[0].mediaName, wide.substr(0, 25 * 3));
}

TEST(CatalogQueries, KeysFollowTheLastRecordAndChangersStayAboveTheMarker) {
  std::vector<CCatalogContent> contents;
  CCatalogContentQuery q(&contents);
  EXPECT_EQ(q.Add(Named("a", "a")), 1);
  EXPECT_EQ(q.Add(Named("b", "b")), 2);
  EXPECT_TRUE(q.Remove(2));
  // The last record left has key 1, so key 2 is handed out again: a key kept from before a removal
  // may name another record.
  EXPECT_EQ(q.Add(Named("c", "c")), 2);
  EXPECT_FALSE(q.Remove(-1));
  std::vector<CCatalogChanger> changers;
  CCatalogChangerQuery ch(&changers);
  EXPECT_EQ(ch.Add("E:", "x"), kNoChanger + 1);
}

class NodeTree : public ::testing::Test {
 protected:
  std::vector<CCatalogNode> nodes{{1, 0, "/", -1, -1, -1, kNodeRoot}};
  CCatalogQuery q{&nodes};
};

TEST_F(NodeTree, AddChildBuildsPathsAndRenameKeepsSiblingsWithLongerNames) {
  EXPECT_EQ(q.AddChild("/", "CD-RW", -13, 0, kNodeDrive), 2);
  EXPECT_EQ(nodes.back().name, "/CD-RW");
  q.AddChild("/", "A", -12, -1, kNodeDrive);
  std::int32_t b = q.AddChild("/A", "B", 1, -1, kNodeDisk);
  q.AddChild("/A/B", "x", 2, -1, kNodeDisk);
  // "/A/BB" begins with the text "/A/B" but is not below it, so the rename must match whole path
  // parts.
  q.AddChild("/A", "BB", 3, -1, kNodeDisk);
  EXPECT_EQ(q.RenameNodes("/A/B", "/A/C"), b);
  std::vector<std::string> names;
  for (const CCatalogNode& n : nodes) names.push_back(n.name);
  EXPECT_EQ(names, (std::vector<std::string>{"/", "/CD-RW", "/A", "/A/C", "/A/C/x", "/A/BB"}));
  EXPECT_EQ(q.RenameNodes("/A/C", "/" + std::string(300, 'n')), -1);
  CCatalogNode child;
  EXPECT_EQ(q.FindFirstChild("/A/C/x", &child), -1);
  EXPECT_EQ(q.FindNextChild(&child), -1);
}

TEST_F(NodeTree, RemoveSubtreeStopsWhenAnArrayIsFullAndGoesOnWhenCalledAgain) {
  q.AddChild("/", "L", -12, -1, kNodeDrive);
  q.AddChild("/L", "F", 9, -1, kNodeDisk);
  for (int i = 1; i <= 300; ++i) q.AddContentNode("/L/F", i);
  std::int32_t contents[128], disks[128], changers[128];
  std::vector<int> results;
  for (int call = 0; call < 3; ++call) {
    // The counts go in as array sizes and come back as numbers of keys written, so they are set
    // anew before each call. The 300 contents leave as 128 + 128 + 44, and the folder's own node
    // goes only in the last call, which makes 45.
    int nc = 128, nd = 128, nch = 128;
    results.push_back(q.RemoveSubtree("/L/F", contents, &nc, disks, &nd, changers, &nch));
    if (call < 2) {
      EXPECT_EQ(nc, 128);
      EXPECT_EQ(nd, 0);
    } else {
      EXPECT_EQ(nc, 44);
      EXPECT_EQ(nd, 1);
      EXPECT_EQ(disks[0], 9);
      EXPECT_EQ(contents[43], 300);
    }
  }
  EXPECT_EQ(results, (std::vector<int>{128, 128, 45}));
  EXPECT_EQ(nodes.size(), 2u);
  int nc = 128, nd = 128, nch = 128;
  EXPECT_EQ(q.RemoveSubtree("/L/F", contents, &nc, disks, &nd, changers, &nch), -1);
}

TEST_F(NodeTree, RemoveSubtreeReportsKeysOfNodesRemovedBeforeAnEarlyStop) {
  q.AddChild("/", "L", -12, -1, kNodeDrive);
  q.AddChild("/L", "F", 9, -1, kNodeDisk);
  q.AddChild("/L/F", "G", 10, -1, kNodeDisk);
  q.AddContentNode("/L/F", 1);
  q.AddContentNode("/L/F", 2);
  std::int32_t contents[1], disks[4], changers[4];
  int nc = 1, nd = 4, nch = 4;
  // G goes first (depth first); then F's contents overflow the array of one.
  q.RemoveSubtree("/L", contents, &nc, disks, &nd, changers, &nch);
  // G's node is already gone when the call stops, so its disk key must be reported now: no later
  // call could find it.
  EXPECT_EQ(nd, 1);
  EXPECT_EQ(disks[0], 10);
  EXPECT_EQ(nc, 1);
}

}  // namespace
}  // namespace catalogue
