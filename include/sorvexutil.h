// SorvexUtil: small utilities: bit counting, the Windows and program paths, version
// queries, a rectangle test, cursor visibility, and two helpers for packed DIBs (a
// BITMAPINFOHEADER followed by its colour table or masks and the pixel rows): 32 to 24
// bits per pixel, and saving as a ".bmp" file.
//
// Functions answering a "status" answer the Win32 error number of their own work (0 on
// success) and leave it as the thread's last error too. Widths are those of the 32-bit
// contract: "unsigned long" is DWORD.
#pragma once

#include "platform/base/win_types.h"

#define SORVEXUTIL_EXPORT __attribute__((visibility("default")))

using HINSTANCE = void*;

// The fixed part of a file's version information.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

class SORVEXUTIL_EXPORT CNumUtil {
 public:
  CNumUtil& operator=(const CNumUtil&);                      // ordinal 1
  static BYTE GetBits(const DWORD& value, const BYTE& bit);  // ordinal 10: bit (bit & 31)
  static BYTE GetBit1Count(const DWORD& value);              // ordinal 9
  static BYTE GetBit0Count(const DWORD& value);              // ordinal 8
};

class SORVEXUTIL_EXPORT CWinPathUtil {
 public:
  CWinPathUtil& operator=(const CWinPathUtil&);  // ordinal 3
  // Ordinal 13: the Windows folder ("C:\Windows"); ERROR_INSUFFICIENT_BUFFER when it and
  // its terminator do not fit.
  static DWORD GetWinDirPath(char* buffer, UINT size);
  // Ordinal 12: the Windows folder followed by "\temp". When that and its terminator do
  // not fit: ERROR_INSUFFICIENT_BUFFER and an empty text, never a cut path.
  static DWORD GetTempFalderPath(char* buffer, UINT size);
  // Ordinal 7: the full path of a loaded module (null: the program) into buffer, always
  // terminated; answers the characters copied (size when cut, with the last error
  // ERROR_INSUFFICIENT_BUFFER), 0 for an unknown module (ERROR_MOD_NOT_FOUND). The module
  // is a handle from LoadLibrary/dlopen or any address inside the module.
  static DWORD GetAppPath(HINSTANCE module, char* buffer, UINT size);
};

class SORVEXUTIL_EXPORT CService {
 public:
  CService& operator=(const CService&);  // ordinal 2
  // Ordinal 15: 0 when the file's version information has a translation table, 0xFFFFFFFF
  // when it has none, else the status. This system's files carry no version information:
  // a missing file answers ERROR_FILE_NOT_FOUND, any other ERROR_RESOURCE_TYPE_NOT_FOUND.
  // `info` is never written.
  static DWORD ReadVersionResource(char* file, VS_FIXEDFILEINFO& info);
  // Ordinal 11: zero-fills the 148-byte record, sets its size and fills in the running
  // system's version (the kernel release's numbers, platform VER_PLATFORM_WIN32_NT).
  static DWORD GetOSVersion(OSVERSIONINFOA* info);
};

extern "C" {
// Ordinal 14: 1 when rect is not null and all four sides are 0.
SORVEXUTIL_EXPORT int IsRectNull(RECT* rect);
// Ordinal 5: show != 0 raises the cursor's show count until it is at least 0 (shown);
// show == 0 lowers it until it is below 0 (hidden).
SORVEXUTIL_EXPORT void DoShowCursor(int show);
// Ordinal 4: a new packed 24-bit DIB (40-byte header, no colour table) of a 32-bit
// (BI_RGB, or BI_BITFIELDS with the usual 8-8-8 masks) or 24-bit (BI_RGB) packed DIB
// into *out; answers its size in bytes, 0 for anything else (*out untouched). Free it
// with FreeBmp.
SORVEXUTIL_EXPORT UINT ConvertBmp32to24(unsigned char* dib, unsigned char** out);
// Ordinal 6: frees a DIB made by ConvertBmp32to24; null is ignored.
SORVEXUTIL_EXPORT void FreeBmp(unsigned char* dib);
// Ordinal 16: writes a ".bmp" file (a 14-byte file header, then `size` bytes of the
// packed DIB), replacing an old one; the status. A failed write leaves no file.
SORVEXUTIL_EXPORT DWORD SaveAsBmpFile(unsigned char* dib, UINT size, const char* file);
}
