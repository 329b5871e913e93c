// One scroll bar: clamping, geometry, the flat look and the tracking of a mouse press.
#include "platform/ui/scroll_bar_parts.h"

#include <algorithm>

#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

constexpr COLORREF kTrough = RGB(244, 244, 242);
constexpr COLORREF kButton = RGB(226, 226, 222);
constexpr COLORREF kThumb = RGB(190, 194, 200);
constexpr COLORREF kPressed = RGB(150, 156, 166);
constexpr COLORREF kEdge = RGB(170, 170, 170);
constexpr COLORREF kGlyph = RGB(70, 70, 70);
constexpr COLORREF kGlyphOff = RGB(175, 175, 175);

// A span along the bar as a rectangle of the bar.
RECT Span(const RECT& bar, bool vertical, int from, int to) {
  return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
}
int Start(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }
int End(const RECT& r, bool vertical) { return vertical ? r.bottom : r.right; }
int Along(POINT p, bool vertical) { return vertical ? p.y : p.x; }

void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Frame(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// A small filled triangle pointing up or left (first) or down or right, centred in `r`.
void Glyph(HDC dc, const RECT& r, bool vertical, bool first, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // A quarter of the shorter side, but at least 2, sets the number of one-pixel lines. A 16 by 16
  // arrow gives 4 lines of widths 1, 3, 5 and 7, growing from the tip towards the base.
  int size = std::max(2, std::min(r.width(), r.height()) / 4);
  HBRUSH b = CreateSolidBrush(c);
  for (int i = 0; i < size; ++i) {
    int along = first ? -size / 2 + i : size / 2 - i;
    RECT line = vertical ? RECT{cx - i, cy + along, cx + i + 1, cy + along + 1}
                         : RECT{cx + along, cy - i, cx + along + 1, cy + i + 1};
    FillRect(dc, &line, b);
  }
  DeleteObject(b);
}

// Maps the thumb's offset in the trough to a position and back.
int ThumbRoom(const ScrollLayout& l, bool vertical) {
  // The distance the thumb can travel: trough length less thumb length. MoveScrollTrack divides by
  // it, so it has to match the room - len that LayoutScrollBar uses to place the thumb.
  return End(l.trough, vertical) - Start(l.trough, vertical) - (End(l.thumb, vertical) - Start(l.thumb, vertical));
}

}  // namespace

// Takes over only the fields fMask names, then clamps again in the order range, page, position,
// since each limit depends on the one before. With range 0..99 and page 10, a position of 95
// becomes 90. A reversed range collapses to the single value nMin.
void ScrollBarState::Apply(const SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    min = si.nMin;
    max = std::max(si.nMin, si.nMax);
  }
  // Compared as unsigned, so a huge nPage is cut to the range length before the cast to int could
  // turn it negative.
  if (si.fMask & SIF_PAGE) page = int(std::min<UINT>(si.nPage, UINT(max - min + 1)));
  // Runs even without SIF_PAGE, because a new range may be shorter than the page already stored.
  page = std::clamp(page, 0, max - min + 1);
  if (si.fMask & SIF_POS) pos = si.nPos;
  pos = std::clamp(pos, min, maxPos());
  // During a drag the thumb follows the mouse, so a window that sets its position while handling
  // SB_THUMBTRACK doesn't pull the thumb away.
  if (!tracking) trackPos = pos;
}

// Divides the bar into arrow, trough, arrow and places the thumb in the trough. With a bar of
// 0..200, arrows of 16, range 0..99, page 10 and a smallest thumb of 8, room is 168 and the thumb
// 168 * 10 / 100 = 16 long. Position 45 of 90 puts it 152 * 45 / 90 = 76 into the trough, at
// 92..108.
ScrollLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s) {
  ScrollLayout l;
  int a = Start(bar, vertical), b = End(bar, vertical);
  // On a bar too short for both arrows they share its length, so they never overlap and room never
  // goes negative.
  int arrow = std::min(s.arrow, (b - a) / 2);
  l.arrowUp = Span(bar, vertical, a, a + arrow);
  l.arrowDown = Span(bar, vertical, b - arrow, b);
  l.trough = Span(bar, vertical, a + arrow, b - arrow);
  int room = b - a - 2 * arrow;
  // Returns with the arrows and trough filled in but hasThumb unset; hit testing then finds no
  // part in the trough.
  if (!s.enabled() || room < s.minThumb) return l;
  int span = s.max - s.min + 1;
  int len = s.page ? std::max(s.minThumb, int(std::int64_t(room) * s.page / span)) : s.minThumb;
  len = std::min(len, room);
  int shown = s.tracking ? s.trackPos : s.pos;
  // The 64-bit product keeps large ranges from overflowing, and the divisor of at least 1 covers a
  // page that fills the whole range.
  int off = int(std::int64_t(room - len) * (shown - s.min) / std::max(1, s.maxPos() - s.min));
  l.thumb = Span(bar, vertical, a + arrow + off, a + arrow + off + len);
  l.hasThumb = true;
  return l;
}

ScrollPart HitScrollBar(const ScrollLayout& l, bool vertical, POINT p) {
  if (l.arrowUp.contains(p)) return ScrollPart::kArrowUp;
  if (l.arrowDown.contains(p)) return ScrollPart::kArrowDown;
  if (!l.trough.contains(p) || !l.hasThumb) return ScrollPart::kNone;
  if (l.thumb.contains(p)) return ScrollPart::kThumb;
  return Along(p, vertical) < Start(l.thumb, vertical) ? ScrollPart::kPageUp : ScrollPart::kPageDown;
}

void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s) {
  ScrollLayout l = LayoutScrollBar(bar, vertical, s);
  bool flat = s.look != FSB_REGULAR_MODE;
  Fill(dc, bar, kTrough);
  if (s.pressed == ScrollPart::kPageUp || s.pressed == ScrollPart::kPageDown) {
    RECT half = s.pressed == ScrollPart::kPageUp
                    ? Span(bar, vertical, Start(l.trough, vertical), Start(l.thumb, vertical))
                    : Span(bar, vertical, End(l.thumb, vertical), End(l.trough, vertical));
    Fill(dc, half, kButton);
  }
  bool on = s.enabled();
  for (bool first : {true, false}) {
    const RECT& r = first ? l.arrowUp : l.arrowDown;
    ScrollPart part = first ? ScrollPart::kArrowUp : ScrollPart::kArrowDown;
    // Affects only the glyph colour; BeginScrollTrack makes its own check before it refuses a
    // press on a disabled arrow.
    bool live = on && !(s.disabledArrows & (first ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN));
    if (s.pressed == part) Fill(dc, r, kPressed);
    else if (!flat) Fill(dc, r, kButton);
    if (!flat) Frame(dc, r, kEdge);
    Glyph(dc, r, vertical, first, live ? kGlyph : kGlyphOff);
  }
  if (l.hasThumb) {
    RECT t = l.thumb;
    // Flat mode draws a slimmer thumb without an edge.
    if (flat)
      t = vertical ? RECT{t.left + 2, t.top + 1, t.right - 2, t.bottom - 1}
                   : RECT{t.left + 1, t.top + 2, t.right - 1, t.bottom - 2};
    Fill(dc, t, s.pressed == ScrollPart::kThumb ? kPressed : kThumb);
    if (!flat) Frame(dc, t, kEdge);
  }
}

// --- tracking -------------------------------------------------------------------------------

namespace {

// One press at a time, as there is one mouse.
struct Track {
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  ScrollPart part = ScrollPart::kNone;
  int grab = 0;  // where the thumb was taken, from its start
  UINT_PTR timer = 0;
};
// Set by BeginScrollTrack and cleared by EndScrollTrack or ForgetScrollTrack. It holds a handle
// rather than a Window pointer because the messages sent during a press may destroy the window, so
// the handle is looked up again after them.
Track gTrack;

constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 60;

// A control's direction comes from its style, as SB_CTL says nothing about it.
bool Vertical(Window* w, int bar) { return bar == SB_CTL ? (w->style & SBS_VERT) != 0 : bar == SB_VERT; }

ScrollBarState& StateOf(Window* w, int bar) { return w->bars[bar]; }

// A control reports to its parent with its own handle in lParam, and sends nothing if it has no
// parent; a window bar reports to its own window with 0. The position is cut to 16 bits, so 70000
// arrives as 4464; during a drag GetScrollInfo with SIF_TRACKPOS gives the full value.
void Notify(Window* w, int bar, WORD code, int pos) {
  HWND h = w->handle;
  bool vertical = Vertical(w, bar);
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  WPARAM wp = MAKELONG(code, WORD(pos));
  if (bar == SB_CTL) {
    if (w->parent) SendMessage(w->parent->handle, msg, wp, reinterpret_cast<LPARAM>(h));
  } else {
    SendMessage(h, msg, wp, 0);
  }
}

void SendPartCode(Window* w, int bar, ScrollPart part) {
  switch (part) {
    case ScrollPart::kArrowUp: Notify(w, bar, SB_LINEUP, 0); break;
    case ScrollPart::kArrowDown: Notify(w, bar, SB_LINEDOWN, 0); break;
    case ScrollPart::kPageUp: Notify(w, bar, SB_PAGEUP, 0); break;
    case ScrollPart::kPageDown: Notify(w, bar, SB_PAGEDOWN, 0); break;
    default: break;
  }
}

// Relative to the window's corner, the coordinates ScrollBarRect uses, since window bars lie
// outside the client area.
POINT WindowPoint(Window* w, POINT screen) {
  RECT s = ScreenRect(w);
  return {screen.x - s.left, screen.y - s.top};
}

void StopTimer() {
  if (gTrack.timer) KillTimer(nullptr, gTrack.timer);
  gTrack.timer = 0;
}

// Each tick stops its timer and starts a new one only after the message is handled, so a slow
// handler doesn't pile up repeats.
void Repeat(HWND, UINT, UINT_PTR, DWORD) {
  StopTimer();
  Window* w = Get(gTrack.hwnd);
  if (!w) {
    gTrack = {};
    return;
  }
  // Repeats while the mouse stays on the pressed part (for the trough: on that side of the
  // thumb, which stops paging where the mouse is).
  bool vertical = Vertical(w, gTrack.bar);
  // Laid out afresh on each tick, because the previous code may have moved the thumb. Once the
  // thumb is under the mouse the hit no longer matches and nothing is sent, but ticking goes on,
  // so paging resumes if the mouse moves back to the pressed side.
  ScrollLayout l = LayoutScrollBar(ScrollBarRect(w, gTrack.bar), vertical, StateOf(w, gTrack.bar));
  POINT p = WindowPoint(w, S().cursorPos);
  if (HitScrollBar(l, vertical, p) == gTrack.part) SendPartCode(w, gTrack.bar, gTrack.part);
  if (Get(gTrack.hwnd)) gTrack.timer = SetTimer(nullptr, 0, kRepeatMs, &Repeat);
}

}  // namespace

// Takes `p` in window coordinates, unlike MoveScrollTrack, which takes a screen point. False means
// that no press was started and the caller still has the click.
bool BeginScrollTrack(HWND hwnd, int bar, POINT p) {
  Window* w = Get(hwnd);
  if (!w || bar < SB_HORZ || bar > SB_CTL) return false;
  if (gTrack.hwnd) EndScrollTrack();  // a release that never came (the capture was lost)
  // Ending the old press sends messages, and their handlers may have destroyed this window.
  if (!(w = Get(hwnd))) return false;
  ScrollBarState& s = StateOf(w, bar);
  if (!s.enabled()) return false;
  bool vertical = Vertical(w, bar);
  ScrollLayout l = LayoutScrollBar(ScrollBarRect(w, bar), vertical, s);
  ScrollPart part = HitScrollBar(l, vertical, p);
  if (part == ScrollPart::kNone) return false;
  if ((part == ScrollPart::kArrowUp && (s.disabledArrows & ESB_DISABLE_LTUP)) ||
      (part == ScrollPart::kArrowDown && (s.disabledArrows & ESB_DISABLE_RTDN)))
    return false;
  gTrack = Track{hwnd, bar, part, Along(p, vertical) - Start(l.thumb, vertical), 0};
  s.pressed = part;
  if (part == ScrollPart::kThumb) {
    s.tracking = true;
    s.trackPos = s.pos;
  }
  SetCapture(hwnd);
  RedrawScrollBar(w, bar);
  // Arrows and trough act at once and then repeat; the thumb sends nothing until it moves.
  if (part != ScrollPart::kThumb) {
    SendPartCode(w, bar, part);
    if (Get(hwnd)) gTrack.timer = SetTimer(nullptr, 0, kFirstRepeatMs, &Repeat);
  }
  return true;
}

bool ScrollTracking() { return gTrack.hwnd != nullptr; }

// Turns the mouse point into a thumb offset, then into a position, reversing LayoutScrollBar. Only
// trackPos changes; the window has to set the real position itself.
void MoveScrollTrack(POINT screen) {
  Window* w = Get(gTrack.hwnd);
  if (!w || gTrack.part != ScrollPart::kThumb) return;
  ScrollBarState& s = StateOf(w, gTrack.bar);
  bool vertical = Vertical(w, gTrack.bar);
  ScrollLayout l = LayoutScrollBar(ScrollBarRect(w, gTrack.bar), vertical, s);
  int room = ThumbRoom(l, vertical);
  // Subtracting grab keeps the point where the thumb was taken under the mouse; the clamp holds
  // the thumb in the trough when the mouse goes past either end.
  int off = std::clamp(Along(WindowPoint(w, screen), vertical) - gTrack.grab - Start(l.trough, vertical), 0,
                       std::max(0, room));
  int range = s.maxPos() - s.min;
  // Adding half of room rounds to the nearest position: with room 152 and range 90, offset 77
  // gives (6930 + 76) / 152 = 46. A thumb that fills the trough stays at the minimum.
  int to = room > 0 ? s.min + int((std::int64_t(off) * range + room / 2) / room) : s.min;
  // Several pixels can map to one position, so a small move sends no repeated SB_THUMBTRACK.
  if (to == s.trackPos) return;
  s.trackPos = to;
  RedrawScrollBar(w, gTrack.bar);
  Notify(w, gTrack.bar, SB_THUMBTRACK, to);
}

void EndScrollTrack() {
  Track t = gTrack;
  // Cleared before capture is released and messages go out, so code they run sees no press in
  // progress.
  gTrack = {};
  StopTimer();
  Window* w = Get(t.hwnd);
  if (!w) return;
  ScrollBarState& s = StateOf(w, t.bar);
  s.pressed = ScrollPart::kNone;
  if (GetCapture() == t.hwnd) ReleaseCapture();
  if (t.part == ScrollPart::kThumb) {
    // From here the thumb is drawn at pos again, so it springs back unless the window adopts the
    // position sent with SB_THUMBPOSITION.
    s.tracking = false;
    int at = s.trackPos;
    Notify(w, t.bar, SB_THUMBPOSITION, at);
  }
  // The SB_THUMBPOSITION handler may have destroyed the window, in which case SB_ENDSCROLL is not
  // sent.
  if ((w = Get(t.hwnd))) {
    RedrawScrollBar(w, t.bar);
    Notify(w, t.bar, SB_ENDSCROLL, 0);
  }
}

// Drops the press without touching the window: no messages, no capture release, no redraw. A
// handle other than the tracked one changes nothing.
void ForgetScrollTrack(HWND h) {
  if (gTrack.hwnd != h) return;
  StopTimer();
  gTrack = {};
}

}  // namespace plat::ui
