#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace {

TEST(Cp932, RoundTripsJapaneseAndAscii) {
  const std::string utf8 = "番組表 ABC ｶﾀｶﾅ ①～";
  std::string cp = plat::Utf8ToCp932(utf8);
  EXPECT_EQ(plat::Cp932ToUtf8(cp), utf8);
  // 番 is 0x94D4 in CP932.
  EXPECT_EQ(cp.substr(0, 2), "\x94\xD4");
}

TEST(Cp932, TellsFullwidthTildeFromWaveDash) {
  // CP932 0x8160 is FULLWIDTH TILDE; a WAVE DASH written elsewhere lands on the same byte.
  EXPECT_EQ(plat::Cp932ToUtf8("\x81\x60"), "\xEF\xBD\x9E");
  EXPECT_EQ(plat::Utf8ToCp932("\xE3\x80\x9C"), "\x81\x60");
  EXPECT_EQ(plat::Utf8ToCp932("\xEF\xBD\x9E"), "\x81\x60");
}

TEST(Cp932, BadBytesBecomeQuestionMarks) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"A\x81", "A?"},       // lead byte cut off at the end
      {"\x81\x20Z", "? Z"},  // trail byte that is ASCII stays a character
      {"\xA0x", "?x"},       // undefined single byte
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Cp932ToUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(plat::Utf8ToCp932("a\xFF"
                              "b"),
            "a?b");
  EXPECT_EQ(plat::Utf8ToCp932("\xF0\x9F\x98\x80"), "?");  // no emoji in CP932
}

TEST(Cp932, FieldCutNeverSplitsADoubleByteCharacter) {
  // "aあい" = 61 82A0 82A2
  std::string cp = plat::Utf8ToCp932("aあい");
  ASSERT_EQ(cp.size(), 5u);
  for (std::size_t limit = 0; limit <= 6; ++limit) {
    std::string_view cut = plat::CutCp932(cp, limit);
    std::size_t expected = limit >= 5 ? 5 : (limit >= 3 ? 3 : (limit >= 1 ? 1 : 0));
    EXPECT_EQ(cut.size(), expected) << limit;
  }
  char field[4];
  plat::StoreCp932Field(field, sizeof field, "aあい");
  EXPECT_EQ(std::string(field), "a\x82\xA0");
  EXPECT_EQ(plat::LoadCp932Field(field, sizeof field), "aあ");
  // A field with no terminator is read only to its size.
  const char full[3] = {'x', 'y', 'z'};
  EXPECT_EQ(plat::LoadCp932Field(full, 3), "xyz");
}

TEST(Text, WidensPrintableAscii) {
  EXPECT_EQ(plat::WidenAscii("NHK 1"), "ＮＨＫ　１");
  EXPECT_EQ(plat::WidenAscii("テレビ"), "テレビ");
}

TEST(Text, CaseInsensitiveComparisonLeavesTrailBytesAlone) {
  EXPECT_TRUE(plat::EqualsNoCase("Kc000001.kct", "KC000001.KCT"));
  EXPECT_LT(plat::CompareNoCase("abc", "ABD"), 0);
  EXPECT_EQ(plat::CompareCp932NoCase("A\x83\x61", "a\x83\x61"), 0);
  // 0x8361 and 0x8341 differ only by the ASCII case bit of the trail byte: not equal.
  EXPECT_NE(plat::CompareCp932NoCase("\x83\x61", "\x83\x41"), 0);
}

TEST(Text, Utf16RoundTrip) {
  const std::string s = "録画😀";
  EXPECT_EQ(plat::Utf16ToUtf8(plat::Utf8ToUtf16(s)), s);
  EXPECT_TRUE(plat::IsValidUtf8(s));
  EXPECT_FALSE(plat::IsValidUtf8("\xC0\xAF"));  // overlong
}

}  // namespace
