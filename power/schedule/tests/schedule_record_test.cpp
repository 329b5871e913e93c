/*
 * Checks how a record's start and end move to the next occurrence, and what loading an entry
 * folder does to the files in it. The date cases call NextOccurrence directly. The folder cases
 * write files, load them at a fixed time, then compare the returned records with the names and
 * bytes left on disk. The fixture's directory listing is defined here too.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "power/schedule/tests/schedule_fixture.h"

namespace wakeup_test {

// Names starting with a dot are skipped: the . and .. entries and the lock file the schedule keeps
// in this folder. A folder that cannot be opened gives an empty list, the same as an empty one.
std::vector<std::string> ScheduleFolderTest::Files() const {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

using plat::MakeSystemTime;
using wakeup::Record;

// Seconds are dropped, so two times within one minute compare equal.
std::string Stamp(const SYSTEMTIME& t) { return plat::FormatSystemTime(t, "%Y-%m-%d %H:%M"); }

// Expected dates from Python's datetime (a real calendar).
TEST(NextOccurrence, RepetitionAcrossMonthYearEndsAndLeapDays) {
  struct Case {
    const char* what;
    SYSTEMTIME start;
    int repeat;
    SYSTEMTIME now;
    const char* start2;
    const char* end2;
    int dow;
  };
  // Each row is a 60-minute entry. In the Monday to Friday row the start, Friday 31 January 2025,
  // is past on Saturday 1 February; that day and Sunday are skipped, which gives Monday 3
  // February, day 1.
  const Case cases[] = {
      {"daily into 29 Feb", MakeSystemTime(2024, 2, 28, 20, 0), 2, MakeSystemTime(2024, 2, 29, 19, 0),
       "2024-02-29 20:00", "2024-02-29 21:00", 4},
      {"daily past 29 Feb", MakeSystemTime(2024, 2, 28, 20, 0), 2, MakeSystemTime(2024, 2, 29, 21, 0),
       "2024-03-01 20:00", "2024-03-01 21:00", 5},
      {"daily, no 29 Feb", MakeSystemTime(2023, 2, 28, 20, 0), 2, MakeSystemTime(2023, 3, 1, 10, 0), "2023-03-01 20:00",
       "2023-03-01 21:00", 3},
      {"weekly across the year end", MakeSystemTime(2024, 12, 26, 20, 0), 3, MakeSystemTime(2025, 1, 1, 0, 0),
       "2025-01-02 20:00", "2025-01-02 21:00", 4},
      {"Monday to Friday after a Friday", MakeSystemTime(2025, 1, 31, 20, 0), 4, MakeSystemTime(2025, 2, 1, 0, 0),
       "2025-02-03 20:00", "2025-02-03 21:00", 1},
      {"weekend after a Sunday", MakeSystemTime(2024, 12, 29, 20, 0), 6, MakeSystemTime(2024, 12, 30, 0, 0),
       "2025-01-04 20:00", "2025-01-04 21:00", 6},
      {"Monday to Saturday after a Saturday", MakeSystemTime(2024, 8, 31, 20, 0), 5, MakeSystemTime(2024, 9, 1, 10, 0),
       "2024-09-02 20:00", "2024-09-02 21:00", 1},
      {"future start stays", MakeSystemTime(2030, 1, 1, 20, 0), 2, MakeSystemTime(2024, 1, 1, 0, 0), "2030-01-01 20:00",
       "2030-01-01 21:00", 2},
  };
  for (const Case& c : cases) {
    Record r = MakeRecord(c.start, 60, c.repeat);
    EXPECT_EQ(wakeup::NextOccurrence(c.now, r), 0) << c.what;
    EXPECT_EQ(Stamp(r.start()), c.start2) << c.what;
    EXPECT_EQ(Stamp(r.end()), c.end2) << c.what;
    EXPECT_EQ(r.start().wDayOfWeek, c.dow) << c.what;  // 0 = Sunday, as written
  }
  Record overMidnight = MakeRecord(MakeSystemTime(2024, 12, 31, 23, 30), 60, 2);
  wakeup::NextOccurrence(MakeSystemTime(2025, 1, 1, 12, 0), overMidnight);
  EXPECT_EQ(Stamp(overMidnight.start()), "2025-01-01 23:30");
  EXPECT_EQ(Stamp(overMidnight.end()), "2025-01-02 00:30");
  Record once = MakeRecord(MakeSystemTime(2025, 1, 1, 12, 0), 60, 1);
  // For a one-off the start decides: one second past 12:00 returns 1 though the end is 13:00, and
  // exactly 12:00 still returns 0.
  EXPECT_EQ(wakeup::NextOccurrence(MakeSystemTime(2025, 1, 1, 12, 0, 1), once), 1);
  EXPECT_EQ(wakeup::NextOccurrence(MakeSystemTime(2025, 1, 1, 12, 0, 0), once), 0);
}

TEST_F(ScheduleFolderTest, LoadConvertsMovesAndDeletes) {
  const SYSTEMTIME now = MakeSystemTime(2025, 3, 10, 21, 0);
  wakeup::EntryFolder entries(folder);
  // A daily entry from yesterday 20:00, in the older form of kind 1 with repetition 1.
  Record old = MakeRecord(MakeSystemTime(2025, 3, 9, 20, 0), 60, 1, 1);
  old.bytes[wakeup::kMarkAt] = 0;
  const std::int32_t converted = old.Int(wakeup::kConvertedAt);
  wakeup::WriteRecordFile(folder + "20250309200000.wkm", old);
  // Kind 8 already in the current form: stays once, and it is over.
  Record past = MakeRecord(MakeSystemTime(2025, 3, 10, 20, 59, 59), 1, 1, 8);
  past.bytes[wakeup::kMarkAt] = 1;
  // It started one second before now and ends at 21:00:59, yet counts as over. The upper-case
  // extension must be recognised for the file to be deleted.
  wakeup::WriteRecordFile(folder + "20250310205959.WKM", past);
  // A short file and a file under another name.
  plat::testing::WriteFile(folder + "20250311000000.wkm", "short");
  // Its start, 12 March 08:00, is also where the clash entry lands. Both are kept: this one's file
  // does not bear the name of that start.
  Record future = MakeRecord(MakeSystemTime(2025, 3, 12, 8, 0), 30);
  wakeup::WriteRecordFile(folder + "renamed-by-hand.wkm", future);
  // A daily entry that would move onto another entry's file does not replace it: it moves on
  // to the next day.
  Record clash = MakeRecord(MakeSystemTime(2025, 3, 8, 8, 0), 30, 2);
  wakeup::WriteRecordFile(folder + "20250308080000.wkm", clash);
  Record target = MakeRecord(MakeSystemTime(2025, 3, 11, 8, 0), 30, 7);
  // MakeRecord gives byte 100 the value 0xBF in every record, so 0xEE shows whether the clash
  // entry wrote over this file.
  target.bytes[100] = 0xEE;
  wakeup::WriteRecordFile(folder + "20250311080000.wkm", target);

  std::vector<Record> loaded = entries.Load(now);
  // Of six files, the past entry is deleted and the short one stays on disk but yields no record.
  // The results follow the original file names, not the new dates: the clash entry from 8 March
  // comes first though it now starts on 12 March.
  ASSERT_EQ(loaded.size(), 4u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"20250311000000.wkm", "20250311080000.wkm", "20250311200000.wkm",
                                               "20250312080000.wkm", "renamed-by-hand.wkm"}));
  EXPECT_EQ(plat::testing::ReadFile(folder + "20250311080000.wkm")[100], char(0xEE));
  EXPECT_EQ(Stamp(loaded[0].start()), "2025-03-12 08:00");
  EXPECT_EQ(Stamp(loaded[2].start()), "2025-03-11 08:00");
  EXPECT_EQ(plat::testing::ReadFile(folder + "20250312080000.wkm"),
            std::string(loaded[0].bytes.begin(), loaded[0].bytes.end()));
  const Record& moved = loaded[1];  // 20250309200000.wkm, found after the clash
  EXPECT_EQ(Stamp(moved.start()), "2025-03-11 20:00");
  EXPECT_EQ(moved.Int(wakeup::kRepeatAt), 2);
  EXPECT_EQ(moved.Int(wakeup::kConvertedAt), converted + 1);
  EXPECT_EQ(moved.bytes[wakeup::kMarkAt], 1);
  // Every caller byte survives the conversion and the move.
  for (std::size_t i = 36; i < wakeup::kRecordSize - 1; ++i) {
    // The conversion changes the repetition and adds one to the number at kConvertedAt, so both
    // must lie outside the compared bytes. If the record layout changes, these bounds must change
    // with it.
    if (i >= 636 && i < 648) continue;
    ASSERT_EQ(moved.bytes[i], old.bytes[i]) << i;
  }
  std::string onDisk = plat::testing::ReadFile(folder + "20250311200000.wkm");
  ASSERT_EQ(onDisk.size(), wakeup::kRecordSize);
  EXPECT_EQ(std::memcmp(onDisk.data(), moved.bytes.data(), wakeup::kRecordSize), 0);
  // Loaded at 19:00 the same entry moves to today 20:00.
  Record again = MakeRecord(MakeSystemTime(2025, 3, 9, 20, 0), 60, 2);
  EXPECT_EQ(wakeup::NextOccurrence(MakeSystemTime(2025, 3, 10, 19, 0), again), 0);
  EXPECT_EQ(Stamp(again.start()), "2025-03-10 20:00");
}

// An entry file left behind by a host that ended before it moved the entry on, while
// another host did: the entry is moved once, its old file goes, and it is loaded once.
TEST_F(ScheduleFolderTest, LoadFindsAnEntryMovedByAnotherHost) {
  Record daily = MakeRecord(MakeSystemTime(2025, 3, 9, 20, 0), 60, 2);
  daily.bytes[wakeup::kMarkAt] = 1;
  wakeup::WriteRecordFile(folder + "20250309200000.wkm", daily);
  // A copy of daily, so the file at 11 March 20:00 holds the same entry and not a rival: the old
  // one must not step on to 12 March.
  Record moved = daily;
  wakeup::NextOccurrence(MakeSystemTime(2025, 3, 10, 21, 0), moved);
  wakeup::WriteRecordFile(folder + "20250311200000.wkm", moved);
  std::vector<Record> loaded = wakeup::EntryFolder(folder).Load(MakeSystemTime(2025, 3, 10, 21, 0));
  EXPECT_EQ(Files(), std::vector<std::string>{"20250311200000.wkm"});
  ASSERT_FALSE(loaded.empty());
  for (const Record& r : loaded) EXPECT_EQ(Stamp(r.start()), "2025-03-11 20:00");
}

TEST_F(ScheduleFolderTest, MissingFolderStoresNothing) {
  wakeup::EntryFolder entries(path("nowhere/TVscd/"));
  Record r = MakeRecord(MakeSystemTime(2030, 1, 1, 8, 0), 30);
  entries.Write(r);
  // Write sets the mark and the status in the caller's record even when there is no folder to
  // store it in.
  EXPECT_EQ(r.bytes[wakeup::kMarkAt], 1);
  EXPECT_EQ(r.Int(wakeup::kStatusAt), 0);
  EXPECT_TRUE(entries.Load(MakeSystemTime(2025, 1, 1)).empty());
}

}  // namespace
}  // namespace wakeup_test
