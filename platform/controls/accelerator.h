// Accelerator tables: keys with modifiers that stand for commands. A window's message loop
// (its PreTranslateMessage) offers each key message to TranslateAccelerator; a matching
// entry sends WM_COMMAND (command id, code 1) to the window and the key goes no further.
#pragma once

#include "platform/ui/window.h"

namespace ctl {
struct AcceleratorTable;
}
using HACCEL = ctl::AcceleratorTable*;

// fVirt: FVIRTKEY makes `key` a virtual key with exact modifiers; without it `key` is a
// character (WM_CHAR), where only FALT counts.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// Only for tables made by CreateAcceleratorTable; a loaded table lives with its resource.
BOOL DestroyAcceleratorTable(HACCEL table);
// The entries (all of them when `out` is null: answers the count).
int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count);
// Answers TRUE when `msg` (a key down, Alt combinations as WM_SYSKEYDOWN, or a character)
// matched an entry; WM_COMMAND with HIWORD 1 has then been sent to `hwnd`.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

namespace ctl {
// A table that lives as long as the program, the same for the same entries (a resource's).
HACCEL KeepAcceleratorTable(const ACCEL* entries, int count);
}  // namespace ctl
