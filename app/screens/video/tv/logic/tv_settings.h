// What the TV pane hands the engine from the settings: the three play speeds, the buffer's
// length, the per-tuner buffer folder with its VBI file, the record folder, and the voice mode.
#pragma once

#include <string>

namespace video::tv {

// The speed of a speed index: 1 is 1.0, 2 and 3 the settings' tenths times 0.1; 1.0 for others.
double SpeedForIndex(int index, int speed2Tenths, int speed3Tenths);

// The buffer's length in minutes: a setting below one minute means 5 (and is stored back).
int BufferMinutes(int setting);

// The buffer folder of tuner `paneKind` (1 or 2): `<setting>\Buffer1` or `\Buffer2`, where an
// empty setting stands for "<work folder>\Buffer" (`setting` then is what to store back).
// The VBI file lies in that folder, so each tuner has its own.
struct BufferFolderPaths {
  std::string setting;  // the setting after the work-folder substitution
  std::string folder;   // for TV_SetBufferPath
  std::string vbiFile;  // for TV_SetVBIFileName
};
BufferFolderPaths SetBufferFolder(const std::string& setting, const std::string& workFolder, int paneKind);

// The record folder: the setting, or "<work folder>\Record" when it is empty.
std::string SetRecordFolder(const std::string& setting, const std::string& workFolder);

// The voice mode 1 to 3 (others become 1) and the next one after `current`, wrapping to 1.
int SetVoiceMode(int n);
int NextVoiceMode(int current);

}  // namespace video::tv
