/*
 * Pins the rate tables, the availability flag and the tuner mapping to literal expected values.
 * Each test walks a table of inputs, so a changed rate or id has to be changed here as well.
 * Settings are built in memory and the settings store is not touched.
 */
#include <gtest/gtest.h>

#include "app/screens/guide/quality/quality.h"

namespace guide {
namespace {

// The arguments after the chip type run audio, NH, HH, LH, which is not the order of the struct's
// fields.
QualitySettings Settings(int chip, DWORD audio, DWORD nh, DWORD hh, DWORD lh) {
  QualitySettings s;
  s.hasVideoView = true;
  s.encoderChipType = chip;
  s.recAudio = audio;
  s.trqNHBitrate = nh;
  s.trqHHBitrate = hh;
  s.trqLHBitrate = lh;
  return s;
}

TEST(GuideQuality, DataRateByChipSettingsAndIndex) {
  struct Case {
    QualitySettings s;
    // Index 10 lies past the rated ones and reaches the default branches: 1800 for chip type 3,
    // 1600 for the others.
    int rates[11];  // quality index 0..10
  } cases[] = {
      {Settings(3, 1, 1, 1, 1), {1800, 3424, 1304, 564, 1800, 3424, 1304, 1800, 3424, 1304, 1800}},
      {Settings(3, 0, 1, 1, 1), {1780, 3400, 1296, 564, 1780, 3400, 1296, 1800, 3424, 1304, 1800}},
      {Settings(3, 1, 0, 0, 0), {1504, 2612, 896, 564, 1504, 3424, 896, 1504, 3424, 896, 1800}},
      {Settings(3, 0, 0, 0, 0), {1500, 2596, 892, 564, 1500, 3400, 892, 1504, 3424, 896, 1800}},
      // Only 1 selects the other rate of the high and long-time choices; any non-zero the
      // standard one.
      {Settings(3, 1, 2, 2, 2), {1800, 2612, 896, 564, 1800, 3424, 896, 1800, 3424, 896, 1800}},
      {Settings(1, 1, 0, 1, 1), {1400, 3200, 1200, 460, 1400, 2400, 1200, 1400, 2400, 1200, 1600}},
      {Settings(1, 0, 1, 0, 0), {1600, 2400, 800, 460, 1600, 2400, 800, 1600, 2400, 800, 1600}},
      {Settings(0, 1, 2, 1, 0), {2000, 3200, 800, 460, 2000, 2400, 800, 2000, 2400, 800, 1600}},
      {Settings(4, 1, 3, 0, 1), {1600, 2400, 1200, 460, 1600, 2400, 1200, 1600, 2400, 1200, 1600}},
  };
  for (const Case& c : cases) {
    for (unsigned q = 0; q <= 10; ++q) {
      EXPECT_EQ(GetQualityDataRate(q, c.s), c.rates[q])
          << "chip " << c.s.encoderChipType << " audio " << c.s.recAudio << " NH " << c.s.trqNHBitrate << " HH "
          << c.s.trqHHBitrate << " LH " << c.s.trqLHBitrate << " q " << q;
    }
  }
  // With a view these settings would give 1800, 564, 1304 and 1800 for the four indexes below, so
  // 1600 shows that the missing view is tested before the index.
  QualitySettings noView = Settings(3, 1, 1, 1, 1);
  noView.hasVideoView = false;
  for (unsigned q : {0u, 3u, 9u, 200u}) EXPECT_EQ(GetQualityDataRate(q, noView), 1600);
}

TEST(GuideQuality, Availability) {
  //                       q: 0  1  2  3  4  5  6  7  8  9  10
  const bool standardZero[] = {1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0};
  const bool standardSet[] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0};
  for (unsigned q = 0; q <= 10; ++q) {
    // Chip type, audio, HH and LH differ between this row and the next two, yet only the zero NH
    // value may change the answer, and only for indexes 0, 4 and 7.
    EXPECT_EQ(IsQualityAvailable(q, Settings(3, 1, 0, 1, 1)), standardZero[q]) << q;
    EXPECT_EQ(IsQualityAvailable(q, Settings(1, 0, 1, 0, 0)), standardSet[q]) << q;
    EXPECT_EQ(IsQualityAvailable(q, Settings(1, 0, 2, 0, 0)), standardSet[q]) << q;
  }
}

TEST(GuideQuality, TunerIdsAndIndexes) {
  const struct {
    int index;
    int id;
  } ids[] = {{0, 8}, {1, 1}, {2, 128}, {3, 0}, {-1, 0}};
  for (const auto& c : ids) EXPECT_EQ(GetTunerId(c.index), c.id) << c.index;

  const struct {
    int id;
    int tunerCount;
    int index;
  } indexes[] = {
      {8, 2, 0}, {1, 2, 1}, {128, 2, 2}, {128, 1, 0},  // the second tuner is not counted with one tuner
      {8, 0, 0}, {1, 0, 0}, {0, 2, 0},                 // no id matches: 0, which is also the memo index
      {5, 2, 0},
  };
  // Id 0 with a count of 2 is a true miss, as the search ends before index 3, whose id is 0.
  for (const auto& c : indexes) EXPECT_EQ(GetTunerIndex(c.id, c.tunerCount), c.index) << c.id << "/" << c.tunerCount;
}

}  // namespace
}  // namespace guide
