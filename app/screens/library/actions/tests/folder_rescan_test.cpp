// Rescanning a category: the groups of a second location joined to the first (a DVD-VR
// recording continued on another disc), and a folder whose disc is not in the drive left as
// it was.
#include "app/screens/library/actions/folder_rescan.h"

#include <gtest/gtest.h>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"

namespace libactions {
namespace {

std::vector<std::string> Names(const std::vector<QvnFileGroup>& groups) {
  std::vector<std::string> names;
  for (const QvnFileGroup& g : groups) names.push_back(g.name + (g.continued ? "+" : ""));
  return names;
}

QvnFileGroup Group(const std::string& name, int disk) { return {name, 0, disk, 1, {name}, 0}; }

TEST(LocationGroups, ARecordingOnTwoDiscsStaysTogetherOtherGroupsFollow) {
  struct Case {
    std::vector<std::string> first, second, merged;
  } const cases[] = {
      {{"a.mpg", "rec_qvn.mav", "b.mpg"}, {"REC_QVN.MAV", "c.mpg"}, {"a.mpg", "rec_qvn.mav+", "REC_QVN.MAV", "b.mpg", "c.mpg"}},
      // Continued twice: after the last of its name.
      {{"rec_qvn.mav+", "rec_qvn.mav"}, {"rec_qvn.mav"}, {"rec_qvn.mav+", "rec_qvn.mav+", "rec_qvn.mav"}},
      // Not a DVD-VR group, or none of its name yet: at the end.
      {{"a.mpg"}, {"a.mpg", "new_qvn.mav"}, {"a.mpg", "a.mpg", "new_qvn.mav"}},
  };
  for (const Case& c : cases) {
    std::vector<QvnFileGroup> groups, more;
    for (const std::string& n : c.first) {
      groups.push_back(Group(n.back() == '+' ? n.substr(0, n.size() - 1) : n, 1));
      groups.back().continued = n.back() == '+';
    }
    for (const std::string& n : c.second) more.push_back(Group(n, 2));
    MergeLocationGroups(groups, more);
    EXPECT_EQ(Names(groups), c.merged);
  }
}

class RescanTest : public catalogue::testing::CatalogTest {};

TEST_F(RescanTest, AFolderWhoseDiscIsNotInTheDriveIsLeftAsItWas) {
  catalogue::CLibraryCatalog c;
  ASSERT_TRUE(OpenCatalog(c, "C:\\Work\\movie.dat", catalogue::kCatalogMovie));
  catalogue::testing::Ui ui;
  c.SetUi(&ui);
  Put("C:\\Films\\a.mpg");
  const std::int32_t id = c.AddFolder("C:\\Films", "ローカルディスク", "Films");
  ASSERT_GT(id, 0);
  EXPECT_TRUE(RescanCategoryFolder(nullptr, c, id, {"*.mpg"}));
  EXPECT_EQ(c.Contents().size(), 1u);

  // The drive holds another disc now (its serial differs): the user is asked, declines.
  catalogue::CCatalogNode node;
  ASSERT_TRUE(c.NodeQuery().GetNode(id, &node));
  catalogue::CCatalogDisk want;
  want.key = node.diskKey;
  ASSERT_TRUE(c.DiskQuery().Find(catalogue::kFieldKey, want, 1));
  catalogue::CCatalogDisk disk = c.DiskQuery().Current();
  const std::int32_t serial = disk.serial;
  disk.serial = serial + 1;
  ASSERT_TRUE(c.DiskQuery().Update(catalogue::kDiskSerial, disk));
  Put("C:\\Films\\b.mpg");
  EXPECT_FALSE(RescanCategoryFolder(nullptr, c, id, {"*.mpg"}));
  EXPECT_EQ(c.Contents().size(), 1u) << "nothing scanned from the wrong disc";

  disk.serial = serial;
  ASSERT_TRUE(c.DiskQuery().Find(catalogue::kFieldKey, want, 1));
  ASSERT_TRUE(c.DiskQuery().Update(catalogue::kDiskSerial, disk));
  EXPECT_TRUE(RescanCategoryFolder(nullptr, c, id, {"*.mpg"}));
  EXPECT_EQ(c.Contents().size(), 2u);
}

}  // namespace
}  // namespace libactions
