/*
 * Answers each query by reading one registry value at the moment of the call; nothing is kept here
 * between calls, and an unreadable value gives that query's default.
 */
#include "outside/MTGTBIOS/mtgtbios.h"

#include "platform/registry/registry.h"

namespace {

int ReadInt(const char* name, int defaultValue) {
  DWORD value = 0;
  if (!plat::RegReadDword(HKEY_LOCAL_MACHINE, kMtgtbiosKey, name, &value)) return defaultValue;
  // A stored 0xFFFFFFFF comes out as -1, the same answer as a missing drive value.
  return static_cast<int>(value);
}

}  // namespace

extern "C" {

int MTGTBIOS_IsResolutionSwitchAllowed(void) { return ReadInt("ResolutionSwitch", 0); }
int MTGTBIOS_GetRecordDrive1(void) { return ReadInt("RecordDrive1", -1); }
int MTGTBIOS_GetRecordDrive2(void) { return ReadInt("RecordDrive2", -1); }
int MTGTBIOS_GetBiosString(void) { return ReadInt("BiosType", 0); }

const MtgtbiosExport MTGTBIOS_Exports[] = {
    {9, "MTGTBIOS_IsResolutionSwitchAllowed", &MTGTBIOS_IsResolutionSwitchAllowed},
    {10, "MTGTBIOS_GetRecordDrive1", &MTGTBIOS_GetRecordDrive1},
    {12, "MTGTBIOS_GetRecordDrive2", &MTGTBIOS_GetRecordDrive2},
    {0, nullptr, nullptr},
};

}  // extern "C"
