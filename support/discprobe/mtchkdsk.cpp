// The disc-authoring probe: each program is known by a key it registers on install.
#include "include/mtchkdsk.h"

#include "platform/registry/registry.h"

namespace {

struct Probe {
  int type;
  const char* keys[2];  // either key found means installed
};

// Tried in this order; the first program found wins.
constexpr Probe kProbes[] = {
    {1,
     {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
      "{C43131EA-D0F7-4E5B-81D8-E1BDD303639F}",
      "SOFTWARE\\Classes\\Installer\\Products\\9347DA1DACBF54347A08A26571BE9AED"}},
    {2, {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WCreator.exe", nullptr}},
    {3, {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\DVDMF.exe", nullptr}},
    {4, {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\MyDVD.exe", nullptr}},
};

bool KeyExists(const char* subKey) {
  HKEY key = nullptr;
  if (plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  plat::RegCloseKey(key);
  return true;
}

int FirstInstalled() {
  for (const Probe& probe : kProbes) {
    for (const char* key : probe.keys) {
      if (key && KeyExists(key)) return probe.type;
    }
  }
  return 0;
}

}  // namespace

extern "C" int MTCHKDSK_CheckOutputDVD(void) { return FirstInstalled() != 0 ? 1 : 0; }

extern "C" int MTCHKDSK_GetDVDAppType(void) { return FirstInstalled(); }
