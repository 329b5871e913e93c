// The settings the quality helpers read: default, machine value, user value.
#include <gtest/gtest.h>

#include "app/screens/guide/quality/quality.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace guide {
namespace {

class QualitySettingsTest : public plat::testing::MachineRootTest {};

TEST_F(QualitySettingsTest, MachineValueThenUserValue) {
  // Nothing has been written yet, so the four settings must come back as the struct's
  // initializers, while the two view fields echo the arguments.
  QualitySettings s = ReadQualitySettings(true, 3);
  EXPECT_TRUE(s.hasVideoView);
  EXPECT_EQ(s.encoderChipType, 3);
  EXPECT_EQ(s.trqNHBitrate, 1u);
  EXPECT_EQ(s.trqHHBitrate, 0u);
  EXPECT_EQ(s.trqLHBitrate, 0u);
  EXPECT_EQ(s.recAudio, 1u);

  const char* key = "Software\\MORVANE\\Tarvo Wendlemarch\\Settings";
  // The writes cover each mix of sources: m_TrqNHBitrate and m_TrqLHBitrate get only a machine
  // value, m_TrqHHBitrate only a user value, and m_RecAudio both, with different values so that
  // the winner shows.
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, key, "m_TrqNHBitrate", 0), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, key, "m_RecAudio", 0), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, key, "m_TrqLHBitrate", 1), ERROR_SUCCESS);
  const plat::Profile profile("MORVANE", "TarvoFenView");
  ASSERT_TRUE(profile.WriteProfileInt("Settings", "m_RecAudio", 1));
  ASSERT_TRUE(profile.WriteProfileInt("Settings", "m_TrqHHBitrate", 1));

  // The settings are read from the store again on this call; the changed view arguments have no
  // effect on them.
  s = ReadQualitySettings(false, 0);
  EXPECT_EQ(s.trqNHBitrate, 0u);
  EXPECT_EQ(s.trqHHBitrate, 1u);
  EXPECT_EQ(s.trqLHBitrate, 1u);
  EXPECT_EQ(s.recAudio, 1u) << "the user's value wins";
}

}  // namespace
}  // namespace guide
