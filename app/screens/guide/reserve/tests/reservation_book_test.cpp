// The reservation window's reservations against the scheduler stand-in, under a fixed clock.
#include <ctime>

#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"

namespace guide::testing {
namespace {

// The day of the week (1 = Sunday) glibc gives a date.
int Weekday(int year, int month, int day) {
  // Only the date is given, and mktime derives tm_wday from it. Noon keeps the date from slipping
  // to a neighbouring day if the hour is adjusted. tm_wday counts from 0 for Sunday, hence the +
  // 1.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  std::mktime(&tm);
  return tm.tm_wday + 1;
}

// The text stops at the minute, so comparisons made through it do not see seconds.
std::string Text(const EpgTimeBlock& b) {
  return plat::FormatSystemTime(ToSystemTime(b), "%Y-%m-%d %H:%M");
}

TEST(RollForward, NextOccurrenceOfEachPeriod) {
  ::setenv("TZ", "Asia/Tokyo", 1);
  // `now` is often exactly the old end, which already counts as over: daily 20:00 to 21:00 at
  // 21:00 moves to the next day. The weekly row has to step more than once: 25 April plus 7 and 14
  // days gives 2 and 9 May, both past on 10 May at noon, so 16 May is the answer. The overnight
  // rows check that the end keeps its one day distance from the start, even when the start jumps
  // from Friday to Monday.
  struct Case {
    const char* what;
    SYSTEMTIME start, end, now;
    int period;
    const char* newStart;
    const char* newEnd;
  } cases[] = {
      {"daily", At(10, 20, 0), At(10, 21, 0), At(10, 21, 0), kEpgPeriodDaily, "2030-05-11 20:00", "2030-05-11 21:00"},
      {"weekly, 15 days behind", At(25, 20, 0, 0, 4), At(25, 21, 0, 0, 4), At(10, 12, 0), kEpgPeriodWeekly,
       "2030-05-16 20:00", "2030-05-16 21:00"},
      {"Monday-Friday on a Friday", At(10, 20, 0), At(10, 21, 0), At(10, 21, 0), kEpgPeriodMonToFri, "2030-05-13 20:00",
       "2030-05-13 21:00"},
      {"Monday-Saturday on a Saturday", At(11, 20, 0), At(11, 21, 0), At(11, 21, 0), kEpgPeriodMonToSat,
       "2030-05-13 20:00", "2030-05-13 21:00"},
      {"weekend on a Saturday", At(11, 20, 0), At(11, 21, 0), At(11, 21, 0), kEpgPeriodWeekend, "2030-05-12 20:00",
       "2030-05-12 21:00"},
      {"weekend on a Sunday", At(12, 20, 0), At(12, 21, 0), At(12, 21, 0), kEpgPeriodWeekend, "2030-05-18 20:00",
       "2030-05-18 21:00"},
      {"month end", At(31, 23, 0), At(31, 23, 30), At(31, 23, 59), kEpgPeriodDaily, "2030-06-01 23:00",
       "2030-06-01 23:30"},
      {"year end", At(31, 10, 0, 0, 12), At(31, 11, 0, 0, 12), At(31, 11, 0, 0, 12), kEpgPeriodDaily,
       "2031-01-01 10:00", "2031-01-01 11:00"},
      {"29 February", At(28, 10, 0, 0, 2, 2032), At(28, 11, 0, 0, 2, 2032), At(28, 11, 0, 0, 2, 2032),
       kEpgPeriodDaily, "2032-02-29 10:00", "2032-02-29 11:00"},
      {"weekly onto 29 February", At(22, 10, 0, 0, 2, 2032), At(22, 11, 0, 0, 2, 2032), At(28, 11, 0, 0, 2, 2032),
       kEpgPeriodWeekly, "2032-02-29 10:00", "2032-02-29 11:00"},
      {"overnight", At(10, 23, 30), At(11, 0, 30), At(11, 0, 30), kEpgPeriodDaily, "2030-05-11 23:30",
       "2030-05-12 00:30"},
      {"overnight Friday to Monday", At(10, 23, 30), At(11, 0, 30), At(11, 0, 30), kEpgPeriodMonToFri,
       "2030-05-13 23:30", "2030-05-14 00:30"},
  };
  for (const Case& c : cases) {
    OwnedReservation r;
    r.start() = Block(c.start);
    r.end() = Block(c.end);
    // The reminder is set five minutes before the old start, so the check below can tell whether
    // it moved by the same amount as the reservation.
    const EpgTimeBlock remind = Block(plat::AddMinutes(c.start, -5));
    r.SetRemind(&remind);
    r.rec().period = c.period;
    ASSERT_TRUE(RollForward(r, c.now)) << c.what;
    EXPECT_EQ(Text(r.start()), c.newStart) << c.what;
    EXPECT_EQ(Text(r.end()), c.newEnd) << c.what;
    EXPECT_EQ(Text(r.remind()), Text(Block(plat::AddMinutes(ToSystemTime(r.start()), -5)))) << c.what;
    // The weekday is stored beside the date and has to be renewed with it. It is compared with the
    // C library's answer for the new date, separately for start and end because an overnight
    // reservation has two different days.
    EXPECT_EQ(r.start().dayOfWeek, Weekday(r.start().year, r.start().month, r.start().day)) << c.what;
    EXPECT_EQ(r.end().dayOfWeek, Weekday(r.end().year, r.end().month, r.end().day)) << c.what;
  }
  // A reservation without a repeat has no next occurrence, which RollForward reports with false.
  OwnedReservation once;
  once.rec().period = kEpgPeriodOnce;
  EXPECT_FALSE(RollForward(once, At(10, 12, 0)));
}

class BookTest : public ReserveTest {
 protected:
  // Two tuners are the default here. Tests that need a single tuner change the count themselves
  // and refresh afterwards.
  void SetUp() override {
    ReserveTest::SetUp();
    book = std::make_unique<ReservationBook>(host, recorder, disks);
    book->SetTunerCount(2);
  }
  // Tests call this after adding reservations: the first step brings the lists up to date, and the
  // second picks each tuner's next reservation from them, so the order matters.
  void Refresh() {
    book->RefreshReservations();
    book->FindNextReservations();
  }
  std::unique_ptr<ReservationBook> book;
};

TEST_F(BookTest, LoadOrderRowsAndNextReservations) {
  // The second tuner's reservation is added before the first tuner's with the same start, so the
  // order expected below cannot come from the order of adding.
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 13, 0), At(10, 14, 0), kEpgPeriodDaily, 3, "BS", "second"}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 13, 0), At(10, 13, 30), 1, 1, "NHK", "first"}), 0);
  ASSERT_EQ(Add({kEpgTunerMemo, At(10, 12, 30), At(10, 12, 30, 30), 1, kEpgQualityMemo, "お知らせメモ", "memo"}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 15, 0), At(10, 16, 0), 1, 1, "NHK", "auto", MakeAutoMarker(3)}), 0);
  Refresh();
  std::vector<std::string> titles;
  for (const auto& r : book->loaded()) titles.push_back(FieldUtf8(r->rec().title));
  // Equal starts keep the order of loading: tuner index 1 before 2.
  EXPECT_EQ(titles, (std::vector<std::string>{"memo", "first", "second", "auto"}));
  // The memo starts earlier than both, yet it does not become the next reservation of either
  // tuner. next() is indexed from 0.
  EXPECT_EQ(FieldUtf8(book->next(0).rec().title), "first");
  EXPECT_EQ(FieldUtf8(book->next(1).rec().title), "second");

  const auto& rows = book->rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].kind, ReservationRow::kMemo);
  EXPECT_EQ(rows[0].columns[7], "");
  const ReservationRow& second = rows[2];
  const std::vector<std::string> columns(second.columns, second.columns + 13);
  // Columns 4 and 5 are taken from the row itself, so the comparison pins the other eleven: title,
  // date, start, end, channel, tuner, repeat, reminder, destination with quality, and two empty
  // ones.
  EXPECT_EQ(columns, (std::vector<std::string>{"second", "2030/05/10", "13:00", "14:00", second.columns[4],
                                               second.columns[5], "BS", "TV 2", "毎日", "しない", "HDD/長時間", "", ""}));
  // The low byte of itemData carries the tuner, and an automatic reservation makes the whole value
  // negative. Masking with 0xFF therefore still gives the tuner of the automatic row.
  EXPECT_EQ(second.itemData & 0xFF, kEpgTunerSecond);
  EXPECT_LT(rows[3].itemData, 0);
  EXPECT_EQ(rows[3].itemData & 0xFF, kEpgTunerFirst);
  EXPECT_EQ(rows[3].image, 0);
  // The argument is the number given to MakeAutoMarker: 3 finds the automatic row, and 4 finds
  // nothing.
  EXPECT_EQ(book->HasAutoReservationFor(3), 1);
  EXPECT_EQ(book->HasAutoReservationFor(4), 0);
}

TEST_F(BookTest, DueFromNinetySecondsBeforeTheStartUntilTheEnd) {
  // This one crosses midnight, so a comparison by time of day alone would fail: it is due from
  // 23:57:30 on the 10th and still due at 00:10 on the 11th.
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 23, 59), At(11, 0, 29)}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 13, 0), At(10, 14, 0)}), 0);
  Refresh();
  // The start of the window is included and the end is not. For 13:00 to 14:00 the limit is
  // 12:58:30: one second earlier starts nothing, 13:59:59 still starts it, and 14:00:00 does not.
  // `started` holds tuner indexes from 0.
  struct Case {
    SYSTEMTIME now;
    std::vector<int> started;
  } cases[] = {
      {At(10, 12, 58, 29), {}},        {At(10, 12, 58, 30), {1}}, {At(10, 13, 59, 59), {1}},
      {At(10, 14, 0, 0), {}},          {At(10, 23, 57, 29), {}},  {At(10, 23, 57, 30), {0}},
      {At(11, 0, 10), {0}},            {At(11, 0, 29), {}},
  };
  for (const Case& c : cases) {
    SetClock(c.now);
    // The record is cleared for each case because a due reservation is reported on every check, as
    // at 12:58:30 and again at 13:59:59. The book does not hold back a second start here.
    host.started.clear();
    book->CheckDueReservations();
    EXPECT_EQ(host.started, c.started) << plat::FormatSystemTime(c.now, "%H:%M:%S");
  }
}

// One missed while the machine was off stays in the scheduler a little past its end; the
// later one of its tuner still becomes the next reservation and starts.
TEST_F(BookTest, AnEndedReservationNeverHoldsBackTheNextOne) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 11, 0), At(10, 11, 58), 1, 1, "NHK", "missed"}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 12, 30), At(10, 13, 0), 1, 1, "NHK", "later"}), 0);
  Refresh();
  // The ended reservation is still loaded, so it is the choice of the next one that passes over
  // it, not the loading.
  ASSERT_EQ(book->loaded().size(), 2u);
  EXPECT_EQ(FieldUtf8(book->next(0).rec().title), "later");
  // 12:29 lies inside the 90 seconds before 12:30, so the later reservation is due without another
  // refresh.
  SetClock(At(10, 12, 29));
  book->CheckDueReservations();
  EXPECT_EQ(host.started, std::vector<int>{0});
}

// The slot records the next reservation; after the recording that one rolls on, whatever
// the scheduler holds first for the tuner.
TEST_F(BookTest, ReRegistrationRollsOnTheRecordedReservation) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 11, 50), At(10, 11, 59), 1, 1, "NHK", "before"}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 12, 0), At(10, 12, 30), kEpgPeriodDaily, 1, "NHK", "daily"}), 0);
  // The clock is set before the refresh so that "before", which ended at 11:59, is already over
  // when the next reservation is chosen. At 11:59:30 "daily" is also inside its 90 seconds.
  SetClock(At(10, 11, 59, 30));
  Refresh();
  book->CheckDueReservations();
  ASSERT_EQ(host.started, std::vector<int>{0});
  // This makes the reservation being recorded the current one of the slot. It has to be "daily"
  // although "before" still comes first in the scheduler, because the re-registration below works
  // on the current one.
  book->LoadFirstReservation(0);
  EXPECT_EQ(FieldUtf8(book->current(0).rec().title), "daily");

  SetClock(At(10, 12, 2));  // the user stopped the recording early
  // The planned end of 12:30 has not come yet, but the repeat still moves to the next day. Staying
  // on the 10th would make the stopped recording due again at once.
  book->ReRegisterRepeating(0);
  EXPECT_TRUE(host.messages.empty()) << host.messages[0];
  const auto lines = PlanLines(kEpgTunerFirst);
  ASSERT_EQ(lines.size(), 2u);
  // Forty characters cover both times: 19 for each date and time and one tab after each. The first
  // line shows that the other reservation was left alone, and the second that the daily one was
  // moved, not duplicated.
  EXPECT_EQ(lines[0].substr(0, 40), "2030-05-10 11:50:00\t2030-05-10 11:59:00\t");
  EXPECT_EQ(lines[1].substr(0, 40), "2030-05-11 12:00:00\t2030-05-11 12:30:00\t");
  // The reservation had no reminder, and rolling it on must not give it one.
  EXPECT_EQ(lines[1].find("remind"), std::string::npos);
  // The book took the fresh state at once.
  EXPECT_EQ(FieldUtf8(book->next(0).rec().title), "daily");
  EXPECT_EQ(book->next(0).start().day, 11);
}

TEST_F(BookTest, DifferenceTestAndTheExpectedChange) {
  // In each case one of two reservations vanishes from the scheduler without the book being told.
  // If the slot is recording, the loss is expected and only the lists are reloaded. With an idle
  // slot the content frame is asked to refresh. While busy the tick does nothing, so both stay
  // loaded.
  struct Case {
    const char* what;
    int slotState;
    bool busy;
    int contentRefreshes;
    std::size_t loadedAfter;
  } cases[] = {
      {"recording one left the scheduler", 1, false, 0, 1},
      {"changed behind the lists", 0, false, 1, 1},
      {"busy", 0, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Add({kEpgTunerFirst, At(10, 12, 0), At(10, 12, 30), 1, 1, "NHK", "now"}), 0);
    ASSERT_EQ(Add({kEpgTunerFirst, At(10, 13, 0), At(10, 14, 0), 1, 1, "NHK", "then"}), 0);
    Refresh();
    book->ClearAndReload();
    ASSERT_EQ(book->seconds().size(), 1u);
    host.slotState = {{1, c.slotState}};
    host.contentRefreshes = 0;
    // The host only counts and forwards the request, so this hook does the reloading that a
    // content frame's refresh would bring about.
    host.contentFrame = [&] {
      book->RefreshReservations();
      book->RunRefreshSequence();
    };
    // The deletion goes straight to the scheduler, so the book still lists two reservations when
    // the timer ticks.
    ASSERT_EQ(EpgPlanLink_DeleteReservation(&book->loaded()[0]->rec()), 0);
    book->busy = c.busy;
    book->OnRefreshTimer();
    EXPECT_EQ(host.contentRefreshes, c.contentRefreshes);
    EXPECT_EQ(book->loaded().size(), c.loadedAfter);
    // All cases share one book and one scheduler, so each has to leave both empty. After the busy
    // case one of the loaded reservations is already gone, which is why the results of these
    // deletes are not checked.
    book->busy = false;
    for (const auto& r : book->loaded()) EpgPlanLink_DeleteReservation(&r->rec());
    book->RefreshReservations();
  }
}

// A reservation replaced behind the lists keeps the count: the tick only reloads the lists.
// Once the count is forgotten (a drive came or went) the next tick has the content frame
// refresh everything (the automatic conditions matched again), once.
TEST_F(BookTest, ForgottenCountHasTheContentFrameRefreshAtTheNextTick) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 13, 0), At(10, 14, 0), 1, 1, "NHK", "old"}), 0);
  Refresh();
  host.contentFrame = [&] {
    book->RefreshReservations();
    book->RunRefreshSequence();
  };
  // One deletion and one addition leave the count at 1, so a comparison of counts cannot notice
  // the exchange.
  ASSERT_EQ(EpgPlanLink_DeleteReservation(&book->loaded()[0]->rec()), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 15, 0), At(10, 16, 0), 1, 1, "NHK", "new"}), 0);
  book->OnRefreshTimer();
  EXPECT_EQ(host.contentRefreshes, 0) << "the same count";
  book->ForgetCount();
  book->OnRefreshTimer();
  EXPECT_EQ(host.contentRefreshes, 1);
  // The refresh has to end the forgotten state. Otherwise every later tick would ask the content
  // frame again, which the next tick checks by still expecting one request.
  EXPECT_FALSE(book->CountForgotten());
  book->OnRefreshTimer();
  EXPECT_EQ(host.contentRefreshes, 1);
  EXPECT_EQ(FieldUtf8(book->loaded().at(0)->rec().title), "new");
}

TEST_F(BookTest, ChooseTunerAndConflicts) {
  // These are made but not added to the scheduler, so a collision between two of them can only
  // come from what the book remembers of its earlier choices.
  auto fresh = [&](SYSTEMTIME from, SYSTEMTIME to, int marker = 0, const char* channel = "NHK") {
    return Make({kEpgTunerFirst, from, to, 1, 1, channel, "new", marker});
  };
  // Two overlapping ones in one batch.
  Refresh();
  // The two overlap from 13:30 to 14:00. Choosing the first tuner for `a` makes it taken for `b`,
  // although neither has been stored. A refresh begins a new batch and drops such choices, hence
  // the calls between the parts of this test.
  auto a = fresh(At(10, 13, 0), At(10, 14, 0));
  auto b = fresh(At(10, 13, 30), At(10, 14, 30));
  EXPECT_EQ(book->ChooseTuner(0, a->rec(), nullptr), kEpgTunerFirst);
  EXPECT_EQ(book->ChooseTuner(0, b->rec(), nullptr), kEpgTunerSecond);
  book->SetTunerCount(1);
  Refresh();
  EXPECT_EQ(book->ChooseTuner(0, a->rec(), nullptr), kEpgTunerFirst);
  // With one tuner the overlap has nowhere to go, and 0 means that no tuner was found.
  EXPECT_EQ(book->ChooseTuner(0, b->rec(), nullptr), 0);
  book->SetTunerCount(2);

  // An automatic hit of a programme already reserved is refused on every tuner.
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 13, 0), At(10, 14, 0), 1, 1, "NHK", "booked"}), 0);
  Refresh();
  // The second tuner is free at this time, so the refusal comes from the programme being the same.
  // The next one has the same times but another channel, so it is only a collision on the first
  // tuner and moves to the second.
  auto hit = fresh(At(10, 13, 0), At(10, 14, 0), MakeAutoMarker(0));
  EXPECT_EQ(book->ChooseTuner(0, hit->rec(), nullptr), 0);
  auto other = fresh(At(10, 13, 0), At(10, 14, 0), MakeAutoMarker(0), "BS");
  EXPECT_EQ(book->ChooseTuner(0, other->rec(), nullptr), kEpgTunerSecond);

  // The reservation being replaced does not collide with its new form.
  Refresh();
  auto longer = fresh(At(10, 13, 0), At(10, 14, 30));
  // A first argument of 1 allows only the first tuner, while 0 leaves the choice open. The new
  // form overlaps the booked hour, and only the third argument, naming the reservation being
  // replaced, keeps that from counting.
  EXPECT_EQ(book->ChooseTuner(1, longer->rec(), &book->loaded()[0]->rec()), kEpgTunerFirst);

  // An active slot collides.
  Refresh();
  auto slot = fresh(At(10, 15, 0), At(10, 16, 0));
  // The first tuner's slot has key 1 in slotState but index 0 in slotRecord. Its record runs from
  // 15:00 to 16:00 and is not in the scheduler, so only the slot can cause the refusal at 15:30.
  host.slotState = {{1, 2}};
  host.slotRecord = {{0, &slot->rec()}};
  auto during = fresh(At(10, 15, 30), At(10, 16, 0));
  EXPECT_EQ(book->ChooseTuner(1, during->rec(), nullptr), 0);
  EXPECT_EQ(book->ChooseTuner(0, during->rec(), nullptr), kEpgTunerSecond);
}

TEST_F(BookTest, PendingAutomaticReservationsFromOneMinuteOn) {
  // The starts are one second apart to pin the limit: 12:01:00 is a full minute ahead and is
  // removed, while 12:00:59 is too close and stays. The third is later still but has no automatic
  // marker, so it is kept.
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 12, 1, 0), At(10, 12, 30), 1, 1, "NHK", "in a minute", MakeAutoMarker(1)}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 12, 0, 59), At(10, 12, 30), 1, 1, "BS", "sooner", MakeAutoMarker(2)}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 13, 0), At(10, 13, 30), 1, 1, "BS", "manual"}), 0);
  Refresh();
  book->DeletePendingAutoReservations();
  std::vector<std::string> titles;
  for (const auto& r : book->loaded()) titles.push_back(FieldUtf8(r->rec().title));
  EXPECT_EQ(titles, (std::vector<std::string>{"sooner", "manual"}));
  // The deletion has to reach the scheduler as well as the lists, or the next refresh would bring
  // the reservation back.
  EXPECT_EQ(PlanLines(kEpgTunerFirst).size(), 0u);
  EXPECT_EQ(PlanLines(kEpgTunerSecond).size(), 2u);
}

TEST_F(BookTest, DeletingRows) {
  // The number is 0x8A000007: the top bit, a 5 from bit 25 up, and 7 in the low bits. The middle
  // field is there so the report at the end of the test can show that it is masked out.
  const std::int32_t mail = static_cast<std::int32_t>(0x80000000u | (5u << 25) | 7u);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 13, 0), At(10, 14, 0), 1, 1, "NHK", "mail", 0, mail}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 15, 0), At(10, 16, 0), 1, 1, "NHK", "gone"}), 0);
  ASSERT_EQ(Add({kEpgTunerMemo, At(10, 17, 0), At(10, 17, 0, 30), 1, kEpgQualityMemo, "お知らせメモ", "memo"}), 0);
  Refresh();
  // A selected row is described by title, date, start time and item data, not by its position,
  // which may change when the lists do.
  const auto rowOf = [&](const char* title) {
    for (const auto& row : book->rows()) {
      if (row.columns[0] == title) return SelectedRow{row.columns[0], row.columns[1], row.columns[2], row.itemData};
    }
    return SelectedRow{};
  };
  // The selections are taken before anything is deleted, so they can go stale as a user's
  // selection would.
  const SelectedRow mailRow = rowOf("mail"), goneRow = rowOf("gone"), memoRow = rowOf("memo");

  // The deletes run under the wait cursor, which a failure's message and the end take away.
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT), before = GetCursor();
  std::vector<bool> waitingAtMessage, waitingAtRefresh;
  // The cursor is sampled at the moment of each message and each refresh, since by the time
  // DeleteRows returns it has already been restored.
  host.onMessage = [&] { waitingAtMessage.push_back(GetCursor() == wait); };
  host.contentFrame = [&] { waitingAtRefresh.push_back(GetCursor() == wait); };

  // The scheduler lost the mail reservation: its delete fails, and the mail side hears nothing.
  ASSERT_EQ(EpgPlanLink_DeleteReservation(&book->loaded()[0]->rec()), 0);
  // This answers the confirmation with yes. The failure that follows is a second message, which
  // names the reservation by its title.
  host.answers = {IDYES};
  book->DeleteRows({mailRow});
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].find("「mail」"), std::string::npos) << host.messages[1];
  EXPECT_TRUE(host.notified.empty());
  EXPECT_EQ(waitingAtMessage, (std::vector<bool>{false, false})) << "the question, then the failure";
  EXPECT_EQ(GetCursor(), before);

  // A row whose reservation left the lists is passed over; the others go.
  book->RemoveLoadedReservation(book->loaded()[1]->rec());  // "gone"
  host.messages.clear();
  host.answers = {IDYES};
  book->DeleteRows({goneRow, memoRow});
  // The only message is the confirmation: a row without its reservation is skipped silently and
  // does not stop the memo after it from being deleted.
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(PlanLines(kEpgTunerMemo).size(), 0u);
  EXPECT_EQ(PlanLines(kEpgTunerFirst).size(), 1u);

  // A mail reservation really deleted is reported with its masked number.
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 18, 0), At(10, 19, 0), 1, 1, "NHK", "mail2", 0, mail}), 0);
  Refresh();
  host.answers = {IDYES};
  book->DeleteRows({rowOf("mail2")});
  // The mask clears bits 25 to 30, so 0x8A000007 is reported as 0x80000007: the top bit and the 7
  // remain, and the 5 is gone.
  EXPECT_EQ(host.notified, std::vector<int>{static_cast<int>(static_cast<std::uint32_t>(mail) & 0x81FFFFFFu)});
  EXPECT_EQ(waitingAtRefresh, (std::vector<bool>{true, true})) << "the lists refreshed under it";
  EXPECT_EQ(GetCursor(), before);

  // A vanished row is not edited either.
  EXPECT_EQ(book->ReservationToEdit({mailRow}), nullptr);
}

TEST_F(BookTest, MemoShownAtItsTimeThenRolledOn) {
  ASSERT_EQ(Add({kEpgTunerMemo, At(10, 12, 5), At(10, 12, 5, 30), kEpgPeriodDaily, kEpgQualityMemo, "お知らせメモ",
                 "薬を飲む", 0, PackMemoChannel(5, 3, 5, 30)}),
            0);
  Refresh();
  // One second early nothing may be taken, and the remaining wait is exactly 1 second. At 12:05:00
  // the memo is due.
  SetClock(At(10, 12, 4, 59));
  EXPECT_TRUE(book->TakeDueMemos(plat::GetLocalTime()).empty());
  EXPECT_EQ(book->SecondsToNextMemo(plat::GetLocalTime()), 1);
  SetClock(At(10, 12, 5, 0));
  const auto due = book->TakeDueMemos(plat::GetLocalTime());
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(FieldUtf8(due[0]->rec().title), "薬を飲む");
  // The display time comes from the packed channel value, which for a memo holds settings instead
  // of a station.
  EXPECT_EQ(MemoDisplaySeconds(due[0]->rec().channel), 30);
  // Taking a memo also moves it on, so a second call at the same instant finds nothing and the
  // memo is not shown twice.
  EXPECT_TRUE(book->TakeDueMemos(plat::GetLocalTime()).empty());
  const auto lines = PlanLines(kEpgTunerMemo);
  ASSERT_EQ(lines.size(), 1u);
  // The new date is already in the scheduler without a refresh by the test. The wait is then a
  // full day, 24 * 3600 = 86400 seconds, so the book's own list has moved on too.
  EXPECT_EQ(lines[0].substr(0, 40), "2030-05-11 12:05:00\t2030-05-11 12:05:30\t");
  EXPECT_EQ(book->SecondsToNextMemo(plat::GetLocalTime()), 86400);
}

}  // namespace
}  // namespace guide::testing
