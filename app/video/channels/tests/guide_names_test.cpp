/*
 * Checks that RefreshNames renames just the entries with a usable guide name.
 */
#include "app/video/channels/guide_names.h"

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
  // Entry 1 is renamed, 4 is not listed and 6 has an empty guide name; 99999999 and -5 fall
  // outside the range and are skipped.
  video::RefreshNames(t, {{"ＮＨＫ総合", " 01 "}, {"", " 06 "}, {"huge", " 99999999 "}, {"negative", " -5 "}});
  EXPECT_EQ(Names(t.Entries()), (std::vector<std::string>{"ＮＨＫ総合", "file four", "file six"}));
}

}  // namespace
