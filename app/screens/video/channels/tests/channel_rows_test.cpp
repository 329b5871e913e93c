// The channel windows' rules: row texts, the code a row tunes, the row a source shows in.
#include "app/screens/video/channels/channel_rows.h"

#include <gtest/gtest.h>

namespace {

using namespace video;

TEST(ChannelRows, Texts) {
  EXPECT_EQ(ChannelText(1, "ＮＨＫ総合"), "01  ＮＨＫ総合");
  EXPECT_EQ(ChannelText(112, "ＢＳ"), "112  ＢＳ");
  EXPECT_EQ(ChannelRowText(4, "日テレ", "ニュース"), "04  日テレ  ニュース");
  EXPECT_EQ(ChannelRowText(4, "日テレ", ""), "04  日テレ  ");
  struct Case {
    int kind, n, count;
    const char* text;
  } cases[] = {
      {kCompositeKind, 1, 1, "V1  コンポジット入力"},
      {kCompositeKind, 1, 0, "V1  コンポジット入力"},
      {kCompositeKind, 2, 2, "V2  コンポジット入力2"},
      {kCompositeKind, 1, 3, "V1  コンポジット入力1"},
      {kSVideoKind, 1, 1, "S1  S端子入力"},
      {kSVideoKind, 2, 2, "S2  S端子入力2"},
      {kSVideoKind, 1, 0, "S1  S端子入力"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InputText(c.kind, c.n, c.count), c.text) << c.kind << " " << c.n << " " << c.count;
}

TEST(ChannelRows, RowSourceForChannelsThenCompositeThenSVideo) {
  const std::vector<unsigned> numbers = {12, 3, 1};  // the table's last entry first
  struct Case {
    int composite, svideo;
    std::vector<DWORD> codes;  // rows 0, 1, ... and one past the last
  } cases[] = {
      {2, 1, {12, 3, 1, 0x40001, 0x40002, 0x50001, 0}},
      {0, 2, {12, 3, 1, 0x50001, 0x50002, 0}},
      {1, 0, {12, 3, 1, 0x40001, 0}},
      {0, 0, {12, 3, 1, 0}},
  };
  for (const Case& c : cases)
    for (std::size_t row = 0; row < c.codes.size(); ++row)
      EXPECT_EQ(RowSource(int(row), numbers, c.composite, c.svideo), c.codes[row])
          << "composite " << c.composite << " s-video " << c.svideo << " row " << row;
  EXPECT_EQ(RowSource(-1, numbers, 2, 1), 0u);
  EXPECT_EQ(RowSource(0, {}, 1, 1), 0x40001u);
}

TEST(ChannelRows, SourceRowWithinTheCountsOnly) {
  const std::vector<unsigned> numbers = {12, 3, 0x10003, 1};
  struct Case {
    int source;
    int row;
  } cases[] = {
      {12, 0},       {1, 3},        {3, 2},  // 3 and 0x10003 share the low word: the last row
      {5, -1},       {0, -1},       {0x40001, 4},  {0x40002, 5}, {0x40003, -1},  // beyond two composite inputs
      {0x40000, -1}, {0x50001, 6},  {0x50002, -1},                               // beyond one S-video input
      {0x60001, -1}, {0x10003, -1}, {-1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(SourceRow(c.source, numbers, 2, 1), c.row) << std::hex << c.source;
  EXPECT_EQ(SourceRow(0x50001, numbers, 2, 0), -1);
  EXPECT_EQ(SourceRow(0x40001, numbers, 0, 1), -1);
}

}  // namespace
