// The BIOS-string library stand-in, libMTGTBIOS.so. The main program calls its three
// exports once at start, without arguments. The answers come from the machine hive, key
// "System\MTGTBIOS" (DWORD values, as a set-up tool or a test writes them):
//   "ResolutionSwitch"  nonzero: full screen may switch the display to 1024 x 768 (default 0)
//   "RecordDrive1"      drive number (0 = A:) of the first drive that records DVD directly,
//   "RecordDrive2"      and of the second; 0xFFFFFFFF (-1) for none (default -1)
//   "BiosType"          the board's BIOS type, asked by the power-on time library (default 0)
#pragma once

extern "C" {

int MTGTBIOS_IsResolutionSwitchAllowed(void);  // 9
int MTGTBIOS_GetRecordDrive1(void);            // 10
int MTGTBIOS_GetRecordDrive2(void);            // 12
int MTGTBIOS_GetBiosString(void);              // by name only

// The export table by ordinal, ended by an entry with ordinal 0.
struct MtgtbiosExport {
  int ordinal;
  const char* name;
  int (*proc)(void);
};
extern const MtgtbiosExport MTGTBIOS_Exports[];

}  // extern "C"

inline constexpr const char* kMtgtbiosKey = "System\\MTGTBIOS";
