#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/guide/model/epg_program.h"
#include "platform/base/text.h"

namespace {

using guide::CEpgTitle;

// Parses one CP932 line (the bytes given, a line feed added).
CEpgTitle Parse(const std::string& cp932) {
  std::string buf = cp932 + "\n";
  char* cursor = buf.data();
  CEpgTitle t;
  EXPECT_TRUE(t.ParseLine(cursor, buf.data() + buf.size()));
  EXPECT_EQ(cursor, buf.data() + buf.size());
  return t;
}

std::string C(const char* utf8) { return plat::Utf8ToCp932(utf8); }

struct Case {
  std::string line;  // CP932
  std::string text;  // UTF-8
  std::uint32_t marks;
  std::vector<std::string> words;
};

std::vector<Case> Cases() {
  return {
      {"ABC\tR", "ABC[再]", 0x0010, {}},
      {"\tx", "\tx", 0, {}},
      {"A\tr\t2\tE\tn", "A[再][二][解][N]", 0x0010 | 0x0040 | 0x2000 | 0x0001, {}},
      {"\tT" + C("ニュース"), "[文]ニュース", 0x0008, {}},
      {"<CCname CC>", "name ", 0, {"name "}},
      {C("<PP山田;ﾔﾏﾀﾞ PP>"), "山田", 0, {"山田"}},
      {"<LGtext LG>", "text ", 0, {}},
      {"<LG a;b LG>", " a", 0, {}},
      {"<!-- note --!>rest", "rest", 0, {}},
      {"<!-- note -->rest", "", 0, {}},
      {"a<bc", "abc", 0, {}},
      {"<CCname", "name", 0, {}},
      {"a<LGb", "ab", 0, {}},
      {"<CCa<LGb", "ab", 0, {}},
      {"<CCx<LGy LG>z CC>", "xy z ", 0, {"xz "}},
      {"<ccone cc><ddone dd>", "one one ", 0, {"one ", "one "}},
      {"<ZZq ZZ>", "ZZq ZZ>", 0, {}},
      // The trail byte of イ (0x83 0x43) is 'C': "CC>" must be matched on characters only.
      {"<CC" + C("イ") + "C>", "イC>", 0, {}},
      {"<CC" + C("イ") + "CC>", "イ", 0, {"イ"}},
      // A lead byte whose trail is the line's end stops the line.
      {"AB\x83", "AB", 0, {}},
      {"<CCx\x83", "x", 0, {}},
      {"<!--\x83", "", 0, {}},
      {"AB\r", "AB\r", 0, {}},
  };
}

TEST(TitleGrammar, Table) {
  for (const auto& c : Cases()) {
    const CEpgTitle t = Parse(c.line);
    EXPECT_EQ(t.text, c.text) << c.line;
    EXPECT_EQ(t.marks, c.marks) << c.line;
    EXPECT_EQ(t.words, c.words) << c.line;
  }
}

// A line answered from the memo adds to a title what parsing it adds: marks joined, words
// appended, the text replaced; with the texts of a pool of the caller's or copies of its own.
TEST(TitleGrammar, MemoAnswersAsTheParse) {
  for (const bool pooled : {false, true}) {
    guide::CEpgTextPool pool;
    const guide::CEpgTitleMemo outer;
    const auto memo = pooled ? std::make_unique<guide::CEpgTitleMemo>(pool) : nullptr;  // the last made answers
    EXPECT_EQ(guide::CEpgTitleMemo::PoolInUse(), pooled ? &pool : nullptr);
    for (int round = 0; round < 2; ++round)
      for (const auto& c : Cases()) {
        std::string buf = c.line + "\n" + c.line + "\n";
        char* cursor = buf.data();
        CEpgTitle t;
        t.marks = 0x8000;
        t.words = {"before"};
        ASSERT_TRUE(t.ParseLine(cursor, buf.data() + buf.size()));
        ASSERT_TRUE(t.ParseLine(cursor, buf.data() + buf.size()));
        std::vector<std::string> words{"before"};
        for (int twice = 0; twice < 2; ++twice) words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(t.text, c.text) << c.line;
        EXPECT_EQ(t.marks, c.marks | 0x8000) << c.line;
        EXPECT_EQ(t.words, words) << c.line;
        // A title without words before it is the line's: its words are the line's.
        CEpgTitle fresh;
        std::string again = c.line + "\n";
        cursor = again.data();
        ASSERT_TRUE(fresh.ParseLine(cursor, again.data() + again.size()));
        EXPECT_EQ(fresh.words, c.words) << c.line;
        EXPECT_EQ(fresh.line != 0, pooled) << c.line;
      }
  }
}

// A copy of a title parsed into a pool owns its texts: it outlives the pool.
TEST(TitleGrammar, ACopyOutlivesThePool) {
  CEpgTitle copy;
  {
    auto pool = std::make_unique<guide::CEpgTextPool>();
    const guide::CEpgTitleMemo memo(*pool);
    std::string buf = C("<PP山田 PP>の番組") + "\n";
    char* cursor = buf.data();
    CEpgTitle t;
    ASSERT_TRUE(t.ParseLine(cursor, buf.data() + buf.size()));
    copy = t;
    CEpgTitle second(t);
    t.AddWordsOnce({"佐藤", "山田 "});
    EXPECT_EQ(t.words, (std::vector<std::string>{"山田 ", "佐藤"}));
    copy.words.push_back(second.words[0]);
  }
  EXPECT_EQ(copy.text, "山田 の番組");
  EXPECT_EQ(copy.words, (std::vector<std::string>{"山田 ", "山田 "}));
}

TEST(TitleGrammar, LinesAndMissingLineFeed) {
  std::string buf = "one\ntwo";
  char* cursor = buf.data();
  char* end = buf.data() + buf.size();
  CEpgTitle t;
  ASSERT_TRUE(t.ParseLine(cursor, end));
  EXPECT_EQ(t.text, "one");
  EXPECT_EQ(cursor, buf.data() + 4);
  EXPECT_FALSE(t.ParseLine(cursor, end));  // no line feed: title left as it was
  EXPECT_EQ(t.text, "one");
  EXPECT_EQ(cursor, end);
  EXPECT_FALSE(t.ParseLine(cursor, end));
}

}  // namespace
