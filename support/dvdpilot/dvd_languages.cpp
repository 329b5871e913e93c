/*
 * Finds a Windows language identifier in the name of an audio or subtitle stream, and the Japanese
 * name for such an identifier. Both directions search one constant table from the top, so the
 * first fitting row wins. Matching trims the name and compares its beginning with the English and
 * the Japanese word of each row.
 */
#include "support/dvdpilot/dvd_languages.h"

#include <array>

#include "platform/base/text.h"

namespace dvd {
namespace {

// Row order matters where identifiers repeat: CROATIAN and SERBIAN share 0x1a, so a lookup by
// identifier gives the Croatian name. The two empty rows at the end match nothing.
constexpr std::array<Language, 72> kLanguages = {{
    {"AFRIKAANS", "アフリカーンス語", 0x36}, {"ALBANIAN", "アルバニア語", 0x1c},
    {"ARABIC", "アラビア語", 0x01},         {"ARMENIAN", "アルメニア語", 0x2b},
    {"ASSAMESE", "アッサム語", 0x4d},       {"AZERI", "アゼルバイジャン語", 0x2c},
    {"BASQUE", "バスク語", 0x2d},           {"BELARUSIAN", "ベラルーシ語", 0x23},
    {"BENGALI", "ベンガル語", 0x45},        {"BULGARIAN", "ブルガリア語", 0x02},
    {"CATALAN", "カタロニア語", 0x03},      {"CHINESE", "中国語", 0x04},
    {"CROATIAN", "クロアチア語", 0x1a},     {"CZECH", "チェコ語", 0x05},
    {"DANISH", "デンマーク語", 0x06},       {"DUTCH", "オランダ語", 0x13},
    {"ENGLISH", "英語", 0x09},              {"ESTONIAN", "エストニア語", 0x25},
    {"FAEROESE", "フェロー語", 0x38},       {"FARSI", "ペルシャ語", 0x29},
    {"FINNISH", "フィンランド語", 0x0b},    {"FRENCH", "フランス語", 0x0c},
    {"GEORGIAN", "グルジア語", 0x37},       {"GERMAN", "ドイツ語", 0x07},
    {"GREEK", "ギリシャ語", 0x08},          {"GUJARATI", "グジャラート語", 0x47},
    {"HEBREW", "ヘブライ語", 0x0d},         {"HINDI", "ヒンディー語", 0x39},
    {"HUNGARIAN", "ハンガリー語", 0x0e},    {"ICELANDIC", "アイスランド語", 0x0f},
    {"INDONESIAN", "インドネシア語", 0x21}, {"ITALIAN", "イタリア語", 0x10},
    {"JAPANESE", "日本語", 0x11},           {"KANNADA", "カンナダ語", 0x4b},
    {"KASHMIRI", "カシミール語", 0x60},     {"KAZAK", "カザフ語", 0x3f},
    {"KONKANI", "コンカニ語", 0x57},        {"KOREAN", "韓国語", 0x12},
    {"LATVIAN", "ラトビア語", 0x26},        {"LITHUANIAN", "リトアニア語", 0x27},
    {"MACEDONIAN", "マケドニア語", 0x2f},   {"MALAY", "マレー語", 0x3e},
    {"MALAYALAM", "マラヤーラム語", 0x4c},  {"MANIPURI", "マニプリ語", 0x58},
    {"MARATHI", "マラーティー語", 0x4e},    {"NEPALI", "ネパール語", 0x61},
    {"NEUTRAL", "ニュートラル", 0x00},      {"NORWEGIAN", "ノルウェー語", 0x14},
    {"ORIYA", "オリヤー語", 0x48},          {"POLISH", "ポーランド語", 0x15},
    {"PORTUGUESE", "ポルトガル語", 0x16},   {"PUNJABI", "パンジャブ語", 0x46},
    {"ROMANIAN", "ルーマニア語", 0x18},     {"RUSSIAN", "ロシア語", 0x19},
    {"SANSKRIT", "サンスクリット語", 0x4f}, {"SERBIAN", "セルビア語", 0x1a},
    {"SINDHI", "シンド語", 0x59},           {"SLOVAK", "スロバキア語", 0x1b},
    {"SLOVENIAN", "スロベニア語", 0x24},    {"SPANISH", "スペイン語", 0x0a},
    {"SWAHILI", "スワヒリ語", 0x41},        {"SWEDISH", "スウェーデン語", 0x1d},
    {"TAMIL", "タミル語", 0x49},            {"TATAR", "タタール語", 0x44},
    {"TELUGU", "テルグ語", 0x4a},           {"THAI", "タイ語", 0x1e},
    {"TURKISH", "トルコ語", 0x1f},          {"URDU", "ウルドゥ語", 0x20},
    {"UZBEK", "ウズベク語", 0x43},          {"VIETNAMESE", "ベトナム語", 0x2a},
    {"", "", 0},                            {"", "", 0},
}};

// Sublanguage 1 in the bits above the ten of the primary language: ENGLISH, 0x09, becomes 0x409.
constexpr WORD kDefaultSubLanguage = 0x400;

// Plain comparisons do not depend on the locale and accept the negative char values that bytes of
// Japanese text can have.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// `name` begins with the whole word `lang` (ASCII letters compared without case): what follows
// is the end or a character that cannot continue a Latin word.
bool BeginsWithWord(std::string_view name, std::string_view lang) {
  // An empty word would fit every name, so the table's empty rows are refused here.
  if (lang.empty() || name.size() < lang.size() || !plat::EqualsNoCase(name.substr(0, lang.size()), lang)) return false;
  // Without this test "MALAYALAM" would be taken for MALAY, which stands earlier in the table.
  // "English 5.1" passes, because a space follows the word.
  return name.size() == lang.size() || !IsAsciiLetter(name[lang.size()]);
}

// Returns a view into the caller's text, which must outlive it. Zero characters are removed at the
// end only.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

}  // namespace

// The span covers the whole table, including the empty rows, and stays valid for the life of the
// program.
std::span<const Language> Languages() { return kLanguages; }

WORD MatchLanguage(std::string_view streamName) {
  std::string_view name = Trimmed(streamName);
  for (const Language& l : kLanguages)
    if (BeginsWithWord(name, l.english) || BeginsWithWord(name, l.japanese)) return WORD(l.id | kDefaultSubLanguage);
  // The same value as for NEUTRAL, so a caller cannot tell the two apart.
  return kDefaultSubLanguage;
}

std::string_view JapaneseLanguageName(WORD langId) {
  // Drops the sublanguage: 0x411 becomes 0x11, which finds the Japanese row.
  WORD primary = langId & 0x3FF;
  for (const Language& l : kLanguages)
    if (!l.english.empty() && l.id == primary) return l.japanese;
  // An unknown identifier gives an empty view, whose data pointer is null.
  return {};
}

}  // namespace dvd
