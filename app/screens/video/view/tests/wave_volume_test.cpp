/*
 * Exercises saving and restoring the wave output volume against an in-memory mixer. Each test sets
 * a volume through the waveOut calls, runs Save and Restore, then reads the volume back or looks
 * at the collected error reports.
 */
#include "app/screens/video/view/wave_volume.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/mixer/memory_mixer.h"
#include "platform/mixer/wave_out.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class WaveVolumeTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    plat::mixer::UseMemoryMixer({plat::mixer::DefaultCard()});
  }
  void TearDown() override {
    // The mixer choice is not held by the fixture, so it must be undone here or later tests would
    // keep the memory mixer.
    plat::mixer::UseSystemMixer();
    MachineRootTest::TearDown();
  }
  static DWORD Volume() {
    DWORD v = 0;
    EXPECT_EQ(waveOutGetVolume(0, &v), MMSYSERR_NOERROR);
    return v;
  }
  std::vector<std::string> reports;
  std::function<void(const std::string&)> report = [this](const std::string& t) { reports.push_back(t); };
};

// The DVD screen saves the volume, another screen puts it back, also when it was all the way down.
TEST_F(WaveVolumeTest, SavedVolumeComesBackEvenWhenZero) {
  // The value packs two channels: 0x80004000 is left 0x4000, right 0x8000. Zero is a valid saved
  // volume, so it cannot double as the mark for nothing saved.
  for (DWORD saved : {0x80004000u, 0u}) {
    video::WaveVolume wave;
    ASSERT_EQ(waveOutSetVolume(0, saved), MMSYSERR_NOERROR);
    wave.Save(true, report);
    ASSERT_EQ(waveOutSetVolume(0, 0x12341234), MMSYSERR_NOERROR);
    wave.Restore(true, report);
    EXPECT_EQ(Volume(), saved);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(WaveVolumeTest, OnlyWithDigitalOutputOnAndAfterASave) {
  video::WaveVolume wave;
  ASSERT_EQ(waveOutSetVolume(0, 0x1000), MMSYSERR_NOERROR);
  wave.Restore(true, report);  // nothing saved yet
  EXPECT_EQ(Volume(), 0x1000u);
  wave.Save(false, report);
  EXPECT_FALSE(wave.HasSaved());
  wave.Save(true, report);
  ASSERT_EQ(waveOutSetVolume(0, 0x2000), MMSYSERR_NOERROR);
  wave.Restore(false, report);
  EXPECT_EQ(Volume(), 0x2000u);
  EXPECT_TRUE(reports.empty());
}

TEST_F(WaveVolumeTest, FailuresAreReportedAndKeepTheSavedVolume) {
  video::WaveVolume wave;
  ASSERT_EQ(waveOutSetVolume(0, 0x3000), MMSYSERR_NOERROR);
  wave.Save(true, report);
  // With no card in the mixer both waveOut calls fail. The second Save reports its error and
  // leaves 0x3000 stored, then Restore adds the other message.
  plat::mixer::UseMemoryMixer({});
  wave.Save(true, report);
  wave.Restore(true, report);
  EXPECT_EQ(reports, (std::vector<std::string>{"Wave Out Get Volume Error!!", "Wave Out Set Volume Error!!"}));
  EXPECT_EQ(wave.Saved(), 0x3000u);
}

}  // namespace
