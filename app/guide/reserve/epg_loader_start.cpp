/*
 * Reads the configured loader name, looks it up in the program folder and launches it; a failed
 * lookup and a failed launch both come back as false.
 */
#include "app/guide/reserve/epg_loader_start.h"

#include "app/shell/settings/settings_readers.h"
#include "platform/process/process.h"

namespace guide {

std::string EpgLoaderProgramName() {
  return settings::GetRegString(settings::kMachineKey, settings::kSection, "m_ProgMTEpgVbi", "MTEPGVBI.exe");
}

bool StartEpgLoaderProgram() {
  // FindProgram takes bare names of the program folder only.
  const std::string program = plat::FindProgram(EpgLoaderProgramName());
  if (program.empty()) return false;
  HANDLE process = plat::StartProcess({program});
  if (!process) return false;
  // Closing the handle does not end the loader.
  plat::CloseHandle(process);
  return true;
}

}  // namespace guide
