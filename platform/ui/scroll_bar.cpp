// A window's own scroll bars: the calls on them, the inset they take from the client area
// and their painting. The control's bar (SB_CTL) lives in the same record.
#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

constexpr DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The bars a SB_* code names, in the order they are applied.
std::vector<int> BarsOf(int bar) {
  if (bar == SB_BOTH) return {SB_HORZ, SB_VERT};
  if (bar >= SB_HORZ && bar <= SB_CTL) return {bar};
  return {};
}

SIZE InsetFor(Window* w) {
  return {(w->style & WS_VSCROLL) ? w->bars[SB_VERT].thickness : 0,
          (w->style & WS_HSCROLL) ? w->bars[SB_HORZ].thickness : 0};
}

// A bar that hides or shows changes the client size; a window that shows or hides bars from
// its WM_SIZE could do so without end, hence the bound.
thread_local int tSizeDepth = 0;

void SetShown(Window* w, int bar, bool show) {
  if (bar == SB_CTL) {
    ShowWindow(w->handle, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  if (bool(w->style & StyleOf(bar)) == show) return;
  if (show) w->style |= StyleOf(bar);
  else w->style &= ~StyleOf(bar);
  if (!UpdateScrollInset(w)) RedrawScrollBar(w, bar);
}

}  // namespace

RECT ScrollBarRect(Window* w, int bar) {
  if (bar == SB_CTL) return w->clientRect();
  int cw = w->clientWidth(), ch = w->clientHeight();
  if (bar == SB_VERT) return {cw, 0, w->width(), ch};
  return {0, ch, cw, w->height()};
}

void RedrawScrollBar(Window* w, int bar) {
  if (bar == SB_CTL) {
    InvalidateTree(w, gfx::Region(w->clientRect()), false);
    return;
  }
  w->ncDirty = true;
  if (w->queue) w->queue->cv.notify_all();
  TheBackend().Wake();
}

bool UpdateScrollInset(Window* w, bool notify) {
  SIZE in = InsetFor(w);
  if (in.cx == w->inset.cx && in.cy == w->inset.cy) return false;
  int oldW = w->clientWidth(), oldH = w->clientHeight();
  w->inset = in;
  if (!notify) return true;
  InvalidateTree(w, gfx::Region(RECT{0, 0, w->width(), w->height()}), true);
  if ((oldW != w->clientWidth() || oldH != w->clientHeight()) && tSizeDepth < 3) {
    ++tSizeDepth;
    SendMessage(w->handle, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(w->clientWidth(), w->clientHeight()));
    --tSizeDepth;
  }
  return true;
}

void PaintWindowBars(Window* w) {
  w->ncDirty = false;
  if (!w->inset.cx && !w->inset.cy) return;
  HDC dc = GetWindowBarsDc(w);
  if (!dc) return;
  for (int bar : {SB_HORZ, SB_VERT})
    if (w->style & StyleOf(bar)) PaintScrollBar(dc, ScrollBarRect(w, bar), bar == SB_VERT, w->bars[bar]);
  if (w->inset.cx && w->inset.cy) {
    // The square where the two bars meet.
    RECT corner{w->clientWidth(), w->clientHeight(), w->width(), w->height()};
    HBRUSH b = CreateSolidBrush(RGB(232, 232, 228));
    FillRect(dc, &corner, b);
    DeleteObject(b);
  }
  delete dc;
}

ScrollBarState ScrollStateOf(HWND hwnd, int bar) {
  Window* w = Get(hwnd);
  return w && bar >= SB_HORZ && bar <= SB_CTL ? w->bars[bar] : ScrollBarState{};
}

}  // namespace plat::ui

using namespace plat::ui;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
  Window* w = Get(hwnd);
  if (!w || !si || bar < SB_HORZ || bar > SB_CTL) return 0;
  ScrollBarState& s = w->bars[bar];
  s.Apply(*si);
  int pos = s.pos;
  if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A window bar comes when there is something to scroll and goes when there is not,
    // unless it is asked to stay, disabled.
    bool need = s.scrollable();
    bool keep = si->fMask & SIF_DISABLENOSCROLL;
    s.disabledNoScroll = !need && keep;
    if (bar != SB_CTL && bool(w->style & StyleOf(bar)) != (need || keep)) {
      SetShown(w, bar, need || keep);
      return pos;
    }
  }
  if (redraw) RedrawScrollBar(w, bar);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
  Window* w = Get(hwnd);
  if (!w || !si || bar < SB_HORZ || bar > SB_CTL) return FALSE;
  const ScrollBarState& s = w->bars[bar];
  if (si->fMask & SIF_RANGE) si->nMin = s.min, si->nMax = s.max;
  if (si->fMask & SIF_PAGE) si->nPage = UINT(s.page);
  if (si->fMask & SIF_POS) si->nPos = s.pos;
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s.tracking ? s.trackPos : s.pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  int old = GetScrollPos(hwnd, bar);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = min;
  si.nMax = max;
  return IsWindow(hwnd) && (SetScrollInfo(hwnd, bar, &si, redraw), TRUE);
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
  if (min) *min = si.nMin;
  if (max) *max = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  for (int b : BarsOf(bar))
    if ((w = Get(hwnd))) SetShown(w, b, show);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bars, UINT arrows) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  for (int b : BarsOf(int(bars))) {
    w->bars[b].disabledArrows = arrows & ESB_DISABLE_BOTH;
    if (arrows == ESB_ENABLE_BOTH) w->bars[b].disabledNoScroll = false;
    RedrawScrollBar(w, b);
  }
  return TRUE;
}
