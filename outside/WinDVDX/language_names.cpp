/*
 * Looks up English language names in one constant table with a row per two-letter code.
 * LanguageName scans the rows for a packed code, while LanguageCodes hands out the same rows, so a
 * caller that lists languages and one that names a stream get the same spelling. Codes do not
 * repeat, though several may share a name.
 */
#include "outside/WinDVDX/language_names.h"

namespace windvdx {

namespace {

// Every language with a two-letter code; older codes that discs still carry stand beside the
// current ones (iw Hebrew, in Indonesian, nb and nn Norwegian).
constexpr LanguageCode kCodes[] = {
    {"af", "Afrikaans"},  {"sq", "Albanian"},   {"ar", "Arabic"},     {"hy", "Armenian"},   {"as", "Assamese"},
    {"az", "Azeri"},      {"eu", "Basque"},     {"be", "Belarusian"}, {"bn", "Bengali"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"},    {"hr", "Croatian"},   {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},   {"fo", "Faeroese"},   {"fa", "Farsi"},
    {"fi", "Finnish"},    {"fr", "French"},     {"ka", "Georgian"},   {"de", "German"},     {"el", "Greek"},
    {"gu", "Gujarati"},   {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},
    {"is", "Icelandic"},  {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"kn", "Kannada"},    {"ks", "Kashmiri"},   {"kk", "Kazak"},      {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"mk", "Macedonian"}, {"ms", "Malay"},      {"ml", "Malayalam"},  {"mr", "Marathi"},
    {"ne", "Nepali"},     {"no", "Norwegian"},  {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"or", "Oriya"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"pa", "Punjabi"},    {"ro", "Romanian"},   {"ru", "Russian"},
    {"sa", "Sanskrit"},   {"sr", "Serbian"},    {"sd", "Sindhi"},     {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"es", "Spanish"},    {"sw", "Swahili"},    {"sv", "Swedish"},    {"ta", "Tamil"},      {"tt", "Tatar"},
    {"te", "Telugu"},     {"th", "Thai"},       {"tr", "Turkish"},    {"ur", "Urdu"},       {"uz", "Uzbek"},
    {"vi", "Vietnamese"},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole program and the caller frees
// nothing.
std::span<const LanguageCode> LanguageCodes() { return kCodes; }

const char* LanguageName(std::uint16_t code) {
  // 0x656E splits into 'e' (0x65) and 'n' (0x6E) and gives English. The match is exact, so
  // upper-case letters or a zero code end at "Unknown".
  const char first = char(code >> 8), second = char(code & 0xFF);
  for (const LanguageCode& c : kCodes)
    if (c.code[0] == first && c.code[1] == second) return c.name;
  return "Unknown";
}

}  // namespace windvdx
