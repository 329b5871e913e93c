// The slot's reading of a reservation: the source and remote number of the channel field and
// channel name, the quality and period indexes, the file name (real strftime in a fixed time
// zone), and the record written back for the scheduler's comparisons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/main_window/recording/reservation_slot.h"
#include "platform/base/time.h"

namespace {

// With the top bit set, bits 25 to 30 hold the channel, and the rest, top bit included, is the
// remote number: 12 << 25 with 0x1234 gives channel 12 and remote 0x80001234, whatever the name
// says. Without it the remote number is 0, and the channel name tells the two inputs apart where
// the field is 17 for both.
TEST(SlotRulesTest, ChannelCodeAndRemoteNumber) {
  struct Case {
    std::uint32_t field;
    const char* name;
    DWORD channel;
    int remote;
  } const cases[] = {
      {12, "NHK", 12, 0},
      {0x00030012, "NHK", 0x12, 0},  // the low 16 bits
      {17, "コンポジット入力", shell::kCompositeInput, 0},
      {17, "S端子入力", shell::kSvideoInput, 0},
      {0x80000000u | (12u << 25) | 0x1234u, "NHK", 12, static_cast<int>(0x80001234u)},
      {0x80000000u | (63u << 25) | 0x01FFFFFFu, "コンポジット入力", 63, static_cast<int>(0x81FFFFFFu)},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a 0 afterwards shows that the function wrote it.
    int remote = -1;
    EXPECT_EQ(shell::SlotChannelCode(static_cast<std::int32_t>(c.field), c.name, &remote), c.channel) << c.field;
    EXPECT_EQ(remote, c.remote) << c.field;
  }
  // Stored qualities count from 1 and indexes from 0, so 10 gives 9; values outside 1 to 10 fall
  // back to index 0.
  const int qualities[][2] = {{0, 0}, {1, 0}, {2, 1}, {10, 9}, {11, 0}, {-2, 0}};
  for (auto [quality, index] : qualities) EXPECT_EQ(shell::QualityIndexOf(quality), index) << quality;
  const int periods[][2] = {{0, 0}, {1, 0}, {6, 5}, {7, 0}};
  for (auto [period, index] : periods) EXPECT_EQ(shell::PeriodIndexOf(period), index) << period;
}

// Pins the process to Tokyo time, since the expected names hold local times, and puts the earlier
// zone back for the tests that follow.
class FileNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (tz) savedTz_ = tz;
    // Keeps an unset TZ apart from an empty one, so that TearDown can unset it again.
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadTz_) ::setenv("TZ", savedTz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  std::string savedTz_;
  bool hadTz_ = false;
};

// The start as the clock gives it (seconds since 1970 in Tokyo's time), named by the source
// and the tuner.
TEST_F(FileNameTest, NamedByStartSourceAndTuner) {
  struct Case {
    std::int64_t unix;
    DWORD channel;
    int tuner;
    const char* name;
  } const cases[] = {
      {1904644800, 12, 2, "20300510-2100-12-02.mpg"},  // 2030-05-10 12:00 UTC
      {1904644800, shell::kCompositeInput, 1, "20300510-2100-v1-01.mpg"},
      {1904644800, shell::kSvideoInput | 1, 2, "20300510-2100-s1-02.mpg"},
      {1904644800, 3, 1, "20300510-2100-03-01.mpg"},  // two digits at least
      {1904644800, 123, 1, "20300510-2100-123-01.mpg"},
      {1904661540, 1, 1, "20300511-0139-01-01.mpg"},  // past midnight
      {1904569140, 8, 1, "20300509-2359-08-01.mpg"},
      {1924905600, 1, 1, "20301231-0900-01-01.mpg"},  // 2030-12-31 00:00 UTC
  };
  // 1904644800 is 12:00 UTC and therefore 21:00 in Tokyo; 16740 s more is 4 h 39 min, which moves
  // the name to 0139 of the next day.
  for (const Case& c : cases)
    EXPECT_EQ(shell::RecordingFileName(plat::LocalTimeFromUnix(c.unix), c.channel, c.tuner), c.name) << c.unix;
}

// Sends one reservation through the slot and back, and expects the record to match the source
// except for the channel, which returns as the input's code instead of 17.
TEST(SlotRulesTest, ReservationTakenAndWrittenBack) {
  guide::OwnedReservation source;
  source.start() = guide::ToBlock(plat::MakeSystemTime(2030, 5, 10, 23, 30, 0));
  source.end() = guide::ToBlock(plat::MakeSystemTime(2030, 5, 11, 0, 30, 0));
  EpgReservation& r = source.rec();
  r.channel = 17;
  r.quality = kEpgQualityDvdHigh;
  r.period = kEpgPeriodWeekly;
  r.updateStamp = 1234;
  r.expiryDays = 7;
  r.tunerId = kEpgTunerSecond;
  guide::SetFieldUtf8(r.title, "深夜の番組");
  guide::SetFieldUtf8(r.channelName, "S端子入力");
  guide::SetFieldUtf8(r.text, "ドラマ");
  shell::ReservationSlot slot = shell::EmptySlot(plat::MakeSystemTime(2030, 5, 10, 12, 0, 0), 1026, 128);
  // An empty slot starts 3650 days ahead; the leap days of 2032, 2036 and 2040 turn 10 May into 7
  // May.
  EXPECT_EQ(plat::FormatSystemTime(slot.start, "%Y-%m-%d %H:%M:%S"), "2040-05-07 12:00:00");
  shell::TakeReservation(slot, r);
  EXPECT_EQ(slot.channel, shell::kSvideoInput);
  EXPECT_EQ(slot.quality, 8);
  EXPECT_EQ(slot.period, 2);
  EXPECT_EQ(slot.title, "深夜の番組");
  EXPECT_EQ(slot.text, "ドラマ");
  EXPECT_EQ(slot.value236, 1234);
  EXPECT_EQ(slot.value304, 7);
  // Timer and tuner id still come from EmptySlot: taking a reservation leaves them alone.
  EXPECT_EQ(slot.timerId, 1026u);
  EXPECT_EQ(slot.tunerId, 128);

  guide::OwnedReservation back;
  // Set to a real block first, so that the null expected below proves the fill cleared it.
  EpgTimeBlock remind{};
  back.rec().remind = &remind;
  shell::FillRecordFromSlot(slot, kEpgTunerSecond, back.rec());
  const EpgReservation& b = back.rec();
  EXPECT_EQ(guide::CompareBlocks(back.start(), source.start()), 0);
  EXPECT_EQ(guide::CompareBlocks(back.end(), source.end()), 0);
  EXPECT_EQ(back.start().dayOfWeek, 6);  // a Friday, 1 = Sunday
  EXPECT_EQ(b.remind, nullptr);
  EXPECT_EQ(b.channel, static_cast<std::int32_t>(shell::kSvideoInput));
  EXPECT_EQ(b.quality, kEpgQualityDvdHigh);
  EXPECT_EQ(b.period, kEpgPeriodWeekly);
  EXPECT_EQ(b.tunerId, kEpgTunerSecond);
  EXPECT_EQ(b.autoMarker, 0);
  // The whole field is compared, so the bytes behind the text's end have to match as well.
  EXPECT_EQ(std::memcmp(b.title, r.title, sizeof b.title), 0);
  EXPECT_EQ(std::memcmp(b.channelName, r.channelName, sizeof b.channelName), 0);
  EXPECT_EQ(std::memcmp(b.text, r.text, sizeof b.text), 0);
}

}  // namespace
