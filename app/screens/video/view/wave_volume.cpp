#include "app/screens/video/view/wave_volume.h"

#include "platform/mixer/wave_out.h"

namespace video {

void WaveVolume::Save(bool spdifOn, const std::function<void(const std::string&)>& report) {
  if (!spdifOn) return;
  DWORD v = 0;
  if (waveOutGetVolume(0, &v) != MMSYSERR_NOERROR) {
    if (report) report(kWaveGetError);
    return;
  }
  volume_ = v;
  saved_ = true;
}

void WaveVolume::Restore(bool spdifOn, const std::function<void(const std::string&)>& report) {
  // A volume turned all the way down is a volume too: it goes back as it was.
  if (!spdifOn || !saved_) return;
  if (waveOutSetVolume(0, volume_) != MMSYSERR_NOERROR && report) report(kWaveSetError);
}

}  // namespace video
