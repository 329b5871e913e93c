/*
 * Builds table bytes with ChannelRecord and checks what CChannelTable makes of them, first in
 * memory through LoadFromBytes, then from files through Load. The last test writes the registry
 * value that GetChannelTablePath reads and compares the path built from it. Because loading
 * appends, tests that need an empty table start with a new object.
 */
#include "outside/chtable/channel_table.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using chtable::CChannelTable;
using chtable::ChannelRecord;

std::vector<std::string> Names(const CChannelTable& t) {
  std::vector<std::string> v;
  for (const auto& e : t.Entries()) v.push_back(e.name);
  return v;
}

TEST(ChannelTable, Records) {
  // Two 4-byte integers come before the name, so it fills bytes 8 to 39. With all 32 overwritten
  // the field holds no zero, and the name must come out as exactly 32 letters.
  std::string noZero = ChannelRecord(8, 80, "", 0, 0);
  noZero.replace(8, 32, std::string(32, 'N'));  // a 32-byte name without its zero
  // The expected list holds the names kept, in file order. In the first case 2 * 64 + 2 bytes give
  // two entries, and the odd 2 bytes still count as a file read to its end. In the second, key -1
  // is what marks the record as empty, so its current flag must not reach currentNumber.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> names;
    int current;
  } cases[] = {
      {"130 bytes: two records, tail ignored",
       ChannelRecord(1, 10, "ＮＨＫ総合", 0, 31) + ChannelRecord(4, 40, "日本テレビ", 0, 4) + "xx",
       {"ＮＨＫ総合", "日本テレビ"},
       0},
      {"empty record skipped even when current",
       ChannelRecord(1, 10, "A", 0, 0) + ChannelRecord(2, -1, "B", 1, 0),
       {"A"},
       0},
      {"the later of two currents", ChannelRecord(1, 10, "A", 1, 0) + ChannelRecord(3, 30, "C", 1, 0), {"A", "C"}, 3},
      {"name bounded to its field", noZero + ChannelRecord(9, 90, "next", 0, 0), {std::string(32, 'N'), "next"}, 0},
      {"empty file", "", {}, 0},
  };
  for (const auto& c : cases) {
    CChannelTable t;
    t.LoadFromBytes(c.bytes);
    EXPECT_EQ(t.loaded, 1) << c.name;
    EXPECT_EQ(Names(t), c.names) << c.name;
    EXPECT_EQ(t.currentNumber, c.current) << c.name;
  }
  CChannelTable t;
  t.LoadFromBytes(ChannelRecord(1, 10, "ＮＨＫ総合", 0, 31));
  EXPECT_EQ(t.Entries()[0].extra, 31);
  EXPECT_EQ(t.Entries()[0].key, 10);
  // The name is stored as CP932 by the set-up program.
  EXPECT_EQ(ChannelRecord(1, 10, "ＮＨＫ総合", 0, 31).substr(8, 10), plat::Utf8ToCp932("ＮＨＫ総合"));
}

TEST(ChannelTable, Lookups) {
  CChannelTable t;
  // Numbers 0x10004 and 4 share their low 16 bits, and both records share key 104. A search by key
  // or by short number therefore meets the "TBS" record first.
  t.LoadFromBytes(ChannelRecord(1, 100, "ＮＨＫ総合", 0, 31) + ChannelRecord(0x10004, 104, "TBS", 0, 5) +
                  ChannelRecord(4, 104, "TBS2", 0, 5));
  EXPECT_EQ(t.FindByName("ＮＨＫ総合"), 1);
  EXPECT_EQ(t.FindByName("NHK総合"), 0);  // half-width letters are another name
  EXPECT_EQ(t.NumberFromEngineChannel(100), 1);
  // The high word of 0x40001 is 4, so the value comes back as it is although no entry has that
  // key; 999 has high word 0 and is searched for.
  EXPECT_EQ(t.NumberFromEngineChannel(0x40001), 0x40001);  // composite input
  EXPECT_EQ(t.NumberFromEngineChannel(999), 0);
  EXPECT_EQ(t.KeyFromNumber(4), 104);  // low 16 bits compared
  EXPECT_EQ(t.KeyFromNumber(7), -1);
  CChannelTable::Position pos = t.GetHeadPosition();
  int count = 0;
  // GetNext moves pos through its reference and has to set it to 0 after the last entry, or this
  // loop would not end.
  while (pos) {
    t.GetNext(pos);
    ++count;
  }
  EXPECT_EQ(count, 3);
}

class ChannelTableFileTest : public plat::testing::MachineRootTest {};

TEST_F(ChannelTableFileTest, MissingFileLeavesTableEmptyAndNotLoaded) {
  // One object serves both loads: the failed one must leave nothing behind that hinders the later
  // good one.
  CChannelTable t;
  t.Load(path("none/ChTable.dat"));
  EXPECT_EQ(t.loaded, 0);
  EXPECT_EQ(t.GetCount(), 0u);
  plat::testing::WriteFile(path("ch/ChTable.dat"), ChannelRecord(3, 30, "C", 1, 0));
  t.Load(path("ch/ChTable.dat"));
  EXPECT_EQ(t.loaded, 1);
  EXPECT_EQ(t.currentNumber, 3);
}

TEST_F(ChannelTableFileTest, PathIsTheChannelKeysInstallPath) {
  // Without the value there is no path at all, never a file of the current folder.
  EXPECT_EQ(chtable::GetChannelTablePath(), "");
  // An empty value must act like a missing one. The last value is 303 characters long, beyond
  // MAX_PATH, and must give no path rather than a shortened one.
  struct Case {
    std::string value;
    std::string path;
  } cases[] = {
      {"C:\\Tarvo\\Channel", "C:\\Tarvo\\Channel\\ChTable.dat"},
      {"C:\\Tarvo\\Channel\\", "C:\\Tarvo\\Channel\\ChTable.dat"},
      {"/srv/channel", "/srv/channel/ChTable.dat"},
      {"", ""},
      {"C:\\" + std::string(300, 'x'), ""},
  };
  // Each round replaces the value of the round before, so the path has to be read from the
  // registry at every call.
  for (const Case& c : cases) {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, chtable::kChannelKey, "Install Path", c.value), ERROR_SUCCESS);
    EXPECT_EQ(chtable::GetChannelTablePath(), c.path) << c.value;
  }
}

}  // namespace
