// The automatic-reservation conditions on the scheduler stand-in: the records of a list and
// the list read back, texts cut on whole CP932 characters, records the program did not
// write read without loss, and every change of the list stored at once.

#include <random>

#include "app/screens/guide/reserve/auto_conditions.h"
#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "include/epgplanlink.h"
#include "platform/testing/iconv_reference.h"

namespace guide::testing {
namespace {

using plat::testing::Iconv;

// One condition of each kind, with extra words on the first and last. The tests rely on the
// positions: 0 has two extra words, 1 carries a genre code and 2 has no words.
const std::vector<AutoReserveCondition> kList = {
    {kConditionTypeKeyword, "ニュース", {"天気", "全国"}},
    {kConditionTypeGenre | 0x4131, GenreConditionText("ドラマ", "映画・ドラマ"), {}},
    {kConditionTypeTeletext, "文字多重", {}},
    {kConditionTypePerformer, "山田太郎", {"特番"}},
};

using AutoConditionTest = ReserveTest;

// Checks the records field by field first, then the round trip through the scheduler, so that a
// mistake made alike in writing and reading cannot hide.
TEST_F(AutoConditionTest, AListGoesToTheSchedulerAndComesBack) {
  const std::vector<EpgAutoCondition> records = ConditionRecords(kList);
  // The sequence runs on from 1 over all records, while the index is the zero-based place of the
  // condition. An extra word gets a record of its own, of kind 5, with its condition's index:
  // condition 0 with two words fills records 1 to 3, and the genre condition follows as record 4
  // with index 1.
  struct Expect {
    int sequence, kind, code, index;
    const char* text;
  } expected[] = {
      {1, 4, 0, 0, "ニュース"}, {2, 5, 0, 0, "天気"}, {3, 5, 0, 0, "全国"}, {4, 3, 0x4131, 1, "ドラマ (映画・ドラマ)"},
      {5, 1, 0, 2, "文字多重"}, {6, 2, 0, 3, "山田太郎"}, {7, 5, 0, 3, "特番"},
  };
  // A fatal check, because the loop below indexes `expected` by the number of records.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].sequence, expected[i].sequence);
    EXPECT_EQ(records[i].kind, expected[i].kind);
    EXPECT_EQ(records[i].genreCode, expected[i].code);
    EXPECT_EQ(records[i].conditionIndex, expected[i].index);
    EXPECT_EQ(FieldUtf8(records[i].text), expected[i].text);
  }
  ASSERT_EQ(SendConditionsToScheduler(kList), 0);
  EXPECT_EQ(LoadConditionsFromScheduler(), kList);
  // The no-match bit is the program's own: it is not handed over.
  std::vector<AutoReserveCondition> flagged = kList;
  // The flag is set on a copy, so kList without it remains the expected result.
  flagged[2].type |= kConditionTypeNoMatch;
  ASSERT_EQ(SendConditionsToScheduler(flagged), 0);
  EXPECT_EQ(LoadConditionsFromScheduler(), kList);

  EXPECT_EQ(ConditionDisplayText(kList[0]), "ニュース + 天気 + 全国");
  const char* labels[] = {"キーワード", "ジャンル", "文字多重", "出演者"};
  // The top bit is set on each type to show that the label does not depend on it.
  for (std::size_t i = 0; i < kList.size(); ++i) EXPECT_EQ(ConditionKindLabel(kList[i].type | 0x80000000u), labels[i]);
}

TEST_F(AutoConditionTest, TextsAreCutToSixtyThreeBytesOnWholeCharacters) {
  const std::string a62(62, 'a'), a63(63, 'a');
  struct Case {
    // In CP932 "あ" takes two bytes: after 62 letters it would end at byte 64, so the whole
    // character goes and 62 bytes remain. 63 letters and "b" lose only the "b", and 62 letters and
    // "b" just fit. An empty `kept` leaves only the general checks.
    std::string text, kept;
  } cases[] = {{a62 + "あ", a62}, {a63 + "b", a63}, {a62 + "b", a62 + "b"},
               {std::string(20, 'x') + "ジャンル (映画・ドラマ・アニメーション)", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same text serves as condition and as extra word, so the cut is tested on both sorts of
    // record.
    const std::vector<EpgAutoCondition> records = ConditionRecords({{kConditionTypeKeyword, c.text, {c.text}}});
    for (const EpgAutoCondition& r : records) {
      // The length is bounded by the field, so the read stays inside it even if no terminator was
      // stored.
      const std::string stored(r.text, strnlen(r.text, sizeof r.text));
      EXPECT_LE(stored.size(), 63u);
      EXPECT_TRUE(Iconv("UTF-8", "CP932", stored)) << "a double-byte character is never split";
      if (!c.kept.empty()) {
        EXPECT_EQ(FieldUtf8(r.text), c.kept);
      }
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(c.text.rfind(FieldUtf8(r.text), 0), 0u) << "a prefix of the text";
    }
  }
}

// Records the program did not write itself: nothing crashes and no text is lost.
TEST_F(AutoConditionTest, ForeignRecordsAreReadWithoutLoss) {
  // Builds a raw record without the program's own cutting. The zeroed struct ends a shorter text,
  // while one that fills the field has no terminator.
  auto record = [](int kind, int index, const std::string& text, int code = 0) {
    EpgAutoCondition r{};
    r.kind = kind;
    r.conditionIndex = index;
    r.genreCode = code;
    std::memcpy(r.text, text.data(), std::min(text.size(), sizeof r.text));
    return r;
  };
  const std::string full(64, 'z');  // no terminator
  // A word whose index has no condition before it opens an empty condition of type 0. The unknown
  // kind 9 opens one with its own text, which then takes "w" because both have index 7. The last
  // word has index 9, not 8, so it does not join the keyword before it: five records give four
  // conditions.
  const auto list = ConditionsFromRecords({record(5, 7, "orphan"), record(9, 7, "unknown"), record(5, 7, "w"),
                                           record(4, 8, full), record(5, 9, "other index")});
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (AutoReserveCondition{0, "", {"orphan"}}));
  EXPECT_EQ(list[1], (AutoReserveCondition{0, "unknown", {"w"}}));
  EXPECT_EQ(list[2], (AutoReserveCondition{kConditionTypeKeyword, full, {}}));
  EXPECT_EQ(list[3], (AutoReserveCondition{0, "", {"other index"}}));
  // Handed back and read again, the same list.
  ASSERT_EQ(SendConditionsToScheduler(list), 0);
  std::vector<AutoReserveCondition> back = LoadConditionsFromScheduler();
  // Handing the list back cuts the 64-byte text to 63, so both sides are brought to that length
  // before they are compared.
  back[2].text.resize(63);
  std::vector<AutoReserveCondition> cut = list;
  cut[2].text.resize(63);
  EXPECT_EQ(back, cut);

  // Random records: every text read back somewhere.
  std::mt19937 random(41);
  // Each round makes up to 7 records with texts of 0 to 69 bytes, none of them zero. Texts may
  // therefore overrun the field or be broken CP932, and the kinds run from -1 to 6.
  for (int round = 0; round < 2000; ++round) {
    std::vector<EpgAutoCondition> records;
    std::vector<std::string> texts;
    for (int n = int(random() % 8); n > 0; --n) {
      std::string text;
      for (int k = int(random() % 70); k > 0; --k) text += char(random() % 255 + 1);
      records.push_back(record(int(random() % 8) - 1, int(random() % 3), text, int(random())));
      // The expected text is taken from the filled field, so what the field could not hold is not
      // counted as lost.
      texts.push_back(FieldUtf8(records.back().text));
    }
    std::vector<std::string> read;
    for (const auto& c : ConditionsFromRecords(records)) {
      read.push_back(c.text);
      read.insert(read.end(), c.words.begin(), c.words.end());
    }
    // Only the presence of a text is checked, whether as a condition or as an extra word.
    for (const std::string& t : texts) EXPECT_NE(std::find(read.begin(), read.end(), t), read.end()) << round;
    // Written back and read again: stable from the second round on.
    const auto twice = ConditionsFromRecords(ConditionRecords(ConditionsFromRecords(records)));
    EXPECT_EQ(ConditionsFromRecords(ConditionRecords(twice)), twice) << round;
  }
}

// Every change is in the scheduler when the call returns: after a kill the next start reads
// exactly what the user saw.
TEST_F(AutoConditionTest, EveryChangeIsStoredAtOnce) {
  AutoConditionList list;
  for (const auto& c : kList) ASSERT_TRUE(list.Add(c.type, c.text, c.words));
  // The steps share one list, so each starts from the order the one before it left, and their
  // order matters. A result of 0 means nothing changed, as for moving the first one up or deleting
  // index 5 of three.
  struct Step {
    const char* what;
    std::function<int(AutoConditionList&)> op;
    int result;
    std::vector<std::string> texts;  // afterwards, in order
  } steps[] = {
      {"first up", [](auto& l) { return l.MoveUp(0); }, 0, {"ニュース", "ドラマ (映画・ドラマ)", "文字多重", "山田太郎"}},
      {"last down", [](auto& l) { return l.MoveDown(3); }, 0, {"ニュース", "ドラマ (映画・ドラマ)", "文字多重", "山田太郎"}},
      {"none selected", [](auto& l) { return l.MoveUp(-1); }, 0, {"ニュース", "ドラマ (映画・ドラマ)", "文字多重", "山田太郎"}},
      {"up", [](auto& l) { return l.MoveUp(2); }, 1, {"ニュース", "文字多重", "ドラマ (映画・ドラマ)", "山田太郎"}},
      {"down", [](auto& l) { return l.MoveDown(0); }, 1, {"文字多重", "ニュース", "ドラマ (映画・ドラマ)", "山田太郎"}},
      {"delete", [](auto& l) { return l.Delete(2); }, 1, {"文字多重", "ニュース", "山田太郎"}},
      {"delete none", [](auto& l) { return l.Delete(5); }, 0, {"文字多重", "ニュース", "山田太郎"}},
      {"words", [](auto& l) { return l.SetWords(1, {"夕方"}); }, 1, {"文字多重", "ニュース", "山田太郎"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.op(list), s.result);
    std::vector<std::string> texts;
    for (const auto& c : list.conditions()) texts.push_back(c.text);
    EXPECT_EQ(texts, s.texts);
    // Read back after refused steps too, which must leave the stored list as it was.
    EXPECT_EQ(LoadConditionsFromScheduler(), list.conditions()) << "the scheduler holds the list as shown";
  }
  // The step that sets words leaves the texts alone, so its effect is checked here.
  EXPECT_EQ(list.conditions()[1].words, std::vector<std::string>{"夕方"});
  // A second list that only loads plays the part of the next start.
  AutoConditionList next;
  next.Load();
  EXPECT_EQ(next.conditions(), list.conditions());
}

TEST_F(AutoConditionTest, AConditionThatCouldMatchNothingIsRefused) {
  AutoConditionList list;
  EXPECT_FALSE(list.Add(kConditionTypeKeyword, ""));
  // Extra bits in the type do not make up for the missing performer name.
  EXPECT_FALSE(list.Add(kConditionTypePerformer | 0x4131, ""));
  EXPECT_TRUE(list.Add(kConditionTypeTeletext, "文字多重"));
  EXPECT_TRUE(list.Add(kConditionTypeKeyword, "a"));
  EXPECT_EQ(list.size(), 2u);
  // The refused conditions must not have reached the scheduler either.
  EXPECT_EQ(LoadConditionsFromScheduler().size(), 2u);

  std::vector<std::string> words;
  EXPECT_EQ(AddExtraWord(words, "天気"), WordAdd::kAdded);
  EXPECT_EQ(AddExtraWord(words, ""), WordAdd::kEmpty);
  EXPECT_EQ(AddExtraWord(words, "天気"), WordAdd::kDuplicate);
  // Only an equal word is a duplicate: this one contains "天気" and is still added.
  EXPECT_EQ(AddExtraWord(words, "天気予報"), WordAdd::kAdded);
  EXPECT_EQ(words, (std::vector<std::string>{"天気", "天気予報"}));
}

}  // namespace
}  // namespace guide::testing
