/*
 * Sets the mute of a named speakers line and selects a named line for recording, with "Video" as
 * the fallback name. SetMixerLineMute works through a short-lived CMixerSwitch and then records in
 * the ini file which line it set. SelectRecordingLine uses the mixer API directly: it visits each
 * device's wave-in destination and hands its list controls to SelectInList, which reads texts and
 * values, changes the values and writes them back. Both return without a result, and a device that
 * fails is passed over.
 */
#include "app/common/mixer/mixer_lines.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/common/mixer/mixer_switch.h"
#include "platform/framework/app.h"
#include "platform/fs/ini.h"

namespace {

constexpr const char* kVideoLine = "Video";

// Sets the mute of the speakers source `name`; false when there is no such line to set.
bool MuteLine(CMixerSwitch& box, const char* name, LONG value) {
  if (!box.Init(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, name, MIXERCONTROL_CONTROLTYPE_MUTE, 0)) return false;
  box.SetState(value);
  return true;
}

// Selects `name` and "Video" in one list control of the recording destination.
void SelectInList(HMIXER mixer, const MIXERLINE& line, const MIXERCONTROL& control, const char* name) {
  bool single = control.dwControlType == MIXERCONTROL_CONTROLTYPE_SINGLESELECT ||
                control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX;
  DWORD channels = (control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.cChannels;
  DWORD items = (control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? control.cMultipleItems : 0;
  if (channels == 0 || items == 0) return;  // no value to index
  // Both arrays are laid out item after item: with 3 items and 2 channels there are 6 entries, and
  // item 2 has entries 4 and 5.
  std::vector<MIXERCONTROLDETAILS_LISTTEXT> texts(std::size_t(items) * channels);
  std::vector<LONG> values(std::size_t(items) * channels);
  MIXERCONTROLDETAILS d{};
  d.cbStruct = sizeof d;
  d.dwControlID = control.dwControlID;
  d.cChannels = channels;
  d.cMultipleItems = items;
  d.cbDetails = sizeof texts[0];
  d.paDetails = texts.data();
  if (mixerGetControlDetails(mixer, &d, MIXER_GETCONTROLDETAILSF_LISTTEXT) != MMSYSERR_NOERROR) return;
  // The same structure is now turned from the texts to the values; the final write relies on it
  // still pointing there.
  d.cbDetails = sizeof values[0];
  d.paDetails = values.data();
  if (mixerGetControlDetails(mixer, &d, MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR) return;

  auto textOf = [&](DWORD item) { return texts[std::size_t(item) * channels].szName; };
  // Sets the item's first and last channel: for item 1 of a stereo control entries 2 and 3, for a
  // single channel the same entry twice.
  auto select = [&](DWORD item, LONG on) {
    values[std::size_t(item) * channels] = on;
    values[std::size_t(item) * channels + channels - 1] = on;
  };
  if (single) {
    // One item only: the named line, else "Video"; with neither listed the choice stays.
    DWORD chosen = items;
    for (DWORD i = 0; i < items && chosen == items; ++i)
      if (std::strcmp(textOf(i), name) == 0) chosen = i;
    for (DWORD i = 0; i < items && chosen == items; ++i)
      if (std::strcmp(textOf(i), kVideoLine) == 0) chosen = i;
    if (chosen == items) return;
    // Clears each item before setting the chosen one, so that the value written back holds a
    // single selection.
    for (DWORD i = 0; i < items; ++i) {
      for (DWORD ch = 0; ch < channels; ++ch) values[std::size_t(i) * channels + ch] = 0;
      if (i == chosen) select(i, 1);
    }
  } else {
    // Several items may be on at once here, so matches are added and the other items keep the
    // values just read.
    for (DWORD i = 0; i < items; ++i)
      if (std::strcmp(textOf(i), name) == 0 || std::strcmp(textOf(i), kVideoLine) == 0) select(i, 1);
  }
  mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE);
}

}  // namespace

void SetMixerLineMute(const char* name, LONG value) {
  if (!name) return;
  const char* used = nullptr;
  {
    CMixerSwitch box;
    CWnd* main = AfxGetMainWnd();
    // Without a main window the box gets no window of its own, and the mute is still tried.
    if (main && main->m_hWnd) box.Create("", WS_CHILD, RECT{}, main, 0);
    if (MuteLine(box, name, value)) used = name;
    else if (MuteLine(box, kVideoLine, value)) used = kVideoLine;
    if (box.m_hWnd) box.DestroyWindow();
  }
  // Only a line that was set is recorded: the other program unmutes what the file names.
  if (!used) return;
  // The key's own name is the default, so a missing entry normally differs from the line used and
  // gets written; an entry that already matches causes no write.
  std::string recorded =
      plat::fs::GetPrivateProfileString(kMixerIniSection, kMixerIniKey, kMixerIniKey, kMixerIniFile, 127);
  if (recorded != used) plat::fs::WritePrivateProfileString(kMixerIniSection, kMixerIniKey, used, kMixerIniFile);
}

void SelectRecordingLine(const char* name) {
  if (!name) return;
  for (UINT device = 0, count = mixerGetNumDevs(); device < count; ++device) {
    HMIXER mixer = nullptr;
    // A device that cannot be opened does not stop the search; the rest still get their selection.
    if (mixerOpen(&mixer, device, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) continue;
    MIXERLINE line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    // A destination without controls is skipped, as there would be no array to fill.
    if (mixerGetLineInfo(mixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) == MMSYSERR_NOERROR && line.cControls) {
      std::vector<MIXERCONTROL> controls(line.cControls);
      MIXERLINECONTROLS lc{};
      lc.cbStruct = sizeof lc;
      lc.dwLineID = line.dwLineID;
      lc.cControls = line.cControls;
      lc.cbmxctrl = sizeof(MIXERCONTROL);
      lc.pamxctrl = controls.data();
      // The control's class sits in the top bits of its type and the list class is the highest, so
      // the comparison below leaves out faders, switches and meters.
      if (mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ALL) == MMSYSERR_NOERROR)
        for (const MIXERCONTROL& c : controls)
          if (c.dwControlType >= MIXERCONTROL_CT_CLASS_LIST) SelectInList(mixer, line, c, name);
    }
    mixerClose(mixer);
  }
}
