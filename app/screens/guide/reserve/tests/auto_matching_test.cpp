// Matching the automatic conditions against a programme table and registering the hits on
// the scheduler stand-in: the rules (CP932 titles made by iconv for the whole-character
// cases), priority and duplicates, the hit times, the status texts, and a run that is cut
// off at any of its writes to the scheduler.

#include "app/screens/guide/reserve/auto_matching.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "include/epgplanlink.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/testing/iconv_reference.h"

namespace guide::testing {
namespace {

using plat::testing::Iconv;

// A CP932 text given by its bytes, decoded as the guide decodes the EPG files.
std::string FromCp932(const std::string& bytes) {
  const auto utf8 = Iconv("UTF-8", "CP932", bytes);
  EXPECT_TRUE(utf8) << "valid CP932";
  EXPECT_EQ(plat::Cp932ToUtf8(bytes), utf8.value_or(""));
  return plat::Cp932ToUtf8(bytes);
}

CEpgProgram Program(const std::string& title, const std::string& detail = "", std::uint16_t genre = 0,
                    std::uint32_t marks = 0, std::vector<std::string> words = {}) {
  CEpgProgram p;
  p.text = title;
  p.detail = detail;
  p.genre = genre;
  p.marks = marks;
  p.words = std::move(words);
  return p;
}

TEST(AutoMatch, RulesOfTheConditions) {
  const CEpgProgram news = Program("ニュース７", "全国の天気", 0x4241, 0x8, {"山田太郎"});
  // "アニメ" in CP932 is 83 41 83 6A 83 81: "A", "j" are trail bytes there.
  const CEpgProgram anime = Program(FromCp932("\x83\x41\x83\x6A\x83\x81"));
  // "ｈ" 82 88 then 9F 40: the bytes 88 9F in between are "亜" in CP932.
  const std::string spanning = FromCp932("\x82\x88\x9F\x40");
  const CEpgProgram span = Program(spanning);
  const std::string a = FromCp932("\x88\x9F");
  ASSERT_EQ(a, "亜");
  struct Case {
    const CEpgProgram* program;
    AutoReserveCondition condition;
    bool matches;
  } cases[] = {
      {&news, {kConditionTypeGenre | 0x4241, "", {}}, true},
      {&news, {kConditionTypeGenre | 0x422A, "", {}}, true},  // letter B, any sub-genre
      {&news, {kConditionTypeGenre | 0x4242, "", {}}, false},
      {&news, {kConditionTypeGenre | 0x412A, "", {}}, false},
      {&news, {kConditionTypeTeletext, "文字多重", {}}, true},
      {&anime, {kConditionTypeTeletext, "文字多重", {}}, false},
      {&news, {kConditionTypePerformer, "山田太郎", {}}, true},
      {&news, {kConditionTypePerformer, "山田", {}}, false},
      {&news, {kConditionTypePerformer, "", {}}, false},
      {&news, {kConditionTypeKeyword, "ニュース", {}}, true},
      {&news, {kConditionTypeKeyword, "天気", {}}, true},  // in the detail
      {&news, {kConditionTypeKeyword, "", {}}, false},
      {&news, {kConditionTypeKeyword, "ニュース", {"天気"}}, true},
      {&news, {kConditionTypeKeyword, "ニュース", {"天気", "雨"}}, false},  // every word must be there
      {&news, {kConditionTypeTeletext, "文字多重", {"全国"}}, true},
      {&anime, {kConditionTypeKeyword, "A", {}}, false},  // never a trail byte
      {&anime, {kConditionTypeKeyword, "j", {}}, false},
      {&anime, {kConditionTypeKeyword, "アニメ", {}}, true},
      {&span, {kConditionTypeKeyword, a, {}}, false},  // never across two characters
      {&span, {kConditionTypeKeyword, spanning, {}}, true},
      {&news, {0, "ニュース", {}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesAutoCondition(*c.program, c.condition), c.matches)
        << c.program->text << " / " << std::hex << c.condition.type << " " << c.condition.text;
}

class AutoMatchTest : public ReserveTest {
 protected:
  void SetUp() override {
    ReserveTest::SetUp();
    book = std::make_unique<ReservationBook>(host, recorder, disks);
    book->SetTunerCount(1);
    book->RefreshReservations();
  }
  void Add(const char* date, const char* channel, const char* start, const char* end, const std::string& title,
           std::uint16_t genre = 0, std::uint32_t marks = 0) {
    CEpgScanRecord r;
    r.date = date;
    r.stationName = channel;
    r.stationKey = channel;
    auto p = std::make_unique<CEpgProgram>(Program(title, "", genre, marks));
    p->start = start;
    p->end = end;
    table.AddProgram(r, std::move(p));
  }
  // Title, condition index, tuner id of each of the scheduler's reservations, in start order.
  std::vector<std::string> Stored() {
    book->RefreshReservations();
    std::vector<std::string> out;
    for (const auto& r : book->loaded())
      out.push_back(FieldUtf8(r->rec().title) + "/" +
                    (IsAutomatic(r->rec()) ? std::to_string(AutoConditionIndex(r->rec().autoMarker)) : "-") + "/" +
                    std::to_string(r->rec().tunerId));
    return out;
  }
  std::vector<std::string> Statuses(const std::vector<AutoReserveCondition>& conditions) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < conditions.size(); ++i)
      out.push_back(AutoConditionStatus(conditions[i], book->HasAutoReservationFor(int(i)) == 1));
    return out;
  }
  CEpgTable table;
  std::unique_ptr<ReservationBook> book;
};

TEST_F(AutoMatchTest, HitsInPriorityOrderWithoutDuplicates) {
  Add("20300510", "NHK", "1200", "1230", "昼のニュース");  // begun: matches, but no hit
  Add("20300510", "NHK", "2000", "2100", "ニュース", 0x4241);
  Add("20300510", "NHK", "2530", "2600", "深夜ニュース");
  Add("20300510", "BS", "1201", "1300", "ニュース特集", 0, 0x8);  // a minute from now: a hit
  Add("20300511", "BS", "0900", "1000", "朝の連続ドラマ", 0x4242);
  std::vector<AutoReserveCondition> conditions = {
      {kConditionTypeKeyword, "ニュース", {}},
      {kConditionTypeTeletext, "文字多重", {}},  // only BS 12:01, which condition 0 has
      {kConditionTypeGenre | 0x422A, "ドラマ", {}},
      {kConditionTypeKeyword, "", {}},
      {kConditionTypeKeyword, "昼の", {}},  // begun only
  };
  const AutoMatchResult result = MatchAutoConditions(table, conditions, At(10, 12, 0));
  // The genre condition's NHK 20:00 is the same programme as condition 0's: no second hit.
  std::vector<std::string> got;
  for (const AutoReserveHit& h : result.hits) {
    got.push_back(h.channelName + " " + plat::FormatSystemTime(h.start, "%Y-%m-%d %H:%M") + "-" +
                  plat::FormatSystemTime(h.end, "%d %H:%M") + " " + std::to_string(h.conditionIndex) + " " + h.title +
                  " [" + h.conditionText + "]");
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "NHK 2030-05-10 20:00-10 21:00 0 ニュース [ニュース]",
                     "NHK 2030-05-11 01:30-11 02:00 0 深夜ニュース [ニュース]",
                     "BS 2030-05-10 12:01-10 13:00 0 ニュース特集 [ニュース]",
                     "BS 2030-05-11 09:00-11 10:00 2 朝の連続ドラマ [ドラマ]",
                 }));
  EXPECT_EQ(result.noProgramme, (std::vector<bool>{false, false, false, true, false}));
  // A worker's copy gives the same, also after the table was rebuilt under it.
  const auto snapshot = TakeAutoMatchSnapshot(table, conditions, At(10, 12, 0));
  table.Clear();
  const AutoMatchResult copied = MatchAutoConditions(*snapshot);
  EXPECT_EQ(copied.noProgramme, result.noProgramme);
  ASSERT_EQ(copied.hits.size(), result.hits.size());
  for (std::size_t i = 0; i < copied.hits.size(); ++i) {
    EXPECT_EQ(copied.hits[i].title, result.hits[i].title);
    EXPECT_EQ(plat::CompareSystemTime(copied.hits[i].end, result.hits[i].end), 0);
  }
  MarkNoProgramme(conditions, result);
  EXPECT_EQ(conditions[3].type, kConditionTypeKeyword | kConditionTypeNoMatch);
  EXPECT_EQ(conditions[0].type, kConditionTypeKeyword);
}

TEST_F(AutoMatchTest, HitTimes) {
  struct Case {
    const char *date, *time;
    bool ok;
    SYSTEMTIME at;
  } cases[] = {
      {"20300510", "2530", true, At(11, 1, 30)}, {"20300510", "0000", true, At(10, 0, 0)},
      {"20300531", "2400", true, At(1, 0, 0, 0, 6)}, {"20300510", "", false, {}},
      {"2030051", "1200", false, {}}, {"20301310", "1200", false, {}}, {"20300510", "12:0", false, {}},
  };
  for (const Case& c : cases) {
    SYSTEMTIME at{};
    EXPECT_EQ(HitTime(c.date, c.time, &at), c.ok) << c.date << " " << c.time;
    if (c.ok) {
      EXPECT_EQ(plat::CompareSystemTime(at, c.at), 0) << c.date << " " << c.time;
    }
  }
}

// One tuner: the higher condition wins the overlap; the lower one shows it could not be
// reserved unless another of its hits was stored.
TEST_F(AutoMatchTest, RegisteredInPriorityOrderWithTheirStatus) {
  Add("20300510", "NHK", "2000", "2100", "ニュース");
  Add("20300510", "BS", "2030", "2130", "映画");
  Add("20300510", "BS", "2200", "2300", "映画の夜");
  struct Case {
    std::vector<AutoReserveCondition> conditions;
    std::vector<std::string> stored, status;
  } cases[] = {
      {{{kConditionTypeKeyword, "ニュース", {}}, {kConditionTypeKeyword, "映画", {}}},
       {"ニュース/0/1", "映画の夜/1/1"},
       {" ", " "}},
      {{{kConditionTypeKeyword, "ニュース", {}}, {kConditionTypeKeyword, "映画", {"洋画"}}, {kConditionTypeKeyword, "映画", {}}},
       {"ニュース/0/1", "映画の夜/2/1"},
       {" ", "EPG情報がありません.", " "}},
      {{{kConditionTypeKeyword, "ニュース", {}}, {kConditionTypeKeyword, "映画", {}}, {kConditionTypeKeyword, "夜", {}}},
       {"ニュース/0/1", "映画の夜/1/1"},
       {" ", " ", "予約できません."}},  // its programme went to condition 1
      {{{kConditionTypeKeyword, "映画", {}}, {kConditionTypeKeyword, "ニュース", {}}},
       {"映画/0/1", "映画の夜/0/1"},
       {" ", "予約できません."}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.conditions[1].text);
    CReservationMaker maker(book.get(), nullptr);
    const AutoMatchResult result = MatchAutoConditions(table, c.conditions, At(10, 12, 0));
    MarkNoProgramme(c.conditions, result);
    RegisterAutoHits(*book, maker, result.hits);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(Statuses(c.conditions), c.status);
  }
}

// The loaded list is stale (the window has not refreshed since the last run): the run still
// replaces what the scheduler holds instead of registering every hit a second time, and a
// run that finds everything in place writes nothing at all.
TEST_F(AutoMatchTest, ARunAgainstAStaleListRegistersNoDuplicate) {
  book->SetTunerCount(2);
  Add("20300510", "NHK", "2000", "2100", "ニュース");
  Add("20300510", "BS", "2000", "2100", "ニュース特集");
  const std::vector<AutoReserveCondition> conditions = {{kConditionTypeKeyword, "ニュース", {}}};
  const AutoMatchResult result = MatchAutoConditions(table, conditions, At(10, 12, 0));
  CReservationMaker maker(book.get(), nullptr);
  EXPECT_EQ(RegisterAutoHits(*book, maker, result.hits), 2);
  ReservationBook stale(host, recorder, disks);  // never refreshed
  stale.SetTunerCount(2);
  int writes = 0;
  CReservationMaker staleMaker(&stale, nullptr);
  EXPECT_EQ(RegisterAutoHits(stale, staleMaker, result.hits, [&] { return ++writes, true; }), 2);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"ニュース/0/1", "ニュース特集/0/128"}));
}

// A run cut off at any of its writes (as a kill would) never takes away a reservation the
// new match keeps, and never leaves two for one programme; the next run completes it.
TEST_F(AutoMatchTest, AKillAtAnyWriteLosesNothingTheMatchKeeps) {
  book->SetTunerCount(2);
  Add("20300510", "NHK", "2000", "2100", "ニュース");  // kept as it is
  Add("20300510", "NHK", "2300", "2359", "天気予報");  // its condition is deleted
  Add("20300510", "BS", "2200", "2300", "映画");  // its condition moves up: a new marker
  Add("20300510", "TBS", "1800", "1900", "ドラマ");  // its condition is new
  const std::vector<AutoReserveCondition> before = {
      {kConditionTypeKeyword, "天気", {}}, {kConditionTypeKeyword, "ニュース", {}}, {kConditionTypeKeyword, "映画", {}}};
  const std::vector<AutoReserveCondition> after = {
      {kConditionTypeKeyword, "映画", {}}, {kConditionTypeKeyword, "ニュース", {}}, {kConditionTypeKeyword, "ドラマ", {}}};
  const std::vector<std::string> full = {"ドラマ/2/1", "ニュース/1/1", "映画/0/1"};
  for (int stopAt = 0;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    for (const auto& r : (book->RefreshReservations(), book->loaded())) EpgPlanLink_DeleteReservation(&r->rec());
    CReservationMaker maker(book.get(), nullptr);
    RegisterAutoHits(*book, maker, MatchAutoConditions(table, before, At(10, 12, 0)).hits);
    ASSERT_EQ(Stored(), (std::vector<std::string>{"ニュース/1/1", "映画/2/1", "天気予報/0/1"}));
    int writes = 0;
    RegisterAutoHits(*book, maker, MatchAutoConditions(table, after, At(10, 12, 0)).hits,
                     [&] { return writes++ < stopAt; });
    const std::vector<std::string> now = Stored();
    EXPECT_NE(std::find(now.begin(), now.end(), "ニュース/1/1"), now.end()) << "kept in place";
    int films = 0;
    for (const std::string& s : now) films += s.rfind("映画/", 0) == 0;
    EXPECT_LE(films, 1);
    const bool complete = writes <= stopAt;
    RegisterAutoHits(*book, maker, MatchAutoConditions(table, after, At(10, 12, 0)).hits);
    EXPECT_EQ(Stored(), full);
    if (complete) break;
  }
}

}  // namespace
}  // namespace guide::testing
