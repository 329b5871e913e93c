/*
 * Checks the station table and the TVCHMAP lookups built on it against a second copy of the table
 * written in UTF-8. The first test encodes that copy to CP932 and compares it row by row with the
 * stored bytes, then tries the indexes just outside the table. The second calls the lookup
 * functions with names and codes picked for their edge cases: duplicate names, the wrong spelling,
 * regional codes, null strings and types out of range. Types count from 1, so row t is kUtf8Rows[t
 * - 1], and the order of the copy matters as much as its content.
 */
#include "include/tvchmap.h"

#include <gtest/gtest.h>

#include <string>

#include "epg/stations/station_table.h"
#include "platform/base/text.h"

namespace {

// Returns a std::string, so EXPECT_EQ against a const char* compares contents, not pointers. A
// c_str() taken from the temporary stays valid until the end of the full expression, long enough
// for the calls below.
std::string C(const char* utf8) { return plat::Utf8ToCp932(utf8); }

// One expected row, in the field order of epg::StationRow but with UTF-8 text.
struct Row {
  const char* display;
  const char* station;
  int code;
};

// The table in UTF-8, encoded at test time by glibc iconv CP932 and compared with the
// library's bytes.
const Row kUtf8Rows[] = {
    {"NHK総合", "ＮＨＫ総合", 31},
    {"NHK教育", "ＮＨＫ教育", 41},
    {"日本テレビ", "日本テレビ", 4},
    {"TBSテレビ", "ＴＢＳテレビ", 5},
    {"フジテレビ", "フジテレビ", 6},
    {"テレビ朝日", "テレビ朝日", 7},
    {"テレビ東京", "テレビ東京", 8},
    {"TVKテレビ", "ＴＶＫテレビ", 9},
    {"千葉テレビ", "ちばテレビ", 10},
    {"千葉テレビ", "千葉テレビ", 10},
    {"群馬テレビ", "群馬テレビ", 11},
    {"テレビ埼玉", "テレビ埼玉", 12},
    {"MXテレビ", "東京ＭＸテレビ", 16},
    {"とちぎテレビ", "とちぎテレビ", 18},
    {"HBC", "ＨＢＣ", 104},
    {"TVh", "ＴＶｈ", 108},
    {"STV", "ＳＴＶ", 105},
    {"HTB", "ＨＴＢ", 106},
    {"UHB", "ＵＨＢ", 107},
    {"青森放送", "青森放送", 204},
    {"青森テレビ", "青森テレビ", 205},
    {"秋田放送", "秋田放送", 206},
    {"秋田テレビ", "秋田テレビ", 207},
    {"IBCテレビ", "ＩＢＣテレビ", 208},
    {"テレビ岩手", "テレビ岩手", 209},
    {"山形放送", "山形放送", 210},
    {"山形テレビ", "山形テレビ", 211},
    {"TBCテレビ", "ＴＢＣテレビ", 212},
    {"仙台放送", "仙台放送", 213},
    {"ミヤギテレビ", "ミヤギテレビ", 214},
    {"福島テレビ", "福島テレビ", 215},
    {"福島中央テレビ", "福島中央テレビ", 216},
    {"新潟放送", "新潟放送", 217},
    {"新潟総合テレビ", "新潟総合テレビ", 218},
    {"東日本放送", "東日本放送", 219},
    {"テレビ新潟", "テレビ新潟", 220},
    {"福島放送", "福島放送", 221},
    {"新潟テレビ21", "新潟テレビ２１", 222},
    {"テレビユー福島", "テレビユー福島", 223},
    {"テレビユー山形", "テレビユー山形", 224},
    {"めんこいテレビ", "めんこいテレビ", 225},
    {"青森朝日放送", "青森朝日放送", 226},
    {"岩手朝日テレビ", "岩手朝日テレビ", 227},
    {"さくらんぼ", "さくらんぼ", 228},
    {"秋田朝日放送", "秋田朝日放送", 229},
    {"信越放送", "信越放送", 304},
    {"長野放送", "長野放送", 305},
    {"YBSテレビ", "ＹＢＳテレビ", 306},
    {"テレビ山梨", "テレビ山梨", 307},
    {"テレビ信州", "テレビ信州", 308},
    {"長野朝日放送", "長野朝日放送", 310},
    {"名古屋テレビ", "メ～テレ", 404},
    {"名古屋テレビ", "名古屋テレビ", 404},
    {"CBCテレビ", "ＣＢＣテレビ", 405},
    {"東海テレビ", "東海テレビ", 406},
    {"中京テレビ", "中京テレビ", 407},
    {"SBSテレビ", "ＳＢＳテレビ", 408},
    {"テレビ静岡", "テレビ静岡", 409},
    {"北日本放送", "ＫＮＢテレビ", 410},
    {"富山テレビ", "富山テレビ", 411},
    {"MROテレビ", "ＭＲＯテレビ", 412},
    {"石川テレビ", "石川テレビ", 413},
    {"FBCテレビ", "ＦＢＣテレビ", 414},
    {"福井テレビ", "福井テレビ", 415},
    {"岐阜放送", "岐阜放送", 416},
    {"三重テレビ", "三重テレビ", 417},
    {"静岡朝日テレビ", "あさひテレビ", 418},
    {"静岡朝日テレビ", "静岡朝日テレビ", 418},
    {"静岡第一テレビ", "静岡第一テレビ", 419},
    {"テレビ愛知", "テレビ愛知", 420},
    {"チューリップ", "チューリップ", 422},
    {"北陸朝日放送", "北陸朝日放送", 474},
    {"テレビ金沢", "テレビ金沢", 429},
    {"毎日放送", "毎日放送", 504},
    {"ABCテレビ", "ＡＢＣテレビ", 505},
    {"関西テレビ", "関西テレビ", 506},
    {"読売テレビ", "読売テレビ", 507},
    {"京都テレビ", "京都テレビ", 508},
    {"サンテレビ", "サンテレビ", 509},
    {"テレビ和歌山", "テレビ和歌山", 510},
    {"奈良テレビ", "奈良テレビ", 511},
    {"びわ湖放送", "びわ湖放送", 512},
    {"テレビ大阪", "テレビ大阪", 513},
    {"日本海テレビ", "日本海テレビ", 604},
    {"BSS山陰放送", "ＢＳＳ山陰放送", 605},
    {"山陰中央テレビ", "山陰中央テレビ", 606},
    {"山陽放送", "山陽放送", 607},
    {"OHKテレビ", "ＯＨＫテレビ", 608},
    {"RCC", "ＲＣＣ", 609},
    {"広島テレビ", "広島テレビ", 610},
    {"広島ホーム", "広島ホーム", 611},
    {"TSSテレビ", "ＴＳＳテレビ", 612},
    {"KRY", "ＫＲＹ", 613},
    {"TYS", "ＴＹＳ", 614},
    {"テレビせとうち", "テレビせとうち", 615},
    {"YAB", "ＹＡＢ", 623},
    {"四国放送", "四国放送", 704},
    {"高知放送", "高知放送", 705},
    {"テレビ高知", "テレビ高知", 706},
    {"西日本テレビ", "西日本テレビ", 707},
    {"瀬戸内海放送", "瀬戸内海放送", 708},
    {"南海テレビ", "南海テレビ", 709},
    {"テレビ愛媛", "テレビ愛媛", 710},
    {"あいテレビ", "あいテレビ", 715},
    {"愛媛朝日テレビ", "愛媛朝日テレビ", 716},
    {"さんさんテレビ", "さんさんテレビ", 718},
    {"OBS", "ＯＢＳ", 804},
    {"TOS", "ＴＯＳ", 805},
    {"TNC", "ＴＮＣ", 806},
    {"RKB", "ＲＫＢ", 807},
    {"KBC", "ＫＢＣ", 808},
    {"FBS", "ＦＢＳ", 809},
    {"NBC", "ＮＢＣ", 810},
    {"KTN", "ＫＴＮ", 811},
    {"STS", "ＳＴＳ", 812},
    {"RKK", "ＲＫＫ", 813},
    {"TKU", "ＴＫＵ", 814},
    {"MRT", "ＭＲＴ", 815},
    {"UMK", "ＵＭＫ", 816},
    {"MBC", "ＭＢＣ", 817},
    {"KTS", "ＫＴＳ", 818},
    {"琉球放送", "琉球放送", 819},
    {"沖縄テレビ", "沖縄テレビ", 820},
    {"KKT", "ＫＫＴ", 821},
    {"KKB", "ＫＫＢ", 822},
    {"KAB", "ＫＡＢ", 828},
    {"NCC", "ＮＣＣ", 829},
    {"TVQ", "ＴＶＱ", 830},
    {"琉球朝日放送", "琉球朝日放送", 840},
    {"OAB", "ＯＡＢ", 876},
    {"NIB", "ＮＩＢ", 878},
    {"KYT", "ＫＹＴ", 879},
    {"衛星第1", "衛星第１", 3},
    {"衛星第2", "衛星第２", 14},
    {"WOWOW", "ＷＯＷＯＷ", 17},
    {"ハイビジョン", "ハイビジョン", 920},
};

TEST(StationTable, StoredAsCp932BytesOfEveryRow) {
  // An ASSERT, because the loop indexes kUtf8Rows up to kStationCount and would run past a shorter
  // copy.
  ASSERT_EQ(std::size(kUtf8Rows), epg::kStationCount);
  for (unsigned t = 1; t <= epg::kStationCount; ++t) {
    const auto* row = epg::StationAt(t);
    EXPECT_EQ(row->displayName, C(kUtf8Rows[t - 1].display)) << t;
    EXPECT_EQ(row->stationName, C(kUtf8Rows[t - 1].station)) << t;
    EXPECT_EQ(row->code, kUtf8Rows[t - 1].code) << t;
  }
  // Spelled out in bytes so that the wave character is checked without relying on the converter:
  // 0x81 0x60 is its pair, the second pair of the four.
  EXPECT_EQ(std::string(epg::StationAt(52)->stationName), "\x83\x81\x81\x60\x83\x65\x83\x8C");
  EXPECT_EQ(epg::StationAt(0), nullptr);
  // 137 is one past the last row, as 0 is one before the first.
  EXPECT_EQ(epg::StationAt(137), nullptr);
}

TEST(StationTable, Lookups) {
  // Rows 9 and 10 share this display name, and the lower type is expected. The same holds for rows
  // 52 and 53 and for rows 67 and 68 below.
  EXPECT_EQ(TVCHMAP_GetChannelType(C("千葉テレビ").c_str()), 9);
  EXPECT_EQ(TVCHMAP_GetChannelType(C("名古屋テレビ").c_str()), 52);
  EXPECT_EQ(TVCHMAP_GetChannelType(C("静岡朝日テレビ").c_str()), 67);
  EXPECT_EQ(TVCHMAP_GetChannelType(C("ハイビジョン").c_str()), 136);
  EXPECT_EQ(TVCHMAP_GetChannelType(C("ＮＨＫ総合").c_str()), 0);  // a station name, not a display name
  EXPECT_EQ(TVCHMAP_GetChannelType(nullptr), 0);

  EXPECT_EQ(TVCHMAP_GetAdamsCodeFromAdamsName(C("ＴＢＳテレビ").c_str()), 5);
  // The display spelling with half-width Latin is not accepted as a station name, the reverse of
  // the full-width case above.
  EXPECT_EQ(TVCHMAP_GetAdamsCodeFromAdamsName(C("TBSテレビ").c_str()), 0);
  // Rows 9 and 10 have different station names but the same code, so both spellings give 10.
  EXPECT_EQ(TVCHMAP_GetAdamsCodeFromAdamsName(C("ちばテレビ").c_str()), 10);
  EXPECT_EQ(TVCHMAP_GetAdamsCodeFromAdamsName(C("千葉テレビ").c_str()), 10);
  // Row 72 holds 474 between 422 and 429, so the codes are not in ascending order and a search
  // must not assume they are.
  EXPECT_EQ(TVCHMAP_GetAdamsCodeFromAdamsName(C("北陸朝日放送").c_str()), 474);
  EXPECT_EQ(TVCHMAP_GetAdamsCodeFromAdamsName(C("ハイビジョン").c_str()), 920);

  // Rows 1 and 2 match their own code or one of their regional codes: 131 and 839 are the first
  // and last for row 1, while 141 belongs to row 2 only. Row 3 has no regional list, so 131 fails
  // there, and code 0 does not match it either. Types 0 and 137 give 0 even with codes that exist
  // in the table, 4 and 920.
  struct {
    unsigned type;
    int code;
    int want;
  } codes[] = {
      {1, 131, 1}, {1, 31, 1}, {1, 839, 1}, {1, 141, 0}, {2, 141, 1},  {2, 849, 1},   {2, 31, 0},
      {3, 0, 0},   {0, 4, 0},  {3, 4, 1},   {3, 131, 0}, {72, 474, 1}, {136, 920, 1}, {137, 920, 0},
  };
  for (const auto& c : codes) EXPECT_EQ(TVCHMAP_GetChannelFromCode(c.type, c.code), c.want) << c.type << " " << c.code;

  EXPECT_EQ(TVCHMAP_GetChannelFromString(52, C("メ～テレ").c_str()), 1);
  // Row 53 has the same code as row 52 but another station name, so the match is made on the given
  // row's name and not through the shared code.
  EXPECT_EQ(TVCHMAP_GetChannelFromString(53, C("メ～テレ").c_str()), 0);
  // Differs from the stored name in one byte, 0x5B for 0x60.
  EXPECT_EQ(TVCHMAP_GetChannelFromString(52, "\x83\x81\x81\x5B\x83\x65\x83\x8C"), 0);  // long vowel mark, not the wave
  EXPECT_EQ(TVCHMAP_GetChannelFromString(0, C("メ～テレ").c_str()), 0);
  // Type 4 is a valid row, so the null string alone accounts for the 0.
  EXPECT_EQ(TVCHMAP_GetChannelFromString(4, nullptr), 0);
  // The name is the one row 4 holds, so only the type, beyond 136, can make this fail.
  EXPECT_EQ(TVCHMAP_GetChannelFromString(200, C("ＴＢＳテレビ").c_str()), 0);
}

}  // namespace
