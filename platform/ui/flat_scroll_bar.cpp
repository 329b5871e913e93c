// Flat scroll bars: the window's own bars with sizes and a look set per window.
#include "platform/ui/window_impl.h"

using namespace plat::ui;

namespace {

// The state field a size or look property sets, or null for one not kept.
int* PropField(Window* w, int index) {
  ScrollBarState& h = w->bars[SB_HORZ];
  ScrollBarState& v = w->bars[SB_VERT];
  switch (index) {
    // The axes swap between the bars: thickness is the CX property of the vertical bar but the CY
    // property of the horizontal one, and arrow is the reverse.
    case WSB_PROP_CXVSCROLL: return &v.thickness;
    case WSB_PROP_CYVSCROLL: return &v.arrow;
    case WSB_PROP_CYVTHUMB: return &v.minThumb;
    case WSB_PROP_CYHSCROLL: return &h.thickness;
    case WSB_PROP_CXHSCROLL: return &h.arrow;
    case WSB_PROP_CXHTHUMB: return &h.minThumb;
    case WSB_PROP_VSTYLE: return &v.look;
    case WSB_PROP_HSTYLE: return &h.look;
  }
  return nullptr;
}

}  // namespace

// Sets nothing up: the property calls below work on any live window, whether or not this was
// called.
BOOL InitializeFlatSB(HWND hwnd) { return IsWindow(hwnd); }

// Puts both bars back to the standard sizes and the regular look; a handle without a window gives
// -1.
HRESULT UninitializeFlatSB(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return -1;
  for (int bar : {SB_HORZ, SB_VERT}) {
    ScrollBarState& s = w->bars[bar];
    s.thickness = s.arrow = s.minThumb = kScrollBarSize;
    s.look = FSB_REGULAR_MODE;
    RedrawScrollBar(w, bar);
  }
  // Comes after the loop so that both bars already have their reset thickness.
  UpdateScrollInset(w);
  return 0;
}

BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL redraw) {
  Window* w = Get(hwnd);
  int* field = w ? PropField(w, int(index)) : nullptr;
  // Null covers both a handle without a window and a property that PropField doesn't keep.
  if (!field) return FALSE;
  bool look = index == WSB_PROP_VSTYLE || index == WSB_PROP_HSTYLE;
  // Both checks come before the store, so a refused value leaves the field unchanged. A look must
  // be one of the three modes; a size may be 0 but not negative.
  if (look && value != FSB_REGULAR_MODE && value != FSB_FLAT_MODE && value != FSB_ENCARTA_MODE) return FALSE;
  if (!look && value < 0) return FALSE;
  *field = int(value);
  // The inset is updated even when redraw is false; the bars are redrawn here only if that call
  // returns false and the caller asked for it.
  if (!UpdateScrollInset(w) && redraw)
    for (int bar : {SB_HORZ, SB_VERT}) RedrawScrollBar(w, bar);
  return TRUE;
}

BOOL FlatSB_GetScrollProp(HWND hwnd, int index, int* value) {
  Window* w = Get(hwnd);
  int* field = w ? PropField(w, index) : nullptr;
  if (!field || !value) return FALSE;
  *value = *field;
  return TRUE;
}

// From here on each call passes straight to its ordinary counterpart. No separate flat state
// exists, so a position set through SetScrollPos is the one FlatSB_GetScrollPos reads.
BOOL FlatSB_EnableScrollBar(HWND hwnd, int bar, UINT arrows) { return EnableScrollBar(hwnd, UINT(bar), arrows); }
BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show) { return ShowScrollBar(hwnd, bar, show); }
int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
  return SetScrollInfo(hwnd, bar, si, redraw);
}
BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) { return GetScrollInfo(hwnd, bar, si); }
int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) { return SetScrollPos(hwnd, bar, pos, redraw); }
int FlatSB_GetScrollPos(HWND hwnd, int bar) { return GetScrollPos(hwnd, bar); }
int FlatSB_SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  return SetScrollRange(hwnd, bar, min, max, redraw);
}
BOOL FlatSB_GetScrollRange(HWND hwnd, int bar, int* min, int* max) { return GetScrollRange(hwnd, bar, min, max); }
