/*
 * Tests the lookups between language names, Windows language identifiers and disc codes. The
 * table's shape comes first: its order, its filled rows and its two empty ones. Names then go
 * through the matcher to an identifier, and the two-letter codes take the same route once the
 * control's list has turned each into a name. The last test goes the other way, from identifier to
 * Japanese name. The tests share no state.
 */
#include "support/dvdpilot/dvd_languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "outside/WinDVDX/language_names.h"

namespace {

TEST(DvdLanguages, TableHasSeventyNamedRowsInOrderThenTwoEmpty) {
  auto rows = dvd::Languages();
  ASSERT_EQ(rows.size(), 72u);
  for (std::size_t i = 0; i < 70; ++i) {
    EXPECT_FALSE(rows[i].english.empty()) << i;
    EXPECT_FALSE(rows[i].japanese.empty()) << rows[i].english;
    if (i > 0) {
      // Strictly less, so a duplicate name fails as well as a misplaced one.
      EXPECT_LT(rows[i - 1].english, rows[i].english);
    }
  }
  EXPECT_TRUE(rows[70].english.empty());
  EXPECT_TRUE(rows[71].english.empty());
}

TEST(DvdLanguages, StreamNamesMatchWholeLanguageNames) {
  struct Case {
    const char* name;
    WORD id;
  } cases[] = {
      {"Japanese", 0x0411},   {"JAPANESE", 0x0411},  {"日本語", 0x0411},       {"english", 0x0409},
      {"English (5.1)", 0x0409}, {"Malay", 0x043E},   {"Malayalam", 0x044C},   {"Vietnamese", 0x042A},
      {" Vietnamese ", 0x042A}, {"Serbian", 0x041A}, {"Neutral", 0x0400},     {"Englishman", 0x0400},
      {"Klingon", 0x0400},    {"", 0x0400},          {"Japan", 0x0400},
  };
  for (const Case& c : cases) EXPECT_EQ(dvd::MatchLanguage(c.name), c.id) << c.name;
}

// The control names a stream by its disc code; every named row of the table is reached by
// the codes, except the three no two-letter code stands for (Konkani, Manipuri, Neutral).
TEST(DvdLanguages, EveryDiscCodeNamesItsRow) {
  std::set<std::string> reached;
  for (const windvdx::LanguageCode& c : windvdx::LanguageCodes()) {
    // First letter in the high byte: "ja" packs to 0x6A61.
    const WORD packed = WORD((c.code[0] << 8) | c.code[1]);
    const WORD id = dvd::MatchLanguage(windvdx::LanguageName(packed));
    ASSERT_NE(id, 0x0400) << c.code << " " << c.name;
    // The low ten bits are the primary language, so 0x0411 looks for a row with id 0x11. Matching
    // the row's own name back keeps out a row that shares the id but resolves to another
    // identifier.
    for (const dvd::Language& row : dvd::Languages())
      if (row.id == (id & 0x3FF) && dvd::MatchLanguage(row.english) == id) reached.insert(std::string(row.english));
  }
  std::set<std::string> unreached;
  for (const dvd::Language& row : dvd::Languages())
    if (!row.english.empty() && !reached.count(std::string(row.english))) unreached.insert(std::string(row.english));
  EXPECT_EQ(unreached, (std::set<std::string>{"KONKANI", "MANIPURI", "NEUTRAL"}));
  EXPECT_EQ(dvd::MatchLanguage(windvdx::LanguageName(WORD(('j' << 8) | 'a'))), 0x0411);
  EXPECT_STREQ(windvdx::LanguageName(WORD(('x' << 8) | 'x')), "Unknown");
}

TEST(DvdLanguages, JapaneseNamesOfIdentifiers) {
  EXPECT_EQ(dvd::JapaneseLanguageName(0x0411), "日本語");
  EXPECT_EQ(dvd::JapaneseLanguageName(0x0409), "英語");
  EXPECT_EQ(dvd::JapaneseLanguageName(0x044C), "マラヤーラム語");
  EXPECT_EQ(dvd::JapaneseLanguageName(0x042A), "ベトナム語");
  EXPECT_EQ(dvd::JapaneseLanguageName(0x0465), "");
}

}  // namespace
