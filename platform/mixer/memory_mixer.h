// The mixer's model: what a device holds. The in-memory mixer serves it as it stands (tests
// fill it); the ALSA back end fills it from the card and passes every write on to the card.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mixer/mixer.h"

namespace plat::mixer {

struct Control {
  DWORD type = MIXERCONTROL_CONTROLTYPE_MUTE;
  DWORD flags = 0;  // MIXERCONTROL_CONTROLF_*
  std::string name;
  std::vector<std::string> items;  // list texts; a control with items is a multiple-item one
  // (items or 1) x channels values, item after item; channels are 1 for a uniform control,
  // else the line's. Left empty, the control starts at zero.
  std::vector<LONG> values;
  // Called after a write with the new values (the ALSA back end's hook).
  std::function<void(const std::vector<LONG>&)> onWrite;
};

struct Line {
  std::string name;       // szName, CP932
  std::string shortName;  // szShortName
  DWORD componentType = 0;
  DWORD channels = 2;
  std::vector<Control> controls;
};

struct Destination : Line {
  std::vector<Line> sources;
};

struct Device {
  std::string name;
  std::vector<Destination> destinations;
};

// Replaces the machine's mixer with these devices (none: a machine without a mixer) until
// UseSystemMixer. Open handles of the old devices become invalid.
void UseMemoryMixer(std::vector<Device> devices);
// Back to the machine's own mixer: the sound card through ALSA, or DefaultCard() without one
// (or while the environment variable TARVO_MIXER is "memory", as in every test process).
void UseSystemMixer();
// The devices as they are now (values included).
std::vector<Device> MixerDevices();

// The stand-in card: speakers (with a full volume) with the sources "ビデオ" (short name "Video"), "CD" and
// "Line", each with a mute switch; wave-in with a mux listing the three.
Device DefaultCard();

// The sound card's mixer through ALSA; empty when there is no card.
std::vector<Device> AlsaDevices();

}  // namespace plat::mixer
