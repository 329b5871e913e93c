// The stand-in card of a machine without sound: the lines the program looks for, with
// nothing behind them.
#include "platform/mixer/memory_mixer.h"
#include "platform/mixer/wave_out.h"

namespace plat::mixer {

Device DefaultCard() {
  const std::string video = "\x83\x72\x83\x66\x83\x49";  // "ビデオ" in CP932
  // The mute gets no values here; Normalise later gives it a single 0, so each source starts
  // unmuted.
  auto source = [](std::string name, std::string shortName, DWORD type) {
    Line line{std::move(name), std::move(shortName), type, 2, {}};
    line.controls.push_back({MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, "Mute", {}, {}, {}});
    return line;
  };
  Destination speakers;
  speakers.name = "Speakers";
  speakers.shortName = "Speakers";
  speakers.componentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  // Without the uniform flag the control needs a value for each of the line's two channels, left
  // and right.
  speakers.controls.push_back({MIXERCONTROL_CONTROLTYPE_VOLUME, 0, "Volume", {}, {0xFFFF, 0xFFFF}, {}});
  speakers.sources = {source(video, "Video", MIXERLINE_COMPONENTTYPE_SRC_ANALOG),
                      source("CD", "CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC),
                      source("Line", "Line", MIXERLINE_COMPONENTTYPE_SRC_LINE)};
  Destination waveIn;
  waveIn.name = "Recording";
  waveIn.shortName = "Recording";
  waveIn.componentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  // The flags run parallel to the items, so {1, 0, 0} starts with the first source selected. With
  // no onWrite hook, a write only changes the stored values.
  waveIn.controls.push_back({MIXERCONTROL_CONTROLTYPE_MUX,
                             MIXERCONTROL_CONTROLF_UNIFORM,
                             "Recording Source",
                             {video, "CD", "Line"},
                             {1, 0, 0},
                             {}});
  waveIn.sources = {source(video, "Video", MIXERLINE_COMPONENTTYPE_SRC_ANALOG),
                    source("CD", "CD", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC),
                    source("Line", "Line", MIXERLINE_COMPONENTTYPE_SRC_LINE)};
  // The helper gives every source a mute, but recording is chosen through the mux alone. Dropping
  // them also leaves the mux as the device's last control, with id 5.
  for (Line& l : waveIn.sources) l.controls.clear();
  return {"Tarvo Mixer", {speakers, waveIn}};
}

}  // namespace plat::mixer
