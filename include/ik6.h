// The imaging libraries the media library prints still pictures with, bound by name for
// each print job: "IK6COM.DLL", "IK6FILE.DLL", "IK6PRINT.DLL" and "IK6EFFECT.DLL". These are
// the entry points printing uses; a library or entry point that cannot be bound leaves the
// job unprinted.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

struct HWND__;
using HWND = HWND__*;

using IKIMAGE = void*;  // a picture; freed with IKFreeMemory
using IKDC = void*;     // a printer's device context; deleted with IKPrintDeleteDC

// What IKFileType answers: width and height at offsets 12 and 16.
struct IKFileInfo {
  std::int32_t type;
  std::int32_t bits;
  std::int32_t colors;
  std::int32_t width;
  std::int32_t height;
  std::int32_t reserved[11];
};
static_assert(sizeof(IKFileInfo) == 64);

// The 20-byte print-settings block handed to IKPrintDlg.
#pragma pack(push, 1)
struct IKPrintSettings {
  std::uint16_t flags;   // 0
  std::uint16_t copies;  // 1
  std::int32_t from;
  std::int32_t to;
  std::int32_t options;  // 0x0010000C
  std::int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(IKPrintSettings) == 20);

struct IKRect {
  std::int32_t left, top, right, bottom;
};

extern "C" {
// IK6COM
using PFN_IKFreeMemory = int (*)(IKIMAGE image);
// IK6FILE
using PFN_IKJpegFileLoad = IKIMAGE (*)(const char* path, int flags, const char*, const char*, const char*);
using PFN_IKFileType = IKFileInfo* (*)(const char* path, int flags, IKFileInfo* info);
// IK6PRINT
using PFN_IKPrintDlg = IKDC (*)(HWND owner, int flags, IKPrintSettings* settings);
using PFN_IKPrintStartDoc = int (*)(IKDC dc, HWND owner, const char*, const char*, const char*, const char* docName);
using PFN_IKPrintStartPage = int (*)(IKDC dc);
using PFN_IKGetPaperSize = IKRect* (*)(IKDC dc, IKRect* printable, std::int32_t* dpiX, std::int32_t* dpiY, int mode);
using PFN_IKImageOut = int (*)(IKDC dc, IKIMAGE image, const IKRect* to, int, int, int);
using PFN_IKPrintEndPage = int (*)(IKDC dc);
using PFN_IKPrintEndDoc = int (*)(IKDC dc);
using PFN_IKPrintDeleteDC = int (*)(IKDC dc);
// IK6EFFECT
using PFN_IKRotation = IKIMAGE (*)(IKIMAGE* source, int hundredthsOfDegree, int, int, int smooth, int red,
                                  int green, int blue, int, int, const char*, const char*, const char*);
using PFN_IKCutRectImage = IKIMAGE (*)(IKIMAGE image, const IKRect* rect, int, const char*, const char*, const char*);
}
