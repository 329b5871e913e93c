#include <gtest/gtest.h>
#include <iconv.h>

#include <map>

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

// iconv itself, one character at a time: what the codec must answer byte for byte.
std::string IconvUnit(const char* to, const char* from, std::string_view in, bool* ok) {
  iconv_t cd = iconv_open(to, from);
  char buf[16];
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = buf;
  std::size_t outLeft = sizeof buf;
  *ok = cd != reinterpret_cast<iconv_t>(-1) &&
        iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return std::string(buf, *ok ? static_cast<std::size_t>(outPtr - buf) : 0);
}

std::string Utf8Of(char32_t cp) {
  std::u32string one(1, cp);
  std::string out;
  if (cp < 0x80) out += char(cp);
  else if (cp < 0x800) out += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
  else if (cp < 0x10000) out += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
  else
    out += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
            char(0x80 | (cp & 0x3F))};
  return out;
}

// Every byte and byte pair CP932 can start with decodes as iconv decodes it, and every
// character up to U+10FFFF's first planes encodes as iconv encodes it (the look-alikes
// iconv refuses take their fixed places).
TEST(Cp932, EveryCharacterConvertsAsIconvDoes) {
  int mapped = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    bool isLead = plat::IsCp932LeadByte(std::uint8_t(lead));
    for (int trail = isLead ? 0 : -1; trail <= (isLead ? 0xFF : -1); ++trail) {
      std::string code = trail < 0 ? std::string(1, char(lead)) : std::string{char(lead), char(trail)};
      bool ok = false;
      std::string want = IconvUnit("UTF-8", "CP932", code, &ok);
      if (!ok) want = trail >= 0 && trail < 0x40 ? "?" + std::string(1, char(trail)) : "?";
      mapped += ok;
      ASSERT_EQ(plat::Cp932ToUtf8(code), want) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GT(mapped, 7000);
  const std::map<char32_t, std::string> lookAlikes = {
      {0x301C, "\x81\x60"}, {0x2016, "\x81\x61"}, {0x2212, "\x81\x7C"}, {0x00A2, "\x81\x91"},
      {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"}, {0x2014, "\x81\x5C"}};
  for (char32_t cp = 1; cp < 0x20000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8 = Utf8Of(cp);
    bool ok = false;
    std::string want = IconvUnit("CP932", "UTF-8", utf8, &ok);
    if (!ok) want = lookAlikes.count(cp) ? lookAlikes.at(cp) : "?";
    ASSERT_EQ(plat::Utf8ToCp932(utf8), want) << std::hex << std::uint32_t(cp);
  }
  // Texts mixing the fast and the slow paths convert as their characters do.
  std::string mixed = "番組 ｶﾅ \xE3\x80\x9C ①Ⅻ ∵ 髙 ¥ é " + Utf8Of(0x1F3AC) + " end";
  std::string expected;
  for (std::size_t i = 0; i < mixed.size();) {
    std::size_t n = 1;
    while (i + n < mixed.size() && (static_cast<unsigned char>(mixed[i + n]) & 0xC0) == 0x80) ++n;
    expected += plat::Utf8ToCp932(mixed.substr(i, n));
    i += n;
  }
  EXPECT_EQ(plat::Utf8ToCp932(mixed), expected);
  EXPECT_EQ(plat::Cp932ToUtf8(expected), plat::Cp932ToUtf8(plat::Utf8ToCp932(mixed)));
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
