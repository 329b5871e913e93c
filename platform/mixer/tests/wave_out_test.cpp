/*
 * Checks the wave-out volume calls against cards held in memory, both through the calls and by
 * looking at the card's stored control values.
 */
#include "platform/mixer/wave_out.h"

#include <gtest/gtest.h>

#include "platform/mixer/memory_mixer.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using namespace plat::mixer;

// Has no SetUp of its own: each test installs the card it needs, and TearDown puts the system
// mixer back.
class WaveOutTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    UseSystemMixer();
    MachineRootTest::TearDown();
  }
};

// Left in the low word, right in the high word; a write reaches the speakers' control.
TEST_F(WaveOutTest, VolumeIsTheSpeakersVolumeControlPerChannel) {
  UseMemoryMixer({DefaultCard()});
  DWORD v = 0;
  ASSERT_EQ(waveOutGetVolume(0, &v), MMSYSERR_NOERROR);
  // The default card starts at full volume, 0xFFFF in both words.
  EXPECT_EQ(v, 0xFFFFFFFFu);
  ASSERT_EQ(waveOutSetVolume(0, 0x12340056), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetVolume(0, &v), MMSYSERR_NOERROR);
  EXPECT_EQ(v, 0x12340056u);
  EXPECT_EQ(MixerDevices()[0].destinations[0].controls[0].values, (std::vector<LONG>{0x56, 0x1234}));
}

TEST_F(WaveOutTest, NoDeviceOrNoVolumeIsAnError) {
  DWORD v = 7;
  UseMemoryMixer({});
  EXPECT_EQ(waveOutGetVolume(0, &v), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveOutSetVolume(0, 0), MMSYSERR_BADDEVICEID);
  // Speakers without any controls: the device exists, but there is no volume to find.
  Destination speakers;
  speakers.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  UseMemoryMixer({{"card", {speakers}}});
  EXPECT_EQ(waveOutGetVolume(0, &v), MMSYSERR_NOTSUPPORTED);
  EXPECT_EQ(waveOutGetVolume(1, &v), MMSYSERR_BADDEVICEID);
  // None of the failed reads may touch the caller's variable.
  EXPECT_EQ(v, 7u);
}

}  // namespace
