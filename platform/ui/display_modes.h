// Display modes in the other platform's vocabulary. The headless screen offers its starting
// size and the common sizes 800x600, 1024x768, 1280x768, 1280x800 and 1280x1024 (32 bits,
// 60 Hz) and switches by ChangeScreenSize; on an X display the modes are XRandR's screen
// sizes and rates. A change is for this run only: CDS_UPDATEREGISTRY is not honoured.
#pragma once

#include "platform/ui/window.h"

struct DEVMODE {
  DWORD dmFields = 0;
  DWORD dmBitsPerPel = 0;
  DWORD dmPelsWidth = 0;
  DWORD dmPelsHeight = 0;
  DWORD dmDisplayFrequency = 0;
};

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
constexpr DWORD CDS_UPDATEREGISTRY = 0x1;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

// Mode `index` (0, 1 ...; ENUM_CURRENT_SETTINGS the mode in use) of the display (null: the
// only one); FALSE past the last.
BOOL EnumDisplaySettings(const char* device, DWORD index, DEVMODE* mode);
// Applies the mode's width and height (and rate where the display has several); null mode
// goes back to the mode the display had when this process first changed it.
LONG ChangeDisplaySettingsEx(const char* device, DEVMODE* mode, HWND, DWORD flags, void*);
