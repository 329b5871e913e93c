/*
 * Checks the recording names against fixed moments given in UTC and read in several time zones.
 * Each expected name depends on the process-wide TZ variable, so a ZoneScope must be alive while a
 * name is built. The source always comes from a channel code, which brings the decoding of the
 * input kind under test too.
 */
#include "app/screens/video/tv/recording/recording_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace video {
namespace {

// Sets TZ for the test's life and puts the old value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ value before the next local-time conversion.
    tzset();
  }
  ~ZoneScope() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      // A variable that was not set before is removed again, since an empty TZ is not the same as
      // none.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// timegm reads the fields as UTC whatever TZ says, so the case table can be built before a zone is
// chosen.
std::int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return timegm(&t);
}

TEST(RecordingNames, OneTouchReservedContinuationAndInputs) {
  struct Case {
    const char* zone;
    std::int64_t at;
    int channelCode;
    int paneKind;
    bool continuation;
    const char* name;
  } cases[] = {
      // 2026-12-17 01:30:15 in Tokyo.
      {"Asia/Tokyo", Utc(2026, 12, 16, 16, 30, 15), 4, 1, false, "20261217-0130-04-01.mpg"},
      {"Asia/Tokyo", Utc(2026, 12, 16, 16, 30, 15), 4, 1, true, "20261217-013015-04-01.mpg"},
      {"Asia/Tokyo", Utc(2026, 12, 16, 16, 30, 15), 12, 2, false, "20261217-0130-12-02.mpg"},
      // Composite input 2 on the second tuner, and its continuation a little later.
      {"Asia/Tokyo", Utc(2026, 12, 16, 16, 30, 15), 0x40002, 2, false, "20261217-0130-v1-02.mpg"},
      {"Asia/Tokyo", Utc(2026, 12, 16, 17, 0, 59), 0x40002, 2, true, "20261217-020059-v1-02.mpg"},
      {"Asia/Tokyo", Utc(2026, 12, 16, 16, 30, 15), 0x50001, 1, false, "20261217-0130-s1-01.mpg"},
      {"Asia/Tokyo", Utc(2026, 12, 16, 16, 30, 15), 0x50001, 1, true, "20261217-013015-s1-01.mpg"},
      // A reservation at midnight, and one in a summer-time zone on the day the clocks go on.
      {"Asia/Tokyo", Utc(2026, 12, 31, 15, 0, 0), 8, 1, false, "20270101-0000-08-01.mpg"},
      {"Europe/Berlin", Utc(2026, 3, 29, 1, 0, 0), 6, 1, false, "20260329-0300-06-01.mpg"},
      {"UTC", Utc(2026, 3, 29, 1, 0, 0), 6, 1, false, "20260329-0100-06-01.mpg"},
  };
  for (const auto& c : cases) {
    // Made anew in each round, so the old zone is back before the next case sets its own. The
    // Berlin and UTC cases share one moment: 01:00 UTC is 03:00 in Berlin, as the clocks skip from
    // 02:00 to 03:00 just then.
    ZoneScope zone(c.zone);
    EXPECT_EQ(RecordingFileName(c.at, RecordingSource::FromChannelCode(c.channelCode), c.paneKind, c.continuation),
              c.name)
        << c.zone;
  }
}

TEST(RecordingNames, TheNameTheEngineAsksForIsToTheSecond) {
  ZoneScope zone("Asia/Tokyo");
  const std::int64_t at = Utc(2026, 12, 16, 16, 30, 15);
  // The engine's name ends after the channel, with no pane kind.
  EXPECT_EQ(EngineRequestFileName(at, RecordingSource::FromChannelCode(4)), "20261217-013015-04.mpg");
  EXPECT_EQ(EngineRequestFileName(at, RecordingSource::FromChannelCode(0x40001)), "20261217-013015-v1.mpg");
  EXPECT_EQ(EngineRequestFileName(at, RecordingSource::FromChannelCode(0x50001)), "20261217-013015-s1.mpg");
}

}  // namespace
}  // namespace video
