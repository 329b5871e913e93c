// Desktop toolbars: a top-level window may reserve a strip along a screen edge, which the work
// area (SystemParametersInfo SPI_GETWORKAREA) then leaves out. On an X display the strip also
// becomes the window's _NET_WM_STRUT_PARTIAL, with the dock window type, so that the window
// manager keeps other windows off it; on the headless screen the record below is all there is.
#pragma once

#include <vector>

#include "platform/ui/window.h"

constexpr DWORD ABM_NEW = 0x00000000;
constexpr DWORD ABM_REMOVE = 0x00000001;
constexpr DWORD ABM_QUERYPOS = 0x00000002;
constexpr DWORD ABM_SETPOS = 0x00000003;
constexpr DWORD ABM_ACTIVATE = 0x00000006;
constexpr DWORD ABM_WINDOWPOSCHANGED = 0x00000009;
// The callback message's wParam when another bar changed the room left.
constexpr WPARAM ABN_POSCHANGED = 0x0000001;
constexpr UINT ABE_LEFT = 0, ABE_TOP = 1, ABE_RIGHT = 2, ABE_BOTTOM = 3;
constexpr UINT SPI_GETWORKAREA = 0x0030;

struct APPBARDATA {
  DWORD cbSize = sizeof(APPBARDATA);
  HWND hWnd = nullptr;
  UINT uCallbackMessage = 0;
  UINT uEdge = 0;
  RECT rc{};
  LPARAM lParam = 0;
};

// ABM_NEW registers hWnd with its callback (FALSE when it already is), ABM_REMOVE gives its
// strip back, ABM_QUERYPOS moves rc's inner side so that it leaves the strips other bars hold
// at that edge, ABM_SETPOS does the same and reserves the result. Other bars hear
// ABN_POSCHANGED when the room changes. A destroyed window's bar goes with it.
UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data);

namespace plat::ui {

struct DesktopBar {
  HWND hwnd;
  UINT edge;
  RECT strip;     // empty until placed
  bool reserved;  // ABM_SETPOS has placed it
};
// The bars registered now, in order of registration.
std::vector<DesktopBar> DesktopBars();
// The screen less the reserved strips.
RECT WorkArea();

}  // namespace plat::ui
