/*
 * Turns a quality index and the recording settings into an encoder rate, and maps tuner indexes to
 * ids and back. The rate comes from one of two tables chosen by chip type. No state is kept here:
 * the caller reads the settings first and passes them in.
 */
#include "app/screens/guide/quality/quality.h"

namespace guide {
namespace {

constexpr int kChipType3 = 3;

// Audio shifts the rate only for some indexes: with trqNHBitrate 1 and no audio, index 0 gives
// 1780 but index 7 stays at 1800.
int Chip3Rate(unsigned q, const QualitySettings& s) {
  const bool audio = s.recAudio != 0;
  switch (q) {
    case 0:
    case 4: return s.trqNHBitrate != 0 ? (audio ? 1800 : 1780) : (audio ? 1504 : 1500);
    case 7: return s.trqNHBitrate != 0 ? 1800 : 1504;
    case 1: return s.trqHHBitrate == 1 ? (audio ? 3424 : 3400) : (audio ? 2612 : 2596);
    case 5: return audio ? 3424 : 3400;
    case 8: return 3424;
    case 2:
    case 6: return s.trqLHBitrate == 1 ? (audio ? 1304 : 1296) : (audio ? 896 : 892);
    case 9: return s.trqLHBitrate == 1 ? 1304 : 896;
    case 3: return 564;
    default: return 1800;
  }
}

int OtherChipRate(unsigned q, const QualitySettings& s) {
  switch (q) {
    case 0:
    case 4:
    // Only 0 and 2 are tested, so a stored value outside the expected ones, such as 3, gives 1600.
    case 7: return s.trqNHBitrate == 0 ? 1400 : s.trqNHBitrate == 2 ? 2000 : 1600;
    case 1: return s.trqHHBitrate == 1 ? 3200 : 2400;
    case 5:
    case 8: return 2400;
    case 2:
    case 6:
    case 9: return s.trqLHBitrate == 1 ? 1200 : 800;
    case 3: return 460;
    default: return 1600;
  }
}

}  // namespace

int GetQualityDataRate(unsigned q, const QualitySettings& s) {
  if (!s.hasVideoView) return 1600;
  return s.encoderChipType == kChipType3 ? Chip3Rate(q, s) : OtherChipRate(q, s);
}

bool IsQualityAvailable(unsigned q, const QualitySettings& s) {
  switch (q) {
    case 0:
    case 4:
    case 7: return s.trqNHBitrate == 0;
    case 2:
    case 6:
    case 9: return true;
    default: return false;
  }
}

int GetTunerId(int tunerIndex) {
  switch (tunerIndex) {
    case 0: return 8;
    case 1: return 1;
    case 2: return 128;
    default: return 0;
  }
}

int GetTunerIndex(int tunerId, int tunerCount) {
  // The bound is inclusive because index 0 holds id 8 besides the counted tuners. With a count of
  // 1, id 128 at index 2 is not reached.
  for (int i = 0; i <= tunerCount; ++i) {
    if (GetTunerId(i) == tunerId) return i;
  }
  return 0;
}

}  // namespace guide
