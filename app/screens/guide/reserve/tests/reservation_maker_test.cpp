// The reservation maker on the scheduler stand-in: search rows read into reservations with
// the maker's defaults, automatic hits with their marker and fields, and a record the
// scheduler refuses that must not hold a tuner for the rest of the batch.

#include "app/screens/guide/reserve/reservation_maker.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "include/epgplanlink.h"
#include "outside/chtable/channel_table.h"
#include "platform/testing/iconv_reference.h"

namespace guide::testing {
namespace {

using plat::testing::Iconv;

class MakerTest : public ReserveTest {
 protected:
  void SetUp() override {
    ReserveTest::SetUp();
    book = std::make_unique<ReservationBook>(host, recorder, disks);
    book->SetTunerCount(2);
    channels.Add({"NHK", 1, 10, 0});
    channels.Add({"BS", 5, 50, 0});
  }
  // The scheduler's reservations, reloaded.
  const std::vector<ReservationPtr>& Stored() {
    book->RefreshReservations();
    return book->loaded();
  }
  std::unique_ptr<ReservationBook> book;
  chtable::CChannelTable channels;
};

TEST_F(MakerTest, ListRowsBecomeReservationsWithTheMakersDefaults) {
  struct Case {
    SearchRow row;
    int remind;
    SYSTEMTIME start, end;
    int channel;
    const SYSTEMTIME* remindAt;
  };
  const SYSTEMTIME fiveBefore = At(11, 19, 55);
  const Case cases[] = {
      {{"2030/05/10", "23:30", "24:30", "NHK", "overnight"}, 0, At(10, 23, 30), At(11, 0, 30), 1, nullptr},
      // An end below the start is the next day's, never before the start.
      {{"2030/05/10", "23:00", "00:15", "BS", "past midnight"}, 0, At(10, 23, 0), At(11, 0, 15), 5, nullptr},
      {{"2030/05/11", "14:00", "15:00", "無い局", "unknown"}, 0, At(11, 14, 0), At(11, 15, 0), 0, nullptr},
      {{"2030/05/11", "20:00", "21:00", "NHK", "reminded"}, 1, At(11, 20, 0), At(11, 21, 0), 1, &fiveBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row[4]);
    for (const auto& r : Stored()) ASSERT_EQ(EpgPlanLink_DeleteReservation(&r->rec()), 0);
    book->RefreshReservations();
    CReservationMaker maker(book.get(), &channels);
    maker.quality = 4;
    maker.remind = c.remind;
    ASSERT_EQ(maker.ReserveListRow(c.row), 0);
    ASSERT_EQ(Stored().size(), 1u);
    const EpgReservation& rec = Stored()[0]->rec();
    EXPECT_TRUE(SameMinute(*rec.start, c.start));
    EXPECT_TRUE(SameMinute(*rec.end, c.end));
    EXPECT_EQ(rec.channel, c.channel);
    EXPECT_EQ(rec.quality, 4);
    EXPECT_EQ(rec.period, kEpgPeriodOnce);
    EXPECT_EQ(rec.expiryDays, 0);
    EXPECT_EQ(rec.autoMarker, 0);
    EXPECT_EQ(FieldUtf8(rec.title), c.row[4]);
    if (c.remindAt) {
      ASSERT_TRUE(IsRemindSet(rec.remind));
      EXPECT_TRUE(SameMinute(*rec.remind, *c.remindAt));
    } else {
      EXPECT_FALSE(IsRemindSet(rec.remind));
    }
  }
  CReservationMaker noBook(nullptr, &channels);
  EXPECT_EQ(noBook.ReserveListRow({"2030/05/12", "10:00", "11:00", "NHK", "x"}), 1);
  EXPECT_EQ(noBook.ReserveListRow({"", "10:00", "11:00", "NHK", "no date"}), 1);
}

TEST_F(MakerTest, AnAutomaticHitCarriesItsMarkerAndNoRemind) {
  CReservationMaker maker(book.get(), &channels);
  maker.quality = 2;
  maker.remind = 1;
  maker.expiryDays = 7;
  // 62 ASCII bytes, then a double-byte character that would take bytes 63 and 64.
  const std::string title = std::string(62, 't') + "ア";
  const std::string condition = std::string(61, 'k') + "ニュース";
  ASSERT_TRUE(maker.ReserveHit(At(11, 20, 0), At(11, 21, 0), "BS", title, condition, 3));
  ASSERT_EQ(Stored().size(), 1u);
  const EpgReservation& rec = Stored()[0]->rec();
  EXPECT_EQ(static_cast<std::uint32_t>(rec.autoMarker), 0x80000003u);
  EXPECT_FALSE(IsRemindSet(rec.remind)) << "an automatic reservation is never reminded";
  EXPECT_EQ(rec.expiryDays, 7);
  EXPECT_EQ(rec.quality, 2);
  EXPECT_EQ(rec.channel, 5);
  for (const auto& [field, kept] : {std::pair{FieldUtf8(rec.title), std::string(62, 't')},
                                    std::pair{FieldUtf8(rec.text), std::string(61, 'k') + "ニ"}}) {
    EXPECT_EQ(field, kept);
    const auto cp932 = Iconv("CP932", "UTF-8", field);
    ASSERT_TRUE(cp932);
    EXPECT_LE(cp932->size(), 63u);
    EXPECT_TRUE(Iconv("UTF-8", "CP932", *cp932)) << "whole characters only";
  }
}

// The scheduler holds a reservation the loaded list has not seen yet: it refuses the first
// hit, and that hit must not then keep the second one (which the scheduler would take) out.
TEST_F(MakerTest, ARefusedRecordHoldsNoTunerForTheRestOfTheBatch) {
  book->SetTunerCount(1);
  book->RefreshReservations();
  ASSERT_EQ(Add({kEpgTunerFirst, At(11, 20, 0), At(11, 21, 0), 1, 1, "NHK", "unseen"}), 0);
  CReservationMaker maker(book.get(), &channels);
  EXPECT_FALSE(maker.ReserveHit(At(11, 20, 30), At(11, 21, 30), "BS", "refused", "k", 0));
  EXPECT_TRUE(maker.ReserveHit(At(11, 21, 0), At(11, 22, 0), "BS", "after it", "k", 1));
  std::vector<std::string> titles;
  for (const auto& r : Stored()) titles.push_back(FieldUtf8(r->rec().title));
  EXPECT_EQ(titles, (std::vector<std::string>{"unseen", "after it"}));
}

}  // namespace
}  // namespace guide::testing
