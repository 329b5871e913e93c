// The capacity estimate: rates, minutes per destination, the row accounting and the answers
// the recording slots take, over a fake free-space source and a real file system.
#include <sys/statvfs.h>

#include "app/screens/guide/reserve/capacity.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "platform/base/time.h"
#include "platform/fs/paths.h"

namespace guide::testing {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(CapacityRates, BytesPerMinuteForBothChipsAndTheSettings) {
  struct Case {
    int chip;
    DWORD nh, hh, lh, audio;
    unsigned q;
    std::uint64_t bytesPerMinute;
  } cases[] = {
      {3, 1, 0, 0, 1, 0, 37069440},  // (1800 MiB/400 + 224000) * 60 / 8
      {0, 1, 0, 0, 1, 0, 32897280},  // (1600 MiB/400 + 192000) * 60 / 8
      {3, 0, 0, 0, 0, 0, (1500u * 1048576u / 400 + 192000) * 60 / 8},
      {3, 1, 1, 0, 1, 1, (3424u * 1048576u / 400 + 224000) * 60 / 8},
      {3, 1, 0, 1, 0, 2, (1296u * 1048576u / 400 + 192000) * 60 / 8},
      {3, 1, 0, 0, 1, 3, (564u * 1048576u / 400 + 192000) * 60 / 8},
      {0, 2, 0, 0, 1, 0, (2000u * 1048576u / 400 + 192000) * 60 / 8},
      {0, 1, 0, 0, 1, 3, (460u * 1048576u / 400 + 224000) * 60 / 8},
      {0, 1, 1, 1, 1, 9, (1200u * 1048576u / 400 + 192000) * 60 / 8},
  };
  for (const Case& c : cases) {
    FakeRecorder recorder;
    recorder.videoView = true;
    recorder.chip = c.chip;
    FakeDisks disks;
    CapacityEstimate estimate(recorder, disks);
    CapacitySettings s;
    s.quality = {true, c.chip, c.nh, c.hh, c.lh, c.audio};
    estimate.Refresh(s, false);
    EXPECT_EQ(estimate.Rate(c.q), c.bytesPerMinute) << "chip " << c.chip << " q " << c.q;
  }
}

class CapacityTest : public ReserveTest {
 protected:
  CapacitySettings Settings() const {
    CapacitySettings s;
    s.recordDir1 = "C:\\Record";
    s.recordDir2 = "D:\\Record2";
    s.dvdRamDrive = 4;  // E:
    s.programFolder = "C:\\Program";
    return s;
  }
  // Free bytes that hold `minutes` of quality 0 (rate 32897280 without a video view: 1600 + 192000).
  static std::uint64_t MinutesOfQ0(int minutes) { return 32897280ull * static_cast<std::uint64_t>(minutes); }
  EpgReservation Row(int q, int fromHour, int fromMinute, int toHour, int toMinute) {
    rows_.push_back(Make({kEpgTunerFirst, At(10, fromHour, fromMinute), At(10, toHour, toMinute), 1, q + 1}));
    return rows_.back()->rec();
  }
  std::vector<ReservationPtr> rows_;
};

TEST_F(CapacityTest, MinutesOfEachDestinationAndTheChosenFolder) {
  disks.exists = {"C:\\Record", "D:\\Record2", "E:\\", "C:\\Program"};
  disks.free = {{"C", MinutesOfQ0(100)}, {"D", MinutesOfQ0(300)}, {"E", MinutesOfQ0(50)}};
  CapacityEstimate estimate(recorder, disks);
  estimate.Refresh(Settings(), true);
  EXPECT_EQ(estimate.firstFolderMinutes[0], 100);
  EXPECT_EQ(estimate.secondFolderMinutes[0], 300);
  EXPECT_EQ(estimate.dvdRamMinutes[0], 50);
  // Without a video view the DVD is measured on the DVD-RAM drive.
  EXPECT_EQ(estimate.dvdMinutes[0], 50);
  EXPECT_EQ(estimate.firstFolderMinutes[2], static_cast<int>(MinutesOfQ0(100) / estimate.Rate(2)));

  struct Case {
    int hours;
    int folder;  // 1 first, 0 second
  } cases[] = {{1, 1}, {2, 0}, {5, 0}, {6, 1}};  // 6 hours fit nowhere: the first folder all the same
  for (const Case& c : cases) {
    EXPECT_EQ(estimate.ChooseRecordFolder(At(10, 13, 0), At(10, 13 + c.hours, 0), 0), c.folder) << c.hours;
  }
  EXPECT_TRUE(estimate.HasRecordFolderSpace(At(10, 13, 0), At(10, 14, 40), 0, "C:\\Record"));
  EXPECT_FALSE(estimate.HasRecordFolderSpace(At(10, 13, 0), At(10, 14, 41), 0, "C:\\Record"));
  EXPECT_TRUE(estimate.HasDvdSpace(At(10, 13, 0), At(10, 13, 50), 0));
  EXPECT_FALSE(estimate.HasDvdSpace(At(10, 13, 0), At(10, 13, 51), 0));
}

TEST_F(CapacityTest, SecondFolderOnTheFirstFoldersDriveCountsNothing) {
  CapacitySettings s = Settings();
  s.recordDir2 = "c:\\Other";
  disks.exists = {"C:\\Record", "c:\\Other"};
  disks.free = {{"C", MinutesOfQ0(100)}, {"c", MinutesOfQ0(100)}};
  CapacityEstimate estimate(recorder, disks);
  estimate.Refresh(s, false);
  EXPECT_EQ(estimate.secondFolderMinutes[0], 0);
  EXPECT_EQ(estimate.ChooseRecordFolder(At(10, 13, 0), At(10, 15, 0), 0), 1);
}

TEST_F(CapacityTest, MissingRecordFolderMeasuresTheProgramsDrive) {
  CapacitySettings s = Settings();
  s.programFolder = "D:\\Program";
  disks.exists = {"D:\\Program"};
  disks.free = {{"D", MinutesOfQ0(42)}};
  CapacityEstimate estimate(recorder, disks);
  estimate.Refresh(s, false);
  EXPECT_EQ(estimate.firstFolderMinutes[0], 42);
}

// Rows are charged in start order to the destination they go to; each reads NG exactly when
// that destination cannot hold it.
TEST_F(CapacityTest, RowAccountingInStartOrder) {
  disks.exists = {"C:\\Record", "D:\\Record2", "E:\\"};
  disks.free = {{"C", MinutesOfQ0(200)}, {"D", MinutesOfQ0(60)}, {"E", 0}};
  CapacityEstimate estimate(recorder, disks);
  estimate.Refresh(Settings(), true);
  struct Case {
    EpgReservation row;
    const char* state;
  } cases[] = {
      {Row(0, 22, 0, 1, 0), "OK"},   // across midnight: 180 minutes of the first folder's 200
      {Row(0, 13, 0, 13, 50), "OK"}, // 50 minutes: only the second folder has them
      {Row(0, 14, 0, 14, 20), "OK"}, // 20 minutes: the first folder's last
      {Row(0, 15, 0, 15, 21), "NG"}, // 21 minutes fit neither (10 left in the second)
      {Row(9, 16, 0, 17, 0), "NG"},  // no DVD space at all
  };
  for (const Case& c : cases) EXPECT_EQ(estimate.AccountRow(c.row).state, c.state);
  EXPECT_NEAR(estimate.counters[0], -21, 1e-9);
  EXPECT_NEAR(estimate.counters[1], 10, 1e-9);

  // Long-time rows cost less than standard ones but are charged all the same: the folder
  // runs out after the minutes it really holds.
  recorder.videoView = true;
  recorder.chip = 3;
  CapacitySettings chip3 = Settings();
  chip3.quality = {true, 3, 1, 0, 0, 1};
  CapacityEstimate small(recorder, disks);
  disks.free["C"] = 37069440ull * 100;  // 100 minutes of quality 0
  disks.free["D"] = 0;
  small.Refresh(chip3, false);
  ASSERT_EQ(small.firstFolderMinutes[0], 100);
  EXPECT_EQ(small.AccountRow(Row(2, 10, 0, 12, 0)).state, "OK");   // 62.5 of 100
  EXPECT_EQ(small.AccountRow(Row(2, 12, 0, 13, 10)).state, "OK");  // 36.4 more
  EXPECT_EQ(small.AccountRow(Row(2, 13, 10, 13, 15)).state, "NG"); // 2.6 more do not fit

  EpgReservation memo = Row(0, 10, 0, 10, 1);
  memo.quality = kEpgQualityMemo;
  EXPECT_EQ(small.AccountRow(memo).size, "");
  const auto figures = small.AccountRow(Row(0, 10, 0, 11, 0));
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1fGB", static_cast<double>(small.Rate(0)) * 60 / 1073741824.0);
  EXPECT_EQ(figures.size, expected);
}

TEST_F(CapacityTest, DvdWithNoFreeBlocksHasNoSpace) {
  recorder.videoView = true;
  recorder.dvdBlocks = 0;
  CapacityEstimate estimate(recorder, disks);
  estimate.Refresh(Settings(), true);
  EXPECT_EQ(estimate.dvdMinutes[0], 0);
  EXPECT_FALSE(estimate.HasDvdSpace(At(10, 13, 0), At(10, 14, 0), 7));
  EXPECT_EQ(estimate.AccountRow(Row(7, 13, 0, 14, 0)).state, "NG");
  recorder.dvdBlocks = 2000000;  // about 3.8 GB
  EXPECT_TRUE(estimate.HasDvdSpace(At(10, 13, 0), At(10, 14, 0), 7));
}

// Measuring the DVD-RAM drive never unloads the DVD support while a pane records (the other
// tuner may be writing to the DVD); otherwise it frees it.
TEST_F(CapacityTest, DvdRamQueryLeavesTheSupportOfARecordingPane) {
  recorder.videoView = true;
  recorder.sdkLoaded = true;
  recorder.recording = true;
  CapacityEstimate estimate(recorder, disks);
  estimate.Refresh(Settings(), false);
  EXPECT_EQ(recorder.unloads, 0);
  EXPECT_TRUE(recorder.sdkLoaded);
  recorder.recording = false;
  estimate.Refresh(Settings(), false);
  EXPECT_GT(recorder.unloads, 0);
}

// The real source: statvfs of the drive table's folder for C:.
TEST_F(CapacityTest, FreeMinutesFollowTheFileSystem) {
  DiskSpace real;
  CapacityEstimate estimate(recorder, real);
  CapacitySettings s;
  s.recordDir1 = "C:\\";
  estimate.Refresh(s, false);
  const std::string host = plat::fs::ToHostPath("C:\\");
  struct statvfs st {};
  ASSERT_EQ(::statvfs(host.c_str(), &st), 0);
  const std::uint64_t free = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
  const auto expected = static_cast<double>(free / estimate.Rate(0));
  EXPECT_NEAR(estimate.firstFolderMinutes[0], expected, expected * 0.01 + 1);
  EXPECT_GT(estimate.firstFolderMinutes[0], 0);
}

}  // namespace
}  // namespace guide::testing
