// Expiry across month and year ends and 29 February, the start-up deletion of expired
// recordings on a real catalogue and folder, and the resume position after playback.
#include "app/screens/library/actions/viewing_state.h"

#include <gtest/gtest.h>

#include "app/screens/library/catalogue/new_content.h"
#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "platform/base/time.h"

namespace libactions {
namespace {

using catalogue::CatalogDate;
using catalogue::CCatalogContent;

struct Ymd {
  int year, month, day;
};
struct Ymdhm {
  int year, month, day, hour, minute;
};
struct ExpiryCase {
  Ymdhm start;
  int days;
  Ymd expiresAfter;  // at 23:59:59
};

// Computed once with Python's datetime: datetime(y, m, d, 23, 59, 59) + timedelta(days=n).
constexpr ExpiryCase kExpiry[] = {
    {{2004, 3, 1, 22, 0}, 7, {2004, 3, 8}},      {{2004, 1, 31, 23, 59}, 1, {2004, 2, 1}},
    {{2004, 2, 28, 12, 0}, 1, {2004, 2, 29}},    {{2004, 2, 29, 0, 0}, 1, {2004, 3, 1}},
    {{2003, 2, 28, 21, 30}, 1, {2003, 3, 1}},    {{2004, 12, 31, 23, 0}, 1, {2005, 1, 1}},
    {{2003, 12, 25, 10, 0}, 10, {2004, 1, 4}},   {{2004, 2, 1, 0, 0}, 29, {2004, 3, 1}},
    {{2000, 2, 28, 6, 0}, 1, {2000, 2, 29}},     {{1900, 2, 28, 6, 0}, 1, {1900, 3, 1}},
    {{2100, 2, 28, 6, 0}, 1, {2100, 3, 1}},      {{2004, 4, 30, 23, 59}, 31, {2004, 5, 31}},
    {{2023, 12, 31, 0, 0}, 365, {2024, 12, 30}}, {{2024, 1, 1, 0, 0}, 365, {2024, 12, 31}},
};

CatalogDate At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return CatalogDate::FromParts(y, mo, d, h, mi, s); }

TEST(Expiry, MomentIsTheStartDayAtOneSecondToMidnightPlusTheDays) {
  for (const ExpiryCase& c : kExpiry) {
    const CatalogDate start = At(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute);
    SYSTEMTIME st{};
    ASSERT_TRUE(plat::SystemTimeFromOleDate(ExpiryMoment(start, c.days).value, &st));
    const Ymd e = c.expiresAfter;
    EXPECT_EQ((std::array<int, 6>{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond}),
              (std::array<int, 6>{e.year, e.month, e.day, 23, 59, 59}))
        << c.start.year << "-" << c.start.month << "-" << c.start.day << " +" << c.days;
    EXPECT_FALSE(IsExpired(start, c.days, At(e.year, e.month, e.day, 23, 59, 59)));
    EXPECT_FALSE(IsExpired(start, c.days, At(e.year, e.month, e.day, 23, 0, 0)));
    // One second later: the next day's midnight.
    const CatalogDate after{ExpiryMoment(start, c.days).value + 1.0 / 86400, CatalogDate::kValid};
    EXPECT_TRUE(IsExpired(start, c.days, after));
  }
}

TEST(Expiry, DialogDaysCountWholeDaysFromToday) {
  const CatalogDate made = At(2004, 2, 27, 21, 0);
  const CatalogDate today = At(2004, 3, 1, 8, 0);  // 3 days later, over 29 February
  EXPECT_EQ(ExpiryDaysFor(made, 10, today), 13);
  EXPECT_EQ(RemainingDays(made, 13, today), 10);
  EXPECT_EQ(RemainingDays(made, 2, today), -1);  // already over: the dialog shows 1
}

TEST(Resume, EightyPercentStartsAgainAndAnUnknownDurationKeepsThePosition) {
  struct Case {
    double position, duration, resume;
  } cases[] = {
      {79, 100, 79}, {80, 100, 0}, {7900.0, 10000.0, 7900.0}, {8000.0, 10000.0, 0}, {0, 100, 0},
      {1234.5, 0, 1234.5},  // a pane that never learnt the length: keep where the user stopped
      {50, -1, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(ResumeAfterPlayback(c.position, c.duration), c.resume) << c.position << "/" << c.duration;
  EXPECT_EQ(UnwatchedAfterPlayback(1, true), 0);
  EXPECT_EQ(UnwatchedAfterPlayback(1, false), 1);
  EXPECT_EQ(UnwatchedAfterPlayback(0, false), 0);
}

class RecordingsTest : public catalogue::testing::CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    ASSERT_TRUE(OpenCatalog(c_, "C:\\Work\\video.dat", catalogue::kCatalogVideo));
    folder_ = c_.AddFolder("C:\\Rec", "ローカルディスク", "Rec");
    ASSERT_GT(folder_, 0);
  }
  std::int32_t Add(const std::string& name, CatalogDate start, int days, int unwatched) {
    const std::string path = "C:\\Rec\\" + name;
    if (name.rfind("stuck", 0) == 0) plat::fs::CreateDirectories(path);  // cannot be deleted as a file
    else Put(path);
    CCatalogContent content;
    content.title = name;
    content.fileName = name;
    content.fileCount = 1;
    content.start = start;
    content.expiryDays = days;
    content.unwatched = unwatched;
    return c_.RegisterContent({path}, content, {}, folder_);
  }
  bool Has(std::int32_t key) {
    CCatalogContent out;
    return c_.GetContent(key, &out, 1);
  }
  // The recording renews the series `group` (renewal mark 5).
  void JoinSeries(std::int32_t key, std::int32_t group) {
    CCatalogContent v;
    v.renewalMark = 5, v.renewalGroup = group;
    EXPECT_TRUE(UpdateContentField(c_, key, catalogue::kContentRenewalMark | catalogue::kContentRenewalGroup, v));
  }
  // Files a finished episode "C:\Rec\<name>.mpg" of the series `group`; its key.
  std::int32_t FileEpisode(const std::string& name, CatalogDate start, std::int32_t group) {
    Put("C:\\Rec\\" + name + ".mpg");
    catalogue::CNewContentRequest r;
    r.title = name;
    r.files = {"C:\\Rec\\" + name + ".mpg"};
    r.start = start;
    r.renewalMark = 5, r.renewalGroup = group;
    return catalogue::FileNewContent(c_, r);
  }
  catalogue::CLibraryCatalog c_;
  std::int32_t folder_ = 0;
};

TEST_F(RecordingsTest, ExpiredWatchedRecordingsGoWithTheirFilesUnwatchedOnesStay) {
  const std::int32_t watched = Add("a.mpg", At(2004, 3, 1, 22, 0), 7, 0);
  const std::int32_t unwatched = Add("b.mpg", At(2004, 3, 1, 22, 0), 7, 1);
  const std::int32_t noExpiry = Add("c.mpg", At(2004, 1, 1, 22, 0), 0, 0);
  const std::int32_t stuck = Add("stuck.mpg", At(2004, 3, 1, 22, 0), 7, 0);

  ExpiryRun run = DeleteExpiredRecordings(c_, At(2004, 3, 8, 23, 0), false);
  EXPECT_EQ(run.deleted, 0);
  EXPECT_TRUE(Has(watched));

  run = DeleteExpiredRecordings(c_, At(2004, 3, 9, 0, 0), false);
  EXPECT_EQ(run.deleted, 1);
  EXPECT_EQ(run.kept, 1);  // tried once, the walk ends
  EXPECT_FALSE(Has(watched));
  EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\a.mpg"));
  EXPECT_TRUE(Has(unwatched));
  EXPECT_TRUE(Has(noExpiry));
  EXPECT_TRUE(Has(stuck));

  run = DeleteExpiredRecordings(c_, At(2004, 3, 9, 0, 0), true);
  EXPECT_EQ(run.deleted, 1);
  EXPECT_FALSE(Has(unwatched));
}

TEST_F(RecordingsTest, AClockYearsAheadDeletesNothing) {
  const std::int32_t a = Add("a.mpg", At(2004, 3, 1, 22, 0), 7, 0);
  const std::int32_t b = Add("b.mpg", At(2004, 6, 1, 22, 0), 30, 0);
  ExpiryRun run = DeleteExpiredRecordings(c_, At(2014, 6, 1, 0, 0), false);
  EXPECT_TRUE(run.clockDoubted);
  EXPECT_EQ(run.deleted, 0);
  EXPECT_TRUE(Has(a));
  EXPECT_TRUE(Has(b));
  // A plausible clock: only what has expired goes.
  run = DeleteExpiredRecordings(c_, At(2004, 6, 20, 0, 0), false);
  EXPECT_FALSE(run.clockDoubted);
  EXPECT_FALSE(Has(a));
  EXPECT_TRUE(Has(b));
}

TEST_F(RecordingsTest, ARenewingRecordingEndsItsWalkWhenAnEarlierOneCannotGo) {
  const auto series = [&](const std::string& name, int unwatched, std::int32_t group) {
    const std::int32_t key = Add(name, At(2026, 12, 10, 21, 0), 0, unwatched);
    JoinSeries(key, group);
    return key;
  };
  const std::int32_t watched = series("w.mpg", 0, 9);
  const std::int32_t stuck = series("stuck.mpg", 0, 9);  // its file cannot be deleted
  const std::int32_t unwatched = series("u.mpg", 1, 9);
  const std::int32_t otherGroup = series("o.mpg", 0, 8);
  const std::int32_t key = FileEpisode("new", At(2026, 12, 17, 21, 0), 9);  // returns: the walk ended
  EXPECT_GT(key, 0);
  EXPECT_FALSE(Has(watched));
  EXPECT_TRUE(Has(stuck));
  EXPECT_TRUE(Has(unwatched));
  EXPECT_TRUE(Has(otherGroup));
}

TEST_F(RecordingsTest, PlaybackStoresResumeAndUnwatchedOfTheFirstRecordingWithThePath) {
  const std::int32_t a = Add("a.mpg", At(2004, 3, 1, 22, 0), 0, 1);
  const std::int32_t b = Add("b.mpg", At(2004, 3, 1, 22, 0), 0, 1);
  PlaybackMarks m = SaveResumePosition(c_, "C:\\Rec\\a.mpg", 79, 100, false);
  EXPECT_EQ(m.key, a);
  CCatalogContent out;
  ASSERT_TRUE(c_.GetContent(a, &out, 1));
  EXPECT_EQ(out.resume, 79);
  EXPECT_EQ(out.unwatched, 1);
  m = SaveResumePosition(c_, "C:\\Rec\\a.mpg", 80, 100, true);
  ASSERT_TRUE(c_.GetContent(a, &out, 1));
  EXPECT_EQ(out.resume, 0);
  EXPECT_EQ(out.unwatched, 0);
  SaveResumePosition(c_, "C:\\Rec\\b.mpg", 300, 0, false);
  ASSERT_TRUE(c_.GetContent(b, &out, 1));
  EXPECT_EQ(out.resume, 300);
  EXPECT_EQ(SaveResumePosition(c_, "C:\\Rec\\A.MPG", 1, 2, true).key, -1);  // compared with case
}

// Recordings the program deletes on its own (expired at the start, the watched episodes of a
// renewed series) leave the disk only once the catalogue on disk no longer names them: when
// another program has saved the catalogue meanwhile, this one cannot save, and every record
// and file stays.
struct OwnDeletion {
  const char* name;
  bool renewal;
  bool foreignSave;  // another program saved the file since it was read
};
constexpr OwnDeletion kOwnDeletions[] = {
    {"expired", false, false},
    {"expired, catalogue saved elsewhere", false, true},
    {"renewed away", true, false},
    {"renewed away, catalogue saved elsewhere", true, true},
};

class OwnDeletionTest : public RecordingsTest, public ::testing::WithParamInterface<OwnDeletion> {};

TEST_P(OwnDeletionTest, FilesGoOnlyOnceTheCatalogueIsSavedWithoutThem) {
  const OwnDeletion& c = GetParam();
  SCOPED_TRACE(c.name);
  constexpr const char* kCatalogue = "C:\\Work\\video.dat";
  const std::int32_t old = Add("old.mpg", At(2004, 3, 1, 22, 0), c.renewal ? 0 : 7, 0);
  Put("C:\\Rec\\old.EPG");
  if (c.renewal) JoinSeries(old, 30);
  ASSERT_TRUE(c_.Save());
  const std::string saved = *plat::fs::ReadFile(kCatalogue);
  ASSERT_NE(saved.find("old.mpg"), std::string::npos);
  const std::string foreign = saved + "\n";
  if (c.foreignSave) Put(kCatalogue, foreign);

  if (c.renewal) {
    EXPECT_GT(FileEpisode("next", At(2004, 3, 8, 22, 0), 30), 0);  // filed either way
  } else {
    const ExpiryRun run = DeleteExpiredRecordings(c_, At(2004, 3, 9, 0, 0), false);
    EXPECT_EQ(run.deleted, c.foreignSave ? 0 : 1);
    EXPECT_EQ(run.notSaved, c.foreignSave);
  }

  const std::string onDisk = *plat::fs::ReadFile(kCatalogue);
  // By its file: the next recording may be filed under the key the old one left free.
  const auto kept = [&] {
    for (const CCatalogContent& content : c_.Contents())
      if (content.fileName == "old.mpg") return true;
    return false;
  };
  if (c.foreignSave) {
    // The other program's catalogue is left as it is, and nothing it names is gone.
    EXPECT_EQ(onDisk, foreign);
    EXPECT_TRUE(kept());
    EXPECT_TRUE(plat::fs::Exists("C:\\Rec\\old.mpg"));
    EXPECT_TRUE(plat::fs::Exists("C:\\Rec\\old.EPG"));
  } else {
    // Saved at once: a stop right after cannot leave a catalogue that names lost files.
    EXPECT_EQ(onDisk.find("old.mpg"), std::string::npos);
    EXPECT_FALSE(kept());
    EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\old.mpg"));
    EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\old.EPG"));
  }
}

INSTANTIATE_TEST_SUITE_P(Recordings, OwnDeletionTest, ::testing::ValuesIn(kOwnDeletions),
                         [](const ::testing::TestParamInfo<OwnDeletion>& info) {
                           return std::string(info.param.renewal ? "Renewal" : "Expiry") +
                                  (info.param.foreignSave ? "SavedElsewhere" : "Saved");
                         });

}  // namespace
}  // namespace libactions
