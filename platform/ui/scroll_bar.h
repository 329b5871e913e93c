// Scroll bars: a window's own bars (WS_VSCROLL / WS_HSCROLL) and the flat-bar calls on
// them, in the other platform's vocabulary. The bars sit inside the window rectangle at its
// right and bottom edges; the client area is what is left. The layer draws them and turns
// clicks on them into WM_VSCROLL / WM_HSCROLL; the window decides where to scroll.
#pragma once

#include "platform/ui/messages.h"

using HRESULT = std::int32_t;

// Which bar (SB_CTL: the scroll-bar control's own, on its window).
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// Scroll codes (WM_HSCROLL / WM_VSCROLL low word; the high word carries the thumb position
// with SB_THUMBTRACK and SB_THUMBPOSITION).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// EnableScrollBar: which arrows to disable.
constexpr UINT ESB_ENABLE_BOTH = 0;
constexpr UINT ESB_DISABLE_LTUP = 1;
constexpr UINT ESB_DISABLE_LEFT = 1;
constexpr UINT ESB_DISABLE_UP = 1;
constexpr UINT ESB_DISABLE_RTDN = 2;
constexpr UINT ESB_DISABLE_RIGHT = 2;
constexpr UINT ESB_DISABLE_DOWN = 2;
constexpr UINT ESB_DISABLE_BOTH = 3;

// Scroll-bar control styles (class "ScrollBar"; its one bar is SB_CTL).
constexpr DWORD SBS_HORZ = 0x0;
constexpr DWORD SBS_VERT = 0x1;

constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;

// GetSystemMetrics: bar thickness, arrow length and the smallest thumb.
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// The position is kept within nMin .. nMax - max(nPage - 1, 0). A window bar shows itself
// when its range becomes scrollable and hides when it no longer is, unless
// SIF_DISABLENOSCROLL asks to keep it, disabled. Answers the new position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // answers the old position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bars, UINT arrows);

// --- flat scroll bars ---------------------------------------------------------------------
// The same window bars with their own sizes and a flatter look.

constexpr int WSB_PROP_CYVSCROLL = 0x1;
constexpr int WSB_PROP_CXHSCROLL = 0x2;
constexpr int WSB_PROP_CYHSCROLL = 0x4;
constexpr int WSB_PROP_CXVSCROLL = 0x8;
constexpr int WSB_PROP_CXHTHUMB = 0x10;
constexpr int WSB_PROP_CYVTHUMB = 0x20;
constexpr int WSB_PROP_VBKGCOLOR = 0x40;
constexpr int WSB_PROP_HBKGCOLOR = 0x80;
constexpr int WSB_PROP_VSTYLE = 0x100;
constexpr int WSB_PROP_HSTYLE = 0x200;
constexpr int WSB_PROP_WINSTYLE = 0x400;
constexpr int WSB_PROP_PALETTE = 0x800;

constexpr int FSB_REGULAR_MODE = 0;
constexpr int FSB_ENCARTA_MODE = 1;
constexpr int FSB_FLAT_MODE = 2;

BOOL InitializeFlatSB(HWND hwnd);
HRESULT UninitializeFlatSB(HWND hwnd);
BOOL FlatSB_EnableScrollBar(HWND hwnd, int bar, UINT arrows);
BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show);
int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw);
BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si);
int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int FlatSB_GetScrollPos(HWND hwnd, int bar);
int FlatSB_SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL FlatSB_GetScrollRange(HWND hwnd, int bar, int* min, int* max);
// Sizes (WSB_PROP_CX*/CY*) and looks (WSB_PROP_VSTYLE / HSTYLE: FSB_*) of the window's bars.
BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL redraw);
BOOL FlatSB_GetScrollProp(HWND hwnd, int index, int* value);
