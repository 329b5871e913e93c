/*
 * Gives the scroll-bar control its behaviour and offers ScrollTarget, which turns a scroll code
 * into a new position. ScrollBar holds no numbers itself: its messages and painting use the
 * window's SB_CTL bar, and mouse presses go to the shared tracking in plat::ui.
 */
#include "platform/controls/scroll_bar.h"

#include "platform/ui/scroll_bar_parts.h"

namespace ctl {

// The result is not clamped: a page of 10 up from 3 gives -7, which the caller must limit. SB_TOP
// assumes a range that starts at 0.
std::optional<int> ScrollTarget(WORD code, int thumb, int pos, int line, int page, int end) {
  switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return end;
    default: return std::nullopt;
  }
}

LRESULT ScrollBar::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = hwnd();
  switch (msg) {
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, int(wp), BOOL(lp));
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // Read first, because setting the range can move the position.
      int old = GetScrollPos(h, SB_CTL);
      SetScrollRange(h, SB_CTL, int(wp), int(lp), msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE: GetScrollRange(h, SB_CTL, reinterpret_cast<int*>(wp), reinterpret_cast<int*>(lp)); return 0;
    case SBM_ENABLE_ARROWS: return EnableScrollBar(h, SB_CTL, UINT(wp));
    case SBM_SETSCROLLINFO: return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), BOOL(wp));
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick repeated clicks each scroll.
    case WM_LBUTTONDBLCLK: plat::ui::BeginScrollTrack(h, SB_CTL, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_LBUTTONUP:
      // A press and release queued together: the release comes after the press began.
      if (plat::ui::ScrollTracking()) plat::ui::EndScrollTrack();
      return 0;
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void ScrollBar::Paint(HDC dc, const RECT& client) {
  plat::ui::ScrollBarState s = plat::ui::ScrollStateOf(hwnd(), SB_CTL);
  // Changes just the local copy, so the bar's own arrow state returns when the window is enabled
  // again.
  if (!Enabled()) s.disabledArrows = ESB_DISABLE_BOTH;
  plat::ui::PaintScrollBar(dc, client, Style() & SBS_VERT, s);
}

}  // namespace ctl
