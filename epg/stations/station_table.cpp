// The station table: display name, service station name and code of every station the
// data service knows, as CP932 bytes (the data service's names are CP932; "メ～テレ" holds
// U+FF5E, 0x81 0x60).
#include "epg/stations/station_table.h"

namespace epg {

namespace {

// Rows 1 and 2 (the public broadcaster) also carry one code per broadcast region.
constexpr std::uint16_t kRegional1[kRegionalCodes] = {
    131, 132, 133, 134, 135, 136, 137, 231, 232, 233, 234, 235, 236, 331, 332, 333, 431, 432, 437, 438, 439, 531, 532,
    533, 534, 535, 536, 631, 632, 633, 634, 635, 731, 732, 733, 734, 831, 832, 833, 834, 835, 836, 837, 838, 839};
constexpr std::uint16_t kRegional2[kRegionalCodes] = {
    141, 142, 143, 144, 145, 146, 147, 241, 242, 243, 244, 245, 246, 341, 342, 343, 441, 442, 447, 448, 449, 541, 542,
    543, 544, 545, 546, 641, 642, 643, 644, 645, 741, 742, 743, 744, 841, 842, 843, 844, 845, 846, 847, 848, 849};

constexpr StationRow kRows[kStationCount] = {
    {"NHK\x91\x8D\x8D\x87", "\x82m\x82g\x82j\x91\x8D\x8D\x87", 31},  // 1 NHK総合 / ＮＨＫ総合
    {"NHK\x8B\xB3\x88\xE7", "\x82m\x82g\x82j\x8B\xB3\x88\xE7", 41},  // 2 NHK教育 / ＮＨＫ教育
    {"\x93\xFA\x96{\x83"
     "e\x83\x8C\x83r",
     "\x93\xFA\x96{\x83"
     "e\x83\x8C\x83r",
     4},  // 3 日本テレビ / 日本テレビ
    {"TBS\x83"
     "e\x83\x8C\x83r",
     "\x82s\x82"
     "a\x82r\x83"
     "e\x83\x8C\x83r",
     5},  // 4 TBSテレビ / ＴＢＳテレビ
    {"\x83t\x83W\x83"
     "e\x83\x8C\x83r",
     "\x83t\x83W\x83"
     "e\x83\x8C\x83r",
     6},  // 5 フジテレビ / フジテレビ
    {"\x83"
     "e\x83\x8C\x83r\x92\xA9\x93\xFA",
     "\x83"
     "e\x83\x8C\x83r\x92\xA9\x93\xFA",
     7},  // 6 テレビ朝日 / テレビ朝日
    {"\x83"
     "e\x83\x8C\x83r\x93\x8C\x8B\x9E",
     "\x83"
     "e\x83\x8C\x83r\x93\x8C\x8B\x9E",
     8},  // 7 テレビ東京 / テレビ東京
    {"TVK\x83"
     "e\x83\x8C\x83r",
     "\x82s\x82u\x82j\x83"
     "e\x83\x8C\x83r",
     9},  // 8 TVKテレビ / ＴＶＫテレビ
    {"\x90\xE7\x97t\x83"
     "e\x83\x8C\x83r",
     "\x82\xBF\x82\xCE\x83"
     "e\x83\x8C\x83r",
     10},  // 9 千葉テレビ / ちばテレビ
    {"\x90\xE7\x97t\x83"
     "e\x83\x8C\x83r",
     "\x90\xE7\x97t\x83"
     "e\x83\x8C\x83r",
     10},  // 10 千葉テレビ / 千葉テレビ
    {"\x8CQ\x94n\x83"
     "e\x83\x8C\x83r",
     "\x8CQ\x94n\x83"
     "e\x83\x8C\x83r",
     11},  // 11 群馬テレビ / 群馬テレビ
    {"\x83"
     "e\x83\x8C\x83r\x8D\xE9\x8B\xCA",
     "\x83"
     "e\x83\x8C\x83r\x8D\xE9\x8B\xCA",
     12},  // 12 テレビ埼玉 / テレビ埼玉
    {"MX\x83"
     "e\x83\x8C\x83r",
     "\x93\x8C\x8B\x9E\x82l\x82w\x83"
     "e\x83\x8C\x83r",
     16},  // 13 MXテレビ / 東京ＭＸテレビ
    {"\x82\xC6\x82\xBF\x82\xAC\x83"
     "e\x83\x8C\x83r",
     "\x82\xC6\x82\xBF\x82\xAC\x83"
     "e\x83\x8C\x83r",
     18},  // 14 とちぎテレビ / とちぎテレビ
    {"HBC",
     "\x82g\x82"
     "a\x82"
     "b",
     104},                               // 15 HBC / ＨＢＣ
    {"TVh", "\x82s\x82u\x82\x88", 108},  // 16 TVh / ＴＶｈ
    {"STV", "\x82r\x82s\x82u", 105},     // 17 STV / ＳＴＶ
    {"HTB",
     "\x82g\x82s\x82"
     "a",
     106},  // 18 HTB / ＨＴＢ
    {"UHB",
     "\x82t\x82g\x82"
     "a",
     107},                                                                    // 19 UHB / ＵＨＢ
    {"\x90\xC2\x90X\x95\xFA\x91\x97", "\x90\xC2\x90X\x95\xFA\x91\x97", 204},  // 20 青森放送 / 青森放送
    {"\x90\xC2\x90X\x83"
     "e\x83\x8C\x83r",
     "\x90\xC2\x90X\x83"
     "e\x83\x8C\x83r",
     205},  // 21 青森テレビ / 青森テレビ
    {"\x8FH\x93"
     "c\x95\xFA\x91\x97",
     "\x8FH\x93"
     "c\x95\xFA\x91\x97",
     206},  // 22 秋田放送 / 秋田放送
    {"\x8FH\x93"
     "c\x83"
     "e\x83\x8C\x83r",
     "\x8FH\x93"
     "c\x83"
     "e\x83\x8C\x83r",
     207},  // 23 秋田テレビ / 秋田テレビ
    {"IBC\x83"
     "e\x83\x8C\x83r",
     "\x82h\x82"
     "a\x82"
     "b\x83"
     "e\x83\x8C\x83r",
     208},  // 24 IBCテレビ / ＩＢＣテレビ
    {"\x83"
     "e\x83\x8C\x83r\x8A\xE2\x8E\xE8",
     "\x83"
     "e\x83\x8C\x83r\x8A\xE2\x8E\xE8",
     209},                                                              // 25 テレビ岩手 / テレビ岩手
    {"\x8ER\x8C`\x95\xFA\x91\x97", "\x8ER\x8C`\x95\xFA\x91\x97", 210},  // 26 山形放送 / 山形放送
    {"\x8ER\x8C`\x83"
     "e\x83\x8C\x83r",
     "\x8ER\x8C`\x83"
     "e\x83\x8C\x83r",
     211},  // 27 山形テレビ / 山形テレビ
    {"TBC\x83"
     "e\x83\x8C\x83r",
     "\x82s\x82"
     "a\x82"
     "b\x83"
     "e\x83\x8C\x83r",
     212},  // 28 TBCテレビ / ＴＢＣテレビ
    {"\x90\xE5\x91\xE4\x95\xFA\x91\x97", "\x90\xE5\x91\xE4\x95\xFA\x91\x97", 213},  // 29 仙台放送 / 仙台放送
    {"\x83~\x83\x84\x83M\x83"
     "e\x83\x8C\x83r",
     "\x83~\x83\x84\x83M\x83"
     "e\x83\x8C\x83r",
     214},  // 30 ミヤギテレビ / ミヤギテレビ
    {"\x95\x9F\x93\x87\x83"
     "e\x83\x8C\x83r",
     "\x95\x9F\x93\x87\x83"
     "e\x83\x8C\x83r",
     215},  // 31 福島テレビ / 福島テレビ
    {"\x95\x9F\x93\x87\x92\x86\x89\x9B\x83"
     "e\x83\x8C\x83r",
     "\x95\x9F\x93\x87\x92\x86\x89\x9B\x83"
     "e\x83\x8C\x83r",
     216},  // 32 福島中央テレビ / 福島中央テレビ
    {"\x90V\x8A\x83\x95\xFA\x91\x97", "\x90V\x8A\x83\x95\xFA\x91\x97", 217},  // 33 新潟放送 / 新潟放送
    {"\x90V\x8A\x83\x91\x8D\x8D\x87\x83"
     "e\x83\x8C\x83r",
     "\x90V\x8A\x83\x91\x8D\x8D\x87\x83"
     "e\x83\x8C\x83r",
     218},  // 34 新潟総合テレビ / 新潟総合テレビ
    {"\x93\x8C\x93\xFA\x96{\x95\xFA\x91\x97", "\x93\x8C\x93\xFA\x96{\x95\xFA\x91\x97",
     219},  // 35 東日本放送 / 東日本放送
    {"\x83"
     "e\x83\x8C\x83r\x90V\x8A\x83",
     "\x83"
     "e\x83\x8C\x83r\x90V\x8A\x83",
     220},  // 36 テレビ新潟 / テレビ新潟
    {"\x95\x9F\x93\x87\x95\xFA\x91\x97", "\x95\x9F\x93\x87\x95\xFA\x91\x97", 221},  // 37 福島放送 / 福島放送
    {"\x90V\x8A\x83\x83"
     "e\x83\x8C\x83r21",
     "\x90V\x8A\x83\x83"
     "e\x83\x8C\x83r\x82Q\x82P",
     222},  // 38 新潟テレビ21 / 新潟テレビ２１
    {"\x83"
     "e\x83\x8C\x83r\x83\x86\x81[\x95\x9F\x93\x87",
     "\x83"
     "e\x83\x8C\x83r\x83\x86\x81[\x95\x9F\x93\x87",
     223},  // 39 テレビユー福島 / テレビユー福島
    {"\x83"
     "e\x83\x8C\x83r\x83\x86\x81[\x8ER\x8C`",
     "\x83"
     "e\x83\x8C\x83r\x83\x86\x81[\x8ER\x8C`",
     224},  // 40 テレビユー山形 / テレビユー山形
    {"\x82\xDF\x82\xF1\x82\xB1\x82\xA2\x83"
     "e\x83\x8C\x83r",
     "\x82\xDF\x82\xF1\x82\xB1\x82\xA2\x83"
     "e\x83\x8C\x83r",
     225},  // 41 めんこいテレビ / めんこいテレビ
    {"\x90\xC2\x90X\x92\xA9\x93\xFA\x95\xFA\x91\x97", "\x90\xC2\x90X\x92\xA9\x93\xFA\x95\xFA\x91\x97",
     226},  // 42 青森朝日放送 / 青森朝日放送
    {"\x8A\xE2\x8E\xE8\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     "\x8A\xE2\x8E\xE8\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     227},  // 43 岩手朝日テレビ / 岩手朝日テレビ
    {"\x82\xB3\x82\xAD\x82\xE7\x82\xF1\x82\xDA", "\x82\xB3\x82\xAD\x82\xE7\x82\xF1\x82\xDA",
     228},  // 44 さくらんぼ / さくらんぼ
    {"\x8FH\x93"
     "c\x92\xA9\x93\xFA\x95\xFA\x91\x97",
     "\x8FH\x93"
     "c\x92\xA9\x93\xFA\x95\xFA\x91\x97",
     229},                                                              // 45 秋田朝日放送 / 秋田朝日放送
    {"\x90M\x89z\x95\xFA\x91\x97", "\x90M\x89z\x95\xFA\x91\x97", 304},  // 46 信越放送 / 信越放送
    {"\x92\xB7\x96\xEC\x95\xFA\x91\x97", "\x92\xB7\x96\xEC\x95\xFA\x91\x97", 305},  // 47 長野放送 / 長野放送
    {"YBS\x83"
     "e\x83\x8C\x83r",
     "\x82x\x82"
     "a\x82r\x83"
     "e\x83\x8C\x83r",
     306},  // 48 YBSテレビ / ＹＢＳテレビ
    {"\x83"
     "e\x83\x8C\x83r\x8ER\x97\x9C",
     "\x83"
     "e\x83\x8C\x83r\x8ER\x97\x9C",
     307},  // 49 テレビ山梨 / テレビ山梨
    {"\x83"
     "e\x83\x8C\x83r\x90M\x8F"
     "B",
     "\x83"
     "e\x83\x8C\x83r\x90M\x8F"
     "B",
     308},  // 50 テレビ信州 / テレビ信州
    {"\x92\xB7\x96\xEC\x92\xA9\x93\xFA\x95\xFA\x91\x97", "\x92\xB7\x96\xEC\x92\xA9\x93\xFA\x95\xFA\x91\x97",
     310},  // 51 長野朝日放送 / 長野朝日放送
    {"\x96\xBC\x8C\xC3\x89\xAE\x83"
     "e\x83\x8C\x83r",
     "\x83\x81\x81`\x83"
     "e\x83\x8C",
     404},  // 52 名古屋テレビ / メ～テレ
    {"\x96\xBC\x8C\xC3\x89\xAE\x83"
     "e\x83\x8C\x83r",
     "\x96\xBC\x8C\xC3\x89\xAE\x83"
     "e\x83\x8C\x83r",
     404},  // 53 名古屋テレビ / 名古屋テレビ
    {"CBC\x83"
     "e\x83\x8C\x83r",
     "\x82"
     "b\x82"
     "a\x82"
     "b\x83"
     "e\x83\x8C\x83r",
     405},  // 54 CBCテレビ / ＣＢＣテレビ
    {"\x93\x8C\x8A"
     "C\x83"
     "e\x83\x8C\x83r",
     "\x93\x8C\x8A"
     "C\x83"
     "e\x83\x8C\x83r",
     406},  // 55 東海テレビ / 東海テレビ
    {"\x92\x86\x8B\x9E\x83"
     "e\x83\x8C\x83r",
     "\x92\x86\x8B\x9E\x83"
     "e\x83\x8C\x83r",
     407},  // 56 中京テレビ / 中京テレビ
    {"SBS\x83"
     "e\x83\x8C\x83r",
     "\x82r\x82"
     "a\x82r\x83"
     "e\x83\x8C\x83r",
     408},  // 57 SBSテレビ / ＳＢＳテレビ
    {"\x83"
     "e\x83\x8C\x83r\x90\xC3\x89\xAA",
     "\x83"
     "e\x83\x8C\x83r\x90\xC3\x89\xAA",
     409},  // 58 テレビ静岡 / テレビ静岡
    {"\x96k\x93\xFA\x96{\x95\xFA\x91\x97",
     "\x82j\x82m\x82"
     "a\x83"
     "e\x83\x8C\x83r",
     410},  // 59 北日本放送 / ＫＮＢテレビ
    {"\x95x\x8ER\x83"
     "e\x83\x8C\x83r",
     "\x95x\x8ER\x83"
     "e\x83\x8C\x83r",
     411},  // 60 富山テレビ / 富山テレビ
    {"MRO\x83"
     "e\x83\x8C\x83r",
     "\x82l\x82q\x82n\x83"
     "e\x83\x8C\x83r",
     412},  // 61 MROテレビ / ＭＲＯテレビ
    {"\x90\xCE\x90\xEC\x83"
     "e\x83\x8C\x83r",
     "\x90\xCE\x90\xEC\x83"
     "e\x83\x8C\x83r",
     413},  // 62 石川テレビ / 石川テレビ
    {"FBC\x83"
     "e\x83\x8C\x83r",
     "\x82"
     "e\x82"
     "a\x82"
     "b\x83"
     "e\x83\x8C\x83r",
     414},  // 63 FBCテレビ / ＦＢＣテレビ
    {"\x95\x9F\x88\xE4\x83"
     "e\x83\x8C\x83r",
     "\x95\x9F\x88\xE4\x83"
     "e\x83\x8C\x83r",
     415},  // 64 福井テレビ / 福井テレビ
    {"\x8A\xF2\x95\x8C\x95\xFA\x91\x97", "\x8A\xF2\x95\x8C\x95\xFA\x91\x97", 416},  // 65 岐阜放送 / 岐阜放送
    {"\x8EO\x8F"
     "d\x83"
     "e\x83\x8C\x83r",
     "\x8EO\x8F"
     "d\x83"
     "e\x83\x8C\x83r",
     417},  // 66 三重テレビ / 三重テレビ
    {"\x90\xC3\x89\xAA\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     "\x82\xA0\x82\xB3\x82\xD0\x83"
     "e\x83\x8C\x83r",
     418},  // 67 静岡朝日テレビ / あさひテレビ
    {"\x90\xC3\x89\xAA\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     "\x90\xC3\x89\xAA\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     418},  // 68 静岡朝日テレビ / 静岡朝日テレビ
    {"\x90\xC3\x89\xAA\x91\xE6\x88\xEA\x83"
     "e\x83\x8C\x83r",
     "\x90\xC3\x89\xAA\x91\xE6\x88\xEA\x83"
     "e\x83\x8C\x83r",
     419},  // 69 静岡第一テレビ / 静岡第一テレビ
    {"\x83"
     "e\x83\x8C\x83r\x88\xA4\x92m",
     "\x83"
     "e\x83\x8C\x83r\x88\xA4\x92m",
     420},  // 70 テレビ愛知 / テレビ愛知
    {"\x83`\x83\x85\x81[\x83\x8A\x83"
     "b\x83v",
     "\x83`\x83\x85\x81[\x83\x8A\x83"
     "b\x83v",
     422},  // 71 チューリップ / チューリップ
    {"\x96k\x97\xA4\x92\xA9\x93\xFA\x95\xFA\x91\x97", "\x96k\x97\xA4\x92\xA9\x93\xFA\x95\xFA\x91\x97",
     474},  // 72 北陸朝日放送 / 北陸朝日放送
    {"\x83"
     "e\x83\x8C\x83r\x8B\xE0\x91\xF2",
     "\x83"
     "e\x83\x8C\x83r\x8B\xE0\x91\xF2",
     429},  // 73 テレビ金沢 / テレビ金沢
    {"\x96\x88\x93\xFA\x95\xFA\x91\x97", "\x96\x88\x93\xFA\x95\xFA\x91\x97", 504},  // 74 毎日放送 / 毎日放送
    {"ABC\x83"
     "e\x83\x8C\x83r",
     "\x82`\x82"
     "a\x82"
     "b\x83"
     "e\x83\x8C\x83r",
     505},  // 75 ABCテレビ / ＡＢＣテレビ
    {"\x8A\xD6\x90\xBC\x83"
     "e\x83\x8C\x83r",
     "\x8A\xD6\x90\xBC\x83"
     "e\x83\x8C\x83r",
     506},  // 76 関西テレビ / 関西テレビ
    {"\x93\xC7\x94\x84\x83"
     "e\x83\x8C\x83r",
     "\x93\xC7\x94\x84\x83"
     "e\x83\x8C\x83r",
     507},  // 77 読売テレビ / 読売テレビ
    {"\x8B\x9E\x93s\x83"
     "e\x83\x8C\x83r",
     "\x8B\x9E\x93s\x83"
     "e\x83\x8C\x83r",
     508},  // 78 京都テレビ / 京都テレビ
    {"\x83T\x83\x93\x83"
     "e\x83\x8C\x83r",
     "\x83T\x83\x93\x83"
     "e\x83\x8C\x83r",
     509},  // 79 サンテレビ / サンテレビ
    {"\x83"
     "e\x83\x8C\x83r\x98"
     "a\x89\xCC\x8ER",
     "\x83"
     "e\x83\x8C\x83r\x98"
     "a\x89\xCC\x8ER",
     510},  // 80 テレビ和歌山 / テレビ和歌山
    {"\x93\xDE\x97\xC7\x83"
     "e\x83\x8C\x83r",
     "\x93\xDE\x97\xC7\x83"
     "e\x83\x8C\x83r",
     511},  // 81 奈良テレビ / 奈良テレビ
    {"\x82\xD1\x82\xED\x8C\xCE\x95\xFA\x91\x97", "\x82\xD1\x82\xED\x8C\xCE\x95\xFA\x91\x97",
     512},  // 82 びわ湖放送 / びわ湖放送
    {"\x83"
     "e\x83\x8C\x83r\x91\xE5\x8D\xE3",
     "\x83"
     "e\x83\x8C\x83r\x91\xE5\x8D\xE3",
     513},  // 83 テレビ大阪 / テレビ大阪
    {"\x93\xFA\x96{\x8A"
     "C\x83"
     "e\x83\x8C\x83r",
     "\x93\xFA\x96{\x8A"
     "C\x83"
     "e\x83\x8C\x83r",
     604},  // 84 日本海テレビ / 日本海テレビ
    {"BSS\x8ER\x89"
     "A\x95\xFA\x91\x97",
     "\x82"
     "a\x82r\x82r\x8ER\x89"
     "A\x95\xFA\x91\x97",
     605},  // 85 BSS山陰放送 / ＢＳＳ山陰放送
    {"\x8ER\x89"
     "A\x92\x86\x89\x9B\x83"
     "e\x83\x8C\x83r",
     "\x8ER\x89"
     "A\x92\x86\x89\x9B\x83"
     "e\x83\x8C\x83r",
     606},  // 86 山陰中央テレビ / 山陰中央テレビ
    {"\x8ER\x97z\x95\xFA\x91\x97", "\x8ER\x97z\x95\xFA\x91\x97", 607},  // 87 山陽放送 / 山陽放送
    {"OHK\x83"
     "e\x83\x8C\x83r",
     "\x82n\x82g\x82j\x83"
     "e\x83\x8C\x83r",
     608},  // 88 OHKテレビ / ＯＨＫテレビ
    {"RCC",
     "\x82q\x82"
     "b\x82"
     "b",
     609},  // 89 RCC / ＲＣＣ
    {"\x8DL\x93\x87\x83"
     "e\x83\x8C\x83r",
     "\x8DL\x93\x87\x83"
     "e\x83\x8C\x83r",
     610},  // 90 広島テレビ / 広島テレビ
    {"\x8DL\x93\x87\x83z\x81[\x83\x80", "\x8DL\x93\x87\x83z\x81[\x83\x80", 611},  // 91 広島ホーム / 広島ホーム
    {"TSS\x83"
     "e\x83\x8C\x83r",
     "\x82s\x82r\x82r\x83"
     "e\x83\x8C\x83r",
     612},                            // 92 TSSテレビ / ＴＳＳテレビ
    {"KRY", "\x82j\x82q\x82x", 613},  // 93 KRY / ＫＲＹ
    {"TYS", "\x82s\x82x\x82r", 614},  // 94 TYS / ＴＹＳ
    {"\x83"
     "e\x83\x8C\x83r\x82\xB9\x82\xC6\x82\xA4\x82\xBF",
     "\x83"
     "e\x83\x8C\x83r\x82\xB9\x82\xC6\x82\xA4\x82\xBF",
     615},  // 95 テレビせとうち / テレビせとうち
    {"YAB",
     "\x82x\x82`\x82"
     "a",
     623},                                                                    // 96 YAB / ＹＡＢ
    {"\x8El\x8D\x91\x95\xFA\x91\x97", "\x8El\x8D\x91\x95\xFA\x91\x97", 704},  // 97 四国放送 / 四国放送
    {"\x8D\x82\x92m\x95\xFA\x91\x97", "\x8D\x82\x92m\x95\xFA\x91\x97", 705},  // 98 高知放送 / 高知放送
    {"\x83"
     "e\x83\x8C\x83r\x8D\x82\x92m",
     "\x83"
     "e\x83\x8C\x83r\x8D\x82\x92m",
     706},  // 99 テレビ高知 / テレビ高知
    {"\x90\xBC\x93\xFA\x96{\x83"
     "e\x83\x8C\x83r",
     "\x90\xBC\x93\xFA\x96{\x83"
     "e\x83\x8C\x83r",
     707},  // 100 西日本テレビ / 西日本テレビ
    {"\x90\xA3\x8C\xCB\x93\xE0\x8A"
     "C\x95\xFA\x91\x97",
     "\x90\xA3\x8C\xCB\x93\xE0\x8A"
     "C\x95\xFA\x91\x97",
     708},  // 101 瀬戸内海放送 / 瀬戸内海放送
    {"\x93\xEC\x8A"
     "C\x83"
     "e\x83\x8C\x83r",
     "\x93\xEC\x8A"
     "C\x83"
     "e\x83\x8C\x83r",
     709},  // 102 南海テレビ / 南海テレビ
    {"\x83"
     "e\x83\x8C\x83r\x88\xA4\x95Q",
     "\x83"
     "e\x83\x8C\x83r\x88\xA4\x95Q",
     710},  // 103 テレビ愛媛 / テレビ愛媛
    {"\x82\xA0\x82\xA2\x83"
     "e\x83\x8C\x83r",
     "\x82\xA0\x82\xA2\x83"
     "e\x83\x8C\x83r",
     715},  // 104 あいテレビ / あいテレビ
    {"\x88\xA4\x95Q\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     "\x88\xA4\x95Q\x92\xA9\x93\xFA\x83"
     "e\x83\x8C\x83r",
     716},  // 105 愛媛朝日テレビ / 愛媛朝日テレビ
    {"\x82\xB3\x82\xF1\x82\xB3\x82\xF1\x83"
     "e\x83\x8C\x83r",
     "\x82\xB3\x82\xF1\x82\xB3\x82\xF1\x83"
     "e\x83\x8C\x83r",
     718},  // 106 さんさんテレビ / さんさんテレビ
    {"OBS",
     "\x82n\x82"
     "a\x82r",
     804},                            // 107 OBS / ＯＢＳ
    {"TOS", "\x82s\x82n\x82r", 805},  // 108 TOS / ＴＯＳ
    {"TNC",
     "\x82s\x82m\x82"
     "b",
     806},  // 109 TNC / ＴＮＣ
    {"RKB",
     "\x82q\x82j\x82"
     "a",
     807},  // 110 RKB / ＲＫＢ
    {"KBC",
     "\x82j\x82"
     "a\x82"
     "b",
     808},  // 111 KBC / ＫＢＣ
    {"FBS",
     "\x82"
     "e\x82"
     "a\x82r",
     809},  // 112 FBS / ＦＢＳ
    {"NBC",
     "\x82m\x82"
     "a\x82"
     "b",
     810},                            // 113 NBC / ＮＢＣ
    {"KTN", "\x82j\x82s\x82m", 811},  // 114 KTN / ＫＴＮ
    {"STS", "\x82r\x82s\x82r", 812},  // 115 STS / ＳＴＳ
    {"RKK", "\x82q\x82j\x82j", 813},  // 116 RKK / ＲＫＫ
    {"TKU", "\x82s\x82j\x82t", 814},  // 117 TKU / ＴＫＵ
    {"MRT", "\x82l\x82q\x82s", 815},  // 118 MRT / ＭＲＴ
    {"UMK", "\x82t\x82l\x82j", 816},  // 119 UMK / ＵＭＫ
    {"MBC",
     "\x82l\x82"
     "a\x82"
     "b",
     817},                                                                          // 120 MBC / ＭＢＣ
    {"KTS", "\x82j\x82s\x82r", 818},                                                // 121 KTS / ＫＴＳ
    {"\x97\xAE\x8B\x85\x95\xFA\x91\x97", "\x97\xAE\x8B\x85\x95\xFA\x91\x97", 819},  // 122 琉球放送 / 琉球放送
    {"\x89\xAB\x93\xEA\x83"
     "e\x83\x8C\x83r",
     "\x89\xAB\x93\xEA\x83"
     "e\x83\x8C\x83r",
     820},                            // 123 沖縄テレビ / 沖縄テレビ
    {"KKT", "\x82j\x82j\x82s", 821},  // 124 KKT / ＫＫＴ
    {"KKB",
     "\x82j\x82j\x82"
     "a",
     822},  // 125 KKB / ＫＫＢ
    {"KAB",
     "\x82j\x82`\x82"
     "a",
     828},  // 126 KAB / ＫＡＢ
    {"NCC",
     "\x82m\x82"
     "b\x82"
     "b",
     829},                            // 127 NCC / ＮＣＣ
    {"TVQ", "\x82s\x82u\x82p", 830},  // 128 TVQ / ＴＶＱ
    {"\x97\xAE\x8B\x85\x92\xA9\x93\xFA\x95\xFA\x91\x97", "\x97\xAE\x8B\x85\x92\xA9\x93\xFA\x95\xFA\x91\x97",
     840},  // 129 琉球朝日放送 / 琉球朝日放送
    {"OAB",
     "\x82n\x82`\x82"
     "a",
     876},  // 130 OAB / ＯＡＢ
    {"NIB",
     "\x82m\x82h\x82"
     "a",
     878},                            // 131 NIB / ＮＩＢ
    {"KYT", "\x82j\x82x\x82s", 879},  // 132 KYT / ＫＹＴ
    {"\x89q\x90\xAF\x91\xE6"
     "1",
     "\x89q\x90\xAF\x91\xE6\x82P", 3},  // 133 衛星第1 / 衛星第１
    {"\x89q\x90\xAF\x91\xE6"
     "2",
     "\x89q\x90\xAF\x91\xE6\x82Q", 14},          // 134 衛星第2 / 衛星第２
    {"WOWOW", "\x82v\x82n\x82v\x82n\x82v", 17},  // 135 WOWOW / ＷＯＷＯＷ
    {"\x83n\x83"
     "C\x83r\x83W\x83\x87\x83\x93",
     "\x83n\x83"
     "C\x83r\x83W\x83\x87\x83\x93",
     920},  // 136 ハイビジョン / ハイビジョン
};

}  // namespace

const StationRow* StationAt(unsigned type) { return type >= 1 && type <= kStationCount ? &kRows[type - 1] : nullptr; }

const std::uint16_t* RegionalCodes(unsigned type) { return type == 1 ? kRegional1 : type == 2 ? kRegional2 : nullptr; }

}  // namespace epg
