// Storing from the dialogs against the scheduler stand-in, checked with plantool.
#include "app/screens/guide/reserve/memo_form.h"
#include "app/screens/guide/reserve/reserve_store.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"

namespace guide::testing {
namespace {

// Drives the stores over a book with two tuners. A test puts reservations straight into the
// scheduler, brings them into the book's loaded lists with Refresh(), presses OK or Cancel, and
// reads the scheduler back through Titles(). A change made after Refresh() is one the loaded lists
// do not have yet, and several tests depend on that gap.
class StoreTest : public ReserveTest {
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
  // Returns a copy, so a test can keep the record while the book's lists change under it. The
  // first match wins, so titles must differ within a test; null means the title was not loaded.
  ReservationPtr Loaded(const char* title) {
    for (const auto& r : book->loaded()) {
      if (FieldUtf8(r->rec().title) == title) return CopyReservation(r->rec());
    }
    return nullptr;
  }
  // Each plan line is split by tabs. Six steps past a tab lead to the seventh field, the title. A
  // line with fewer tabs would wrap round to its start, because npos + 1 is 0.
  std::vector<std::string> Titles(int tunerId) {
    std::vector<std::string> titles;
    for (const std::string& line : PlanLines(tunerId)) {
      std::size_t at = 0;
      for (int field = 0; field < 6; ++field) at = line.find('\t', at) + 1;
      titles.push_back(line.substr(at, line.find('\t', at) - at));
    }
    return titles;
  }
  std::unique_ptr<ReservationBook> book;
};

TEST_F(StoreTest, NewReservationTakesAFreeTuner) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "there"}), 0);
  Refresh();
  ReserveStore store(*book, nullptr);
  // Overlaps "there" from 20:30 to 21:00 on the first tuner. Tuner choice 0 leaves the pick to the
  // book, so it lands on the second.
  auto fresh = Make({0, At(10, 20, 30), At(10, 21, 30), 1, 1, "BS", "new"});
  EXPECT_EQ(store.Ok(*fresh, 0), ReserveStore::Result::kStored);
  EXPECT_EQ(Titles(kEpgTunerSecond), std::vector<std::string>{"new"});
  // Asked for the busy tuner: refused with its message, the dialog stays.
  auto third = Make({0, At(10, 20, 45), At(10, 21, 0), 1, 1, "BS", "third"});
  // A new store for a new dialog. There is no Refresh() in between, yet "new" must already count
  // as busy, or choice 0 below would find the second tuner free.
  ReserveStore again(*book, nullptr);
  EXPECT_EQ(again.Ok(*third, 1), ReserveStore::Result::kStay);
  EXPECT_EQ(host.messages.back(), "TV 1 には予約できません.");
  EXPECT_EQ(again.Ok(*third, 0), ReserveStore::Result::kStay);
  EXPECT_EQ(host.messages.back(), "予約が重なっています.");
}

// Without a match of the automatic conditions after it, storing from the dialog leaves the
// pending automatic reservations in the scheduler; one whose tuner the new reservation took
// moves to the other tuner. Cancel after a refused OK puts them back too.
TEST_F(StoreTest, PendingAutomaticReservationsOutliveTheDialog) {
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "stored" : "cancelled");
    // Empties the scheduler of what the previous pass left; on the first pass the lists are empty.
    for (int id : {kEpgTunerFirst, kEpgTunerSecond})
      for (const auto& r : book->loaded())
        if (r->rec().tunerId == id) EpgPlanLink_DeleteReservation(&r->rec());
    ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "BS", "auto", MakeAutoMarker(0)}), 0);
    ASSERT_EQ(Add({kEpgTunerFirst, At(10, 23, 0), At(10, 23, 30), 1, 1, "BS", "auto 2", MakeAutoMarker(1)}), 0);
    Refresh();
    ReserveStore store(*book, nullptr);
    // The stored pass needs 20:00 to 21:00 on tuner 1, exactly where "auto" is, so only that one
    // has to move. The cancelled pass runs to hour 25 and so spans both automatic reservations.
    auto fresh = Make({0, At(10, 20, 0), At(10, stored ? 21 : 25, 0), 1, 1, "NHK", "mine"});
    if (stored) {
      EXPECT_EQ(store.Ok(*fresh, 1), ReserveStore::Result::kStored);
      EXPECT_EQ(Titles(kEpgTunerFirst), (std::vector<std::string>{"mine", "auto 2"}));
      EXPECT_EQ(Titles(kEpgTunerSecond), std::vector<std::string>{"auto"});
    } else {
      EXPECT_EQ(store.Ok(*fresh, 9), ReserveStore::Result::kStay);  // no such tuner
      store.Cancel();
      EXPECT_EQ(Titles(kEpgTunerFirst), (std::vector<std::string>{"auto", "auto 2"}));
    }
    // Loads what this pass left, so that the deletion at the top of the next pass finds it.
    Refresh();
  }
}

TEST_F(StoreTest, EditWithoutChangesStoresItAgain) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), kEpgPeriodWeekly, 2, "NHK", "weekly"}), 0);
  Refresh();
  auto existing = Loaded("weekly");
  ReserveStore store(*book, &existing->rec());
  auto same = CopyReservation(existing->rec());
  // Tuner 1 is occupied by the edited reservation itself, so this passes only if its old entry
  // does not count as a collision.
  EXPECT_EQ(store.Ok(*same, 1), ReserveStore::Result::kStored);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Titles(kEpgTunerFirst), std::vector<std::string>{"weekly"});
  EXPECT_EQ(book->loaded().size(), 1u);
}

TEST_F(StoreTest, FailedOkPutsTheReservationBackAtOnce) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "edited"}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 22, 0), At(10, 23, 0), 1, 1, "BS", "blocker"}), 0);
  Refresh();
  auto existing = Loaded("edited");
  ReserveStore store(*book, &existing->rec());
  auto moved = Make({0, At(10, 22, 30), At(10, 23, 30), 1, 1, "NHK", "edited"});
  // The loaded lists still lack the blocker's twin on tuner 1, so the choice passes and
  // the scheduler refuses: 3017, and the copy leaves the loaded reservations again.
  ASSERT_EQ(EpgPlanLink_AddReservation(&Make({kEpgTunerFirst, At(10, 22, 0), At(10, 23, 0), 1, 1, "NHK", "late"})->rec()),
            0);
  EXPECT_EQ(store.Ok(*moved, 1), ReserveStore::Result::kStay);
  // The error code shows that the scheduler refused. A refusal from the book's own tuner choice
  // has the same first line without a code.
  EXPECT_EQ(host.messages.back(), "予約が重なっています.\nError code = 6");
  EXPECT_EQ(book->FindLoadedReservation(At(10, 22, 30), kEpgTunerFirst), -1);
  EXPECT_FALSE(store.deleted());
  EXPECT_EQ(Titles(kEpgTunerFirst), (std::vector<std::string>{"edited", "late"})) << "back while the dialog stays";
  // The refused OK already put the reservation back, so Cancel must not add a second one.
  store.Cancel();
  EXPECT_EQ(Titles(kEpgTunerFirst), (std::vector<std::string>{"edited", "late"}));
}

// While the dialog stays open after a refused OK (its warning up, the user thinking), the
// scheduler holds everything it held before: a crash then loses nothing. A later OK that
// fits stores the change.
TEST_F(StoreTest, RefusedOkLeavesNothingMissingWhileTheDialogStays) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "edited"}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 22, 0), At(10, 23, 0), 1, 1, "BS", "auto", MakeAutoMarker(0)}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 22, 30), At(10, 23, 30), 1, 1, "NHK", "auto 2", MakeAutoMarker(1)}), 0);
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 18, 0), At(10, 19, 0), 1, 1, "NHK", "mine"}), 0);
  ASSERT_EQ(Add({kEpgTunerSecond, At(10, 18, 0), At(10, 19, 0), 1, 1, "NHK", "mine 2"}), 0);
  Refresh();
  // The whole plan as text, so a lost, moved or duplicated reservation shows up in one comparison.
  const std::string before = PlanList();
  auto existing = Loaded("edited");
  ReserveStore store(*book, &existing->rec());
  std::vector<std::string> whileShown;
  // Takes the plan at the moment the warning appears, which a check after Ok() returns could not
  // see.
  host.onMessage = [&] { whileShown.push_back(PlanList()); };
  // One refusal for each reason: with choice 0, 18:30 to 18:50 is taken on both tuners by "mine"
  // and "mine 2"; tuner 9 does not exist; tuner 1 alone is taken by "mine".
  struct Attempt {
    int tuner;
    int hour;
    const char* text;
  } refused[] = {{0, 18, "予約が重なっています."}, {9, 20, "予約が重なっています."}, {1, 18, "TV 1 には予約できません."}};
  for (const Attempt& a : refused) {
    SCOPED_TRACE(a.text);
    auto changed = Make({0, At(10, a.hour, 30), At(10, a.hour, 50), 1, 1, "NHK", "edited"});
    EXPECT_EQ(store.Ok(*changed, a.tuner), ReserveStore::Result::kStay);
    EXPECT_EQ(host.messages.back(), a.text);
    ASSERT_FALSE(whileShown.empty());
    EXPECT_EQ(whileShown.back(), before) << "while the warning is up";
    EXPECT_EQ(PlanList(), before) << "while the dialog stays";
  }
  auto fits = Make({0, At(10, 20, 30), At(10, 21, 0), 1, 1, "NHK", "edited"});
  EXPECT_EQ(store.Ok(*fits, 1), ReserveStore::Result::kStored);
  // Listed by start time, 18:00, 20:30 and 22:00, although "mine" was added last.
  EXPECT_EQ(Titles(kEpgTunerFirst), (std::vector<std::string>{"mine", "edited", "auto"}));
  EXPECT_EQ(Titles(kEpgTunerSecond), (std::vector<std::string>{"mine 2", "auto 2"}));
}

// A reservation the scheduler no longer holds cannot be removed: OK stops there, and Cancel
// adds nothing, so there is never a second one.
TEST_F(StoreTest, FailedDeleteOfTheEditedReservationLeavesNoDuplicate) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "edited"}), 0);
  Refresh();
  auto existing = Loaded("edited");
  // Deleted behind the book's back: the loaded lists still hold it, the scheduler does not.
  ASSERT_EQ(EpgPlanLink_DeleteReservation(&existing->rec()), 0);
  ReserveStore store(*book, &existing->rec());
  auto changed = Make({0, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "changed"});
  EXPECT_EQ(store.Ok(*changed, 0), ReserveStore::Result::kStay);
  // False here because nothing was removed, so Cancel has nothing to put back.
  EXPECT_FALSE(store.deleted());
  store.Cancel();
  EXPECT_TRUE(Titles(kEpgTunerFirst).empty());
}

TEST_F(StoreTest, CancelAfterEditingAnAutomaticReservationRegistersItOnce) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "hit", MakeAutoMarker(2)}), 0);
  Refresh();
  auto existing = Loaded("hit");
  // The content frame matches the conditions again: pending automatic reservations go, the
  // hit is registered on a free tuner.
  int reRegistered = -1;
  // Stands in for the match that would register the hit again. If it ran, the free 20:00 to 21:00
  // on tuner 2 could take a second copy.
  host.contentFrame = [&] {
    book->DeletePendingAutoReservations();
    auto hit = CopyReservation(existing->rec());
    if (book->ChooseTuner(0, hit->rec(), nullptr) != 0) reRegistered = EpgPlanLink_AddReservation(&hit->rec());
    book->RefreshReservations();
    book->RunRefreshSequence();
  };
  ReserveStore store(*book, &existing->rec());
  auto changed = Make({0, At(10, 20, 0), At(10, 21, 30), 1, 1, "NHK", "hit"});
  // Both blockers go in after Refresh(). The change runs to 21:30 and meets them from 21:00 on
  // either tuner, while the original hour stays free.
  ASSERT_EQ(EpgPlanLink_AddReservation(&Make({kEpgTunerFirst, At(10, 21, 0), At(10, 22, 0)})->rec()), 0);
  ASSERT_EQ(EpgPlanLink_AddReservation(&Make({kEpgTunerSecond, At(10, 21, 0), At(10, 22, 0)})->rec()), 0);
  EXPECT_EQ(store.Ok(*changed, 0), ReserveStore::Result::kStay);  // collides on both tuners now
  EXPECT_FALSE(store.deleted()) << "the refusal put it back";
  // Counts over both tuners, since a duplicate could be on the other one.
  auto hits = [&] {
    int n = 0;
    for (int id : {kEpgTunerFirst, kEpgTunerSecond})
      for (const std::string& t : Titles(id)) n += t == "hit";
    return n;
  };
  EXPECT_EQ(Titles(kEpgTunerFirst), (std::vector<std::string>{"hit", "番組"}));
  EXPECT_EQ(hits(), 1);
  store.Cancel();
  EXPECT_EQ(reRegistered, -1) << "nothing to put back on Cancel";
  EXPECT_EQ(hits(), 1);
}

TEST_F(StoreTest, UnchangedAutomaticReservationIsLeftAsItWas) {
  ASSERT_EQ(Add({kEpgTunerFirst, At(10, 20, 0), At(10, 21, 0), 1, 1, "NHK", "hit", MakeAutoMarker(2)}), 0);
  Refresh();
  auto existing = Loaded("hit");
  ReserveStore store(*book, &existing->rec());
  auto same = CopyReservation(existing->rec());
  // Unlike the unchanged manual reservation above, this is treated as a cancel, so the record
  // keeps its automatic marker.
  EXPECT_EQ(store.Ok(*same, 1), ReserveStore::Result::kCancelled);
  const auto lines = PlanLines(kEpgTunerFirst);
  ASSERT_EQ(lines.size(), 1u);
  // The title is "hit", so this text can only come from the marker.
  EXPECT_NE(lines[0].find("auto 2"), std::string::npos);
}

TEST_F(StoreTest, MemoEditThatFailsIsRestoredAtOnceWithItsSeconds) {
  MemoForm f;
  f.text = "ゴミ出し";
  f.start = {2030, 5, 11, 7, 30};
  f.displayPosition = 5;
  auto memo = BuildMemo(f);
  ASSERT_EQ(EpgPlanLink_AddReservation(&memo->rec()), 0);
  Refresh();
  auto existing = Loaded("ゴミ出し");
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(existing->end().second, 30);

  MemoStore store(*book, &existing->rec());
  auto broken = BuildMemo(f);
  broken->start().month = 13;  // the scheduler refuses it
  // A count the plan cannot have here, so the check fails if no warning is shown.
  std::size_t memosWhileShown = 9;
  host.onMessage = [&] { memosWhileShown = PlanLines(kEpgTunerMemo).size(); };
  EXPECT_EQ(store.Ok(broken->rec()), MemoStore::Result::kStay);
  EXPECT_FALSE(store.deleted());
  EXPECT_NE(host.messages.back().find("お知らせメモ登録に失敗しました."), std::string::npos);
  EXPECT_EQ(memosWhileShown, 1u) << "back before the warning";
  host.onMessage = nullptr;
  store.Cancel();
  const auto lines = PlanLines(kEpgTunerMemo);
  ASSERT_EQ(lines.size(), 1u);
  // Two times of 19 characters, each with its tab, make 40. The end keeps its 30 seconds.
  EXPECT_EQ(lines[0].substr(0, 40), "2030-05-11 07:30:00\t2030-05-11 07:30:30\t");

  // A memo that cannot be removed is not stored beside itself.
  ASSERT_EQ(EpgPlanLink_DeleteReservation(&existing->rec()), 0);
  MemoStore gone(*book, &existing->rec());
  f.text = "別のメモ";
  EXPECT_EQ(gone.Ok(BuildMemo(f)->rec()), MemoStore::Result::kStay);
  EXPECT_TRUE(PlanLines(kEpgTunerMemo).empty());
}

}  // namespace
}  // namespace guide::testing
