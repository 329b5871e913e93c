// The sound card's mixer through ALSA's simple elements: every element with a playback switch
// is a source of the speakers with a mute switch; the capture source is the wave-in's list
// (an enumerated capture element as a mux, else the capture switches as a multiple choice);
// the "PCM" element's playback volume is the speakers' volume (the wave-out volume).
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <optional>

#include "platform/mixer/memory_mixer.h"
#include "platform/mixer/wave_out.h"

namespace plat::mixer {
namespace {

// Open for as long as the devices made from them are in use; closed on the next load.
std::vector<snd_mixer_t*>& OpenMixers() {
  // The list is allocated once and never freed, so no destructor runs on it at program exit;
  // AlsaDevices alone closes and empties it.
  static auto* mixers = new std::vector<snd_mixer_t*>;
  return *mixers;
}

// ALSA tells elements of the same name apart by index. Index 0 adds nothing, so two "Capture"
// elements become "Capture" and "Capture 1".
std::string ElementName(snd_mixer_elem_t* e) {
  std::string name = snd_mixer_selem_get_name(e);
  if (unsigned index = snd_mixer_selem_get_index(e)) name += " " + std::to_string(index);
  return name;
}

// ALSA's switch means "sound on" and the mixer control means "muted", so the value is inverted
// both when it is read here and when it is written back. The front left channel speaks for the
// element on reading, while a write sets all its channels. If the read leaves `on` untouched, the
// element counts as not muted.
Control MuteControl(snd_mixer_elem_t* e) {
  int on = 1;
  snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
  return {MIXERCONTROL_CONTROLTYPE_MUTE,
          MIXERCONTROL_CONTROLF_UNIFORM,
          "Mute",
          {},
          {on ? 0 : 1},
          [e](const std::vector<LONG>& v) { snd_mixer_selem_set_playback_switch_all(e, v[0] ? 0 : 1); }};
}

// The wave-out volume: the element's playback volume scaled to 0..0xFFFF per channel (left, right).
Control VolumeControl(snd_mixer_elem_t* e) {
  long low = 0, high = 0;
  snd_mixer_selem_get_playback_volume_range(e, &low, &high);
  // An empty range would make the scaling divide by zero, hence a span of at least 1.
  const long span = high > low ? high - low : 1;
  Control c{MIXERCONTROL_CONTROLTYPE_VOLUME, 0, "Volume", {}, {}, {}};
  for (auto ch : {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT}) {
    long v = low;
    // An element without this channel is read through its mono channel, so a mono element still
    // yields two values.
    snd_mixer_selem_get_playback_volume(e, snd_mixer_selem_has_playback_channel(e, ch) ? ch : SND_MIXER_SCHN_MONO, &v);
    // With a range of 0..64, a volume of 48 becomes 48 * 65535 / 64 = 49151, and 64 becomes 65535.
    c.values.push_back(LONG((v - low) * 0xFFFF / span));
  }
  // Indexing v[0] and v[1] relies on the control not being uniform and its line having two
  // channels, which makes Normalise keep two values.
  c.onWrite = [e, low, span](const std::vector<LONG>& v) {
    snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, low + v[0] * span / 0xFFFF);
    snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, low + v[1] * span / 0xFFFF);
  };
  return c;
}

// Gives no control when the element has no items or its current item can't be read; CardDevice
// then goes on looking for another one.
std::optional<Control> EnumCapture(snd_mixer_elem_t* e) {
  int count = snd_mixer_selem_get_enum_items(e);
  unsigned current = 0;
  if (count <= 0 || snd_mixer_selem_get_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, &current) < 0) return std::nullopt;
  Control c{MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, ElementName(e), {}, {}, {}};
  for (int i = 0; i < count; ++i) {
    char name[64] = "";
    snd_mixer_selem_get_enum_item_name(e, unsigned(i), sizeof name, name);
    c.items.push_back(name);
    // One flag for each item: three items with the second one current give {0, 1, 0}.
    c.values.push_back(unsigned(i) == current);
  }
  c.onWrite = [e](const std::vector<LONG>& v) {
    // The first flag that is set wins, so {0, 1, 1} selects item 1. With no flag set the card
    // keeps its current source.
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i]) {
        for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch)
          if (snd_mixer_selem_has_capture_channel(e, snd_mixer_selem_channel_id_t(ch)))
            snd_mixer_selem_set_enum_item(e, snd_mixer_selem_channel_id_t(ch), unsigned(i));
        return;
      }
  };
  return c;
}

std::optional<Device> CardDevice(int card) {
  snd_mixer_t* mixer = nullptr;
  std::string hw = "hw:" + std::to_string(card);
  if (snd_mixer_open(&mixer, 0) < 0) return std::nullopt;
  if (snd_mixer_attach(mixer, hw.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
      snd_mixer_load(mixer) < 0) {
    // The handle is not in OpenMixers yet, so it has to be closed here or it would leak.
    snd_mixer_close(mixer);
    return std::nullopt;
  }
  // The hooks made below keep element pointers that belong to this handle, so it must stay open
  // after the function returns.
  OpenMixers().push_back(mixer);
  char* cardName = nullptr;
  Device device{"ALSA", {}};
  if (snd_card_get_name(card, &cardName) == 0) {
    device.name = cardName;
    // ALSA allocates the name for its caller, who frees it.
    free(cardName);
  }
  Destination speakers;
  speakers.name = speakers.shortName = "Speakers";
  speakers.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  Destination waveIn;
  waveIn.name = waveIn.shortName = "Recording";
  waveIn.componentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  Control switches{MIXERCONTROL_CONTROLTYPE_MIXER, MIXERCONTROL_CONTROLF_UNIFORM, "Capture", {}, {}, {}};
  std::vector<snd_mixer_elem_t*> captureSwitches;
  for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
    if (!snd_mixer_selem_is_active(e)) continue;
    // Only the first active "PCM" element with a playback volume is taken, since the speakers get
    // a single volume control.
    if (std::string(snd_mixer_selem_get_name(e)) == "PCM" && snd_mixer_selem_has_playback_volume(e) &&
        speakers.controls.empty())
      speakers.controls.push_back(VolumeControl(e));
    if (snd_mixer_selem_has_playback_switch(e)) {
      Line line{ElementName(e), snd_mixer_selem_get_name(e), MIXERLINE_COMPONENTTYPE_SRC_ANALOG, 2, {MuteControl(e)}};
      speakers.sources.push_back(std::move(line));
    }
    // The first enumerated element that can be read becomes the mux. Capture switches are gathered
    // all the same, because a mux may turn up only later in the walk.
    if (snd_mixer_selem_is_enum_capture(e) && waveIn.controls.empty()) {
      if (auto mux = EnumCapture(e)) waveIn.controls.push_back(std::move(*mux));
    } else if (snd_mixer_selem_has_capture_switch(e)) {
      int on = 0;
      snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
      switches.items.push_back(ElementName(e));
      switches.values.push_back(on);
      captureSwitches.push_back(e);
    }
  }
  if (waveIn.controls.empty() && !captureSwitches.empty()) {
    // The hook owns a copy of the element list, whose order matches the control's items: v[i]
    // belongs to captureSwitches[i].
    switches.onWrite = [captureSwitches](const std::vector<LONG>& v) {
      for (std::size_t i = 0; i < v.size() && i < captureSwitches.size(); ++i)
        snd_mixer_selem_set_capture_switch_all(captureSwitches[i], v[i] ? 1 : 0);
    };
    waveIn.controls.push_back(std::move(switches));
  }
  // The order fixes the destination indexes and with them the line ids: speakers are 0, recording
  // is 1, even when a card offers nothing for one of them.
  device.destinations = {std::move(speakers), std::move(waveIn)};
  return device;
}

}  // namespace

std::vector<Device> AlsaDevices() {
  // Closing the old handles ends the life of their elements, so the devices of an earlier call,
  // whose hooks point to them, must no longer be used.
  for (snd_mixer_t* m : OpenMixers()) snd_mixer_close(m);
  OpenMixers().clear();
  std::vector<Device> devices;
  // Starting from -1 asks for the first card, and ALSA sets -1 again after the last. A card that
  // can't be opened is left out.
  for (int card = -1; snd_card_next(&card) == 0 && card >= 0;)
    if (auto d = CardDevice(card)) devices.push_back(std::move(*d));
  return devices;
}

}  // namespace plat::mixer
