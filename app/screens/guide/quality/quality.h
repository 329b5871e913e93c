// The recording-quality and tuner helpers of the programme guide: the encoder's video rate
// and recording flag of a quality index, and the mapping between tuner index and the
// scheduler's tuner id.
#pragma once

#include "platform/base/win_types.h"

namespace guide {

// What the quality answers depend on: whether the main view has its video view, the
// encoder chip type that view reports, and four recording settings.
struct QualitySettings {
  bool hasVideoView = false;
  int encoderChipType = 0;
  DWORD trqNHBitrate = 1;  // m_TrqNHBitrate: standard bit rate choice (0, 1, 2)
  DWORD trqHHBitrate = 0;  // m_TrqHHBitrate
  DWORD trqLHBitrate = 0;  // m_TrqLHBitrate
  DWORD recAudio = 1;      // m_RecAudio
};

// The recording settings from the settings store: each value's default, replaced by the
// machine value under "Software\MORVANE\Tarvo Wendlemarch\Settings", replaced by the user's
// value in the profile section "Settings". The video view fields are the caller's.
QualitySettings ReadQualitySettings(bool hasVideoView, int encoderChipType);

// The video rate value handed to the encoder for quality index q (0-9); 1600 without a
// video view.
int GetQualityDataRate(unsigned q, const QualitySettings& s);

// Whether quality index q is one of the plainly rated ones (the engine's recording flag).
bool IsQualityAvailable(unsigned q, const QualitySettings& s);

// Tuner index -> the scheduler's tuner id: 0 -> 8 (memos), 1 -> 1, 2 -> 128, else 0.
int GetTunerId(int tunerIndex);

// The first tuner index i in 0..tunerCount whose id is `tunerId`; 0 when none is.
int GetTunerIndex(int tunerId, int tunerCount);

}  // namespace guide
