/*
 * Checks how programme guide names, given as pairs of name and number text, reach a channel table
 * and a lookup map. One test loads records, refreshes their names and compares them in table
 * order; the other builds the map and queries it with a fallback name.
 */
#include "app/screens/guide/model/guide_names.h"

#include <gtest/gtest.h>

namespace {

using chtable::ChannelRecord;

std::vector<std::string> Names(const std::vector<chtable::ChannelTableEntry>& entries) {
  std::vector<std::string> v;
  for (const auto& e : entries) v.push_back(e.name);
  return v;
}

TEST(GuideNames, RefreshListedNumbersOnly) {
  chtable::CChannelTable t;
  t.LoadFromBytes(ChannelRecord(1, 10, "file one", 0, 0) + ChannelRecord(4, 40, "file four", 0, 0) +
                  ChannelRecord(6, 60, "file six", 0, 0));
  // " 01 " finds channel 1 despite its spaces and leading zero. Channel 6 is listed with an empty
  // name and keeps "file six", and channel 4 keeps its own because it is not listed.
  video::RefreshNames(t, {{"ＮＨＫ総合", " 01 "}, {"", " 06 "}, {"huge", " 99999999 "}, {"negative", " -5 "}});
  EXPECT_EQ(Names(t.Entries()), (std::vector<std::string>{"ＮＨＫ総合", "file four", "file six"}));
}

// The guide's numbers come from downloaded data: out-of-range texts are left out, not used as
// an index or a size.
TEST(GuideNames, TableKeepsNumbersInRangeOnly) {
  const auto names = video::GuideNameTable({{"minus", " -5 "},
                                            {"huge", " 99999999 "},
                                            {"max", " 2147483647 "},
                                            {"top", " 65535 "},
                                            {"zero", " 00 "},
                                            {"first", " 07 "},
                                            {"second", "7"}});
  // " 07 " and "7" are the same key, and the later entry wins.
  EXPECT_EQ(names, (std::map<int, std::string>{{0, "zero"}, {7, "second"}, {65535, "top"}}));
  EXPECT_EQ(video::GuideNameOr(names, 7, "file"), "second");
  EXPECT_EQ(video::GuideNameOr(names, 8, "file"), "file");
  EXPECT_EQ(video::GuideNameOr(names, -5, "file"), "file");
}

}  // namespace
