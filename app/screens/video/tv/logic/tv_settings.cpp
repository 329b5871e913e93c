/*
 * Derives engine values from raw settings, replacing empty or out-of-range ones with defaults. The
 * folder functions only build path strings.
 */
#include "app/screens/video/tv/logic/tv_settings.h"

#include "platform/fs/paths.h"

namespace video::tv {

double SpeedForIndex(int index, int speed2Tenths, int speed3Tenths) {
  if (index == 2) return speed2Tenths * 0.1;
  if (index == 3) return speed3Tenths * 0.1;
  return 1.0;
}

int BufferMinutes(int setting) { return setting < 1 ? 5 : setting; }

BufferFolderPaths SetBufferFolder(const std::string& setting, const std::string& workFolder, int paneKind) {
  BufferFolderPaths p;
  // The substitution comes first because the folder is built from its result and the VBI file from
  // that folder; an empty setting would otherwise lose the work folder.
  p.setting = setting.empty() ? plat::fs::JoinPath(workFolder, "Buffer") : setting;
  p.folder = plat::fs::JoinPath(p.setting, "Buffer" + std::to_string(paneKind));
  p.vbiFile = plat::fs::JoinPath(p.folder, "rec.vbi");
  return p;
}

std::string SetRecordFolder(const std::string& setting, const std::string& workFolder) {
  return setting.empty() ? plat::fs::JoinPath(workFolder, "Record") : setting;
}

int SetVoiceMode(int n) { return n < 1 || n > 3 ? 1 : n; }

// Wraps through the range check: 3 + 1 is out of range and becomes 1.
int NextVoiceMode(int current) { return SetVoiceMode(current + 1); }

}  // namespace video::tv
