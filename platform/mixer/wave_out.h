// The wave-out volume of a sound device, in the multimedia API's terms: one DWORD, the left
// channel in the low word and the right in the high word, each 0 to 0xFFFF. Device n is the
// mixer's device n; its volume is the speakers destination's volume control.
#pragma once

#include "platform/mixer/mixer.h"

constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;

// MMSYSERR_BADDEVICEID without such a device, MMSYSERR_NOTSUPPORTED when it has no volume.
MMRESULT waveOutGetVolume(UINT deviceId, DWORD* volume);
MMRESULT waveOutSetVolume(UINT deviceId, DWORD volume);
