/*
 * Turns the packed wave-out volume into reads and writes of the mixer's speakers volume control.
 * Both public calls go through WithVolume, which opens the device, lets FindVolume locate the
 * control, runs the given function on a prepared details record and closes the handle again.
 */
#include "platform/mixer/wave_out.h"

namespace {

// The speakers' volume control of a device; fills `control` and `channels`.
MMRESULT FindVolume(HMIXER m, MIXERCONTROL* control, DWORD* channels) {
  // `channels` comes out as 1 for a uniform control or a line with fewer than two channels, else
  // 2, so it fits the two-element array in WithVolume.
  MIXERLINE line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  if (mixerGetLineInfo(m, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR) return MMSYSERR_NOTSUPPORTED;
  MIXERLINECONTROLS lc{sizeof lc, line.dwLineID, {MIXERCONTROL_CONTROLTYPE_VOLUME}, 1, sizeof *control, control};
  if (mixerGetLineControls(m, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR) return MMSYSERR_NOTSUPPORTED;
  *channels = (control->fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) || line.cChannels < 2 ? 1 : 2;
  return MMSYSERR_NOERROR;
}

// `d` points at `values`, which live only for the duration of `fn`. Once the mixer is open, every
// path reaches mixerClose.
template <class Fn>
MMRESULT WithVolume(UINT deviceId, Fn fn) {
  if (deviceId >= mixerGetNumDevs()) return MMSYSERR_BADDEVICEID;
  HMIXER m = nullptr;
  if (mixerOpen(&m, deviceId, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return MMSYSERR_BADDEVICEID;
  MIXERCONTROL control{};
  DWORD channels = 1;
  MMRESULT result = FindVolume(m, &control, &channels);
  if (result == MMSYSERR_NOERROR) {
    MIXERCONTROLDETAILS_UNSIGNED values[2]{};
    MIXERCONTROLDETAILS d{sizeof d, control.dwControlID, channels, {}, sizeof values[0], values};
    result = fn(m, d, values, channels);
  }
  mixerClose(m);
  return result;
}

}  // namespace

MMRESULT waveOutGetVolume(UINT deviceId, DWORD* volume) {
  if (!volume) return MMSYSERR_INVALPARAM;
  return WithVolume(deviceId, [volume](HMIXER m, MIXERCONTROLDETAILS& d, MIXERCONTROLDETAILS_UNSIGNED* v, DWORD ch) {
    MMRESULT r = mixerGetControlDetails(m, &d, MIXER_GETCONTROLDETAILSF_VALUE);
    // With one channel, v[ch - 1] is v[0] again, so its value fills both words: 0x8000 reads as
    // 0x80008000.
    if (r == MMSYSERR_NOERROR) *volume = (v[0].dwValue & 0xFFFF) | ((v[ch - 1].dwValue & 0xFFFF) << 16);
    return r;
  });
}

MMRESULT waveOutSetVolume(UINT deviceId, DWORD volume) {
  return WithVolume(deviceId, [volume](HMIXER m, MIXERCONTROLDETAILS& d, MIXERCONTROLDETAILS_UNSIGNED* v, DWORD ch) {
    v[0].dwValue = volume & 0xFFFF;
    // With one channel the high word is ignored and the low word sets the volume.
    if (ch == 2) v[1].dwValue = volume >> 16;
    return mixerSetControlDetails(m, &d, MIXER_SETCONTROLDETAILSF_VALUE);
  });
}
