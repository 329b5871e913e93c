// The one place the quality helpers read the settings store.
#include "app/screens/guide/quality/quality.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"

namespace guide {
namespace {

constexpr const char* kMachineSettingsKey = "Software\\MORVANE\\Tarvo Wendlemarch\\Settings";
constexpr const char* kSection = "Settings";

// The machine value overwrites the default in `value`, and the result becomes the fallback of the
// user's read. With default 1, machine value 0 and user value 1, the answer is 1.
DWORD ReadSetting(const plat::Profile& profile, const char* name, DWORD defaultValue) {
  DWORD value = defaultValue;
  plat::RegReadDword(HKEY_LOCAL_MACHINE, kMachineSettingsKey, name, &value);
  return profile.GetProfileInt(kSection, name, static_cast<int>(value));
}

}  // namespace

QualitySettings ReadQualitySettings(bool hasVideoView, int encoderChipType) {
  const plat::Profile profile("MORVANE", "TarvoFenView");
  QualitySettings s;
  s.hasVideoView = hasVideoView;
  s.encoderChipType = encoderChipType;
  // Each field's initializer in the struct is passed as its default, so changing one in the header
  // also changes what a machine without stored settings gets.
  s.trqNHBitrate = ReadSetting(profile, "m_TrqNHBitrate", s.trqNHBitrate);
  s.trqHHBitrate = ReadSetting(profile, "m_TrqHHBitrate", s.trqHHBitrate);
  s.trqLHBitrate = ReadSetting(profile, "m_TrqLHBitrate", s.trqLHBitrate);
  s.recAudio = ReadSetting(profile, "m_RecAudio", s.recAudio);
  return s;
}

}  // namespace guide
