// Reserving ticked search rows: the warning's text (titles cut on whole CP932 characters,
// checked with the system's own CP932 codec), the rows stored through the maker on the
// scheduler stand-in, and the automatic reservations that must survive the batch.

#include "app/screens/guide/reserve/row_reservation.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "include/epgplanlink.h"
#include "platform/testing/iconv_reference.h"

namespace guide::testing {
namespace {

using plat::testing::Iconv;

TEST(FailureText, TwentyTitlesThenTheRestCounted) {
  auto titles = [](int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("t" + std::to_string(i));
    return v;
  };
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "「t" + std::to_string(i) + "」\n";
  struct Case {
    int failures;
    std::string text;
  } cases[] = {{0, ""}, {1, "「t0」\n"}, {20, twenty}, {23, twenty + "(他3件)\n"}};
  for (const Case& c : cases) EXPECT_EQ(FailureText(titles(c.failures)), c.text) << c.failures;

  EXPECT_EQ(FailureMessage(kFailureFormat, "「a」\n"), "「a」\nの予約に失敗しました.");
  EXPECT_EQ(FailureMessage("", "x"), "xの予約に失敗しました.");
  // A title is never read as a format.
  EXPECT_EQ(FailureMessage(kFailureFormat, "「%s%n」\n"), "「%s%n」\nの予約に失敗しました.");
}

TEST(FailureText, TitlesCutOnWholeCp932Characters) {
  const std::string a63(63, 'a'), a62(62, 'a'), a64(64, 'a');
  struct Case {
    std::string title;
    std::size_t keptBytes;  // of the title in CP932
    bool dots;
  } cases[] = {
      {"短い題名", 8, false},
      {a64, 64, false},
      {a64 + "b", 64, true},
      {a63 + "あい", 63, true},  // "あ" would take bytes 63 and 64: left out whole
      {a62 + "あい", 64, true},  // "あ" fits exactly
      {a62 + "あ", 64, false},
      {std::string(50, 'x') + "ニュース・天気予報ほか", 64, true},
  };
  for (const Case& c : cases) {
    const std::string line = FailedTitleLine(c.title);
    const std::string open = "「", close = std::string(c.dots ? "..." : "") + "」\n";
    ASSERT_EQ(line.rfind(open, 0), 0u) << line;
    ASSERT_GE(line.size(), open.size() + close.size());
    ASSERT_EQ(line.substr(line.size() - close.size()), close) << line;
    const std::string kept = line.substr(open.size(), line.size() - open.size() - close.size());
    EXPECT_EQ(c.title.rfind(kept, 0), 0u) << "a prefix of the title: " << kept;
    const auto cp932 = Iconv("CP932", "UTF-8", kept);
    ASSERT_TRUE(cp932) << kept;
    EXPECT_EQ(cp932->size(), c.keptBytes) << c.title;
    EXPECT_TRUE(Iconv("UTF-8", "CP932", *cp932)) << "no half character: " << c.title;
  }
}

class RowReserveTest : public ReserveTest {
 protected:
  void SetUp() override {
    ReserveTest::SetUp();
    book = std::make_unique<ReservationBook>(host, recorder, disks);
    book->SetTunerCount(2);
  }
  void Refresh() {
    book->RefreshReservations();
    book->RunRefreshSequence();
  }
  // Title and channel number of each of the scheduler's reservations on a tuner.
  std::vector<std::string> Titles(int tunerId) {
    std::vector<std::string> titles;
    for (const std::string& line : PlanLines(tunerId)) {
      std::size_t at = 0;
      for (int field = 0; field < 6; ++field) at = line.find('\t', at) + 1;
      titles.push_back(line.substr(at, line.find('\t', at) - at));
    }
    return titles;
  }
  void Clear() {
    Refresh();
    for (const auto& r : book->loaded()) ASSERT_EQ(EpgPlanLink_DeleteReservation(&r->rec()), 0);
  }
  static SearchRow Row(const char* start, const char* end, const char* title, const char* channel = "NHK") {
    return {"2030/05/10", start, end, channel, title};
  }
  std::unique_ptr<ReservationBook> book;
  static constexpr int kAuto = static_cast<int>(0x80000001u);
};

TEST_F(RowReserveTest, TickedRowsAreStoredAndFailuresNamedOnce) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "one"}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "two"}), 0);
  Refresh();
  CReservationMaker maker(book.get(), nullptr);
  maker.quality = 3;
  const std::vector<SearchRow> rows = {Row("21:00", "22:00", "later"), Row("20:30", "21:30", "both busy"),
                                       Row("23:30", "24:30", "overnight"), Row("20:00", "20:30", "busy too")};
  const auto failed = ReserveRows(*book, maker, rows, kFailureFormat, nullptr);
  EXPECT_EQ(failed, (std::vector<std::string>{"both busy", "busy too"}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "「both busy」\n「busy too」\nの予約に失敗しました.");
  EXPECT_FALSE(book->busy);
  Refresh();
  std::vector<std::string> stored;
  for (const auto& r : book->loaded()) stored.push_back(FieldUtf8(r->rec().title));
  EXPECT_EQ(stored, (std::vector<std::string>{"one", "two", "later", "overnight"}));
  for (const auto& r : book->loaded()) {
    if (FieldUtf8(r->rec().title) != "overnight") continue;
    EXPECT_EQ(ToSystemTime(r->start()).wHour, 23);
    EXPECT_EQ(ToSystemTime(r->end()).wDay, 11) << "an end of 24:30 is on the next day";
    EXPECT_EQ(r->rec().quality, 3);
    EXPECT_EQ(r->rec().channel, 0) << "no channel table: channel 0";
  }

  // Nothing failed: no warning.
  host.messages.clear();
  EXPECT_TRUE(ReserveRows(*book, maker, {Row("22:00", "22:30", "free")}, kFailureFormat, nullptr).empty());
  EXPECT_TRUE(host.messages.empty());
}

// The automatic reservations that have not begun make way for the rows, but only the one a
// row displaces leaves the scheduler; unless the conditions were matched again it comes
// back, on its own tuner where it is still free.
TEST_F(RowReserveTest, AutomaticReservationsSurviveAFailedMatch) {
  struct Case {
    const char* what;
    std::function<bool()> matchAgain;
    const char* rowChannel;
    std::vector<std::string> first, second;
    int autos;
  } cases[] = {
      {"no matcher", nullptr, "BS", {"auto A", "row"}, {"auto B", "auto C"}, 3},
      {"match failed", [] { return false; }, "BS", {"auto A", "row"}, {"auto B", "auto C"}, 3},
      // The row is B's own programme: B is not put back beside it.
      {"same programme", nullptr, "NHK", {"auto A", "row"}, {"auto C"}, 2},
      // Only B was in the row's way: C never left the scheduler, and the match decides on B.
      {"matched again", [] { return true; }, "BS", {"auto A", "row"}, {"auto C"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // A has begun: it stays where it is. B is where the row goes; C elsewhere.
    ASSERT_EQ(Add({kEpgTunerFirst, At(10, 11, 0), At(10, 13, 0), 1, 1, "NHK", "auto A", kAuto}), 0);
    ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "auto B", kAuto}), 0);
    ASSERT_EQ(Add({kEpgTunerSecond, At(10, 22, 0), At(10, 23, 0), 1, 1, "NHK", "auto C", kAuto}), 0);
    Refresh();
    CReservationMaker maker(book.get(), nullptr);
    EXPECT_TRUE(ReserveRows(*book, maker, {Row("20:00", "21:00", "row", c.rowChannel)}, kFailureFormat,
                            c.matchAgain).empty());
    EXPECT_EQ(Titles(kEpgTunerFirst), c.first);
    EXPECT_EQ(Titles(kEpgTunerSecond), c.second);
    Refresh();
    int autos = 0;
    for (const auto& r : book->loaded()) autos += IsAutomatic(r->rec()) && r->rec().autoMarker == kAuto;
    EXPECT_EQ(autos, c.autos) << "marker kept";
  }
}

}  // namespace
}  // namespace guide::testing
