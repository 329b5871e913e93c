/*
 * Switches the outside player's sound value on at start and undoes it at exit. The state returned
 * by SwitchSpdifAtStart carries the old type and bytes and must be kept for RestoreSpdifAtExit.
 */
#include "app/common/app/spdif_switch.h"

#include <cstdlib>
#include <string>

#include "app/common/settings/settings_readers.h"
#include "platform/registry/registry.h"

namespace shell {

SpdifState SwitchSpdifAtStart(int dvdEngineKind) {
  SpdifState s;
  if (dvdEngineKind == kNoDvdPane || dvdEngineKind == 0) {
    plat::RegKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kSpdifPlayerKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return s;
    // Room for four bytes: a longer value makes the query fail, and the player's setting is then
    // left alone.
    BYTE data[4] = {};
    DWORD type = 0, size = sizeof data;
    if (plat::RegQueryValueEx(key.get(), kSpdifPlayerValue, &type, data, &size) != ERROR_SUCCESS) return s;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::atoi(text.c_str()) == 0) return s;
    static constexpr char kOn[] = "1";
    if (plat::RegSetValueEx(key.get(), kSpdifPlayerValue, REG_SZ, kOn, sizeof kOn) != ERROR_SUCCESS) return s;
    // Set only after the write succeeded, so each earlier return leaves a state that exit ignores.
    // An old "2" becomes "1" here and "2" again at exit.
    s.switched = s.known = 1;
    s.value = 1;
    s.originalType = type;
    s.original.assign(data, data + size);
    return s;
  }
  DWORD value = 0;
  if (plat::RegReadDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_SPDIFSupport", &value)) {
    s.known = 1;
    s.value = static_cast<int>(value);
  }
  return s;
}

bool RestoreSpdifAtExit(const SpdifState& state) {
  // Nothing was changed, so there is nothing to undo and this counts as success.
  if (!state.switched) return true;
  plat::RegKey key;
  if (key.open(HKEY_LOCAL_MACHINE, kSpdifPlayerKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
  return plat::RegSetValueEx(key.get(), kSpdifPlayerValue, state.originalType, state.original.data(),
                             static_cast<DWORD>(state.original.size())) == ERROR_SUCCESS;
}

}  // namespace shell
