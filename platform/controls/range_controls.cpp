/*
 * Runs three controls that keep an integer position inside a range: a slider, a pair of step
 * buttons and a progress bar. Trackbar input goes from OnMessage to UserMove, which stores the
 * position, repaints and tells the parent; PosAt maps a point to a position, and GetThumbRect maps
 * the position back to pixels for painting. A Spin click goes through Step, which asks the parent
 * first and reports the new position afterwards. The public setters change the position without
 * sending scroll messages.
 */
#include "platform/controls/range_controls.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/controls/geometry.h"

namespace ctl {

namespace {
// Length runs along the channel and breadth across it, so a vertical thumb is 20 wide and 12 high.
constexpr int kThumbLength = 12;
constexpr int kThumbBreadth = 20;
}  // namespace

// --- trackbar --------------------------------------------------------------------------------

void Trackbar::SetRange(int lo, int hi, bool redraw) {
  lo_ = lo;
  // std::clamp needs lo_ <= hi_, so a reversed range collapses to its lower bound: SetRange(10, 5)
  // gives 10 to 10.
  hi_ = std::max(lo, hi);
  pos_ = std::clamp(pos_, lo_, hi_);
  if (redraw) Invalidate();
}

void Trackbar::SetPos(int pos) {
  pos_ = std::clamp(pos, lo_, hi_);
  Invalidate();
}

// The channel stops half a thumb short of each end, so the thumb still fits at the limits: in a
// client 112 wide it runs from 6 to 106, and at lo_ the thumb covers 0 to 12.
RECT Trackbar::GetChannelRect() const {
  RECT c;
  GetClientRect(hwnd(), &c);
  if (Vertical()) {
    int x = Width(c) / 2;
    return {x - 2, c.top + kThumbLength / 2, x + 2, c.bottom - kThumbLength / 2};
  }
  int y = Height(c) / 2;
  return {c.left + kThumbLength / 2, y - 2, c.right - kThumbLength / 2, y + 2};
}

RECT Trackbar::GetThumbRect() const {
  RECT ch = GetChannelRect();
  int span = hi_ - lo_;
  if (Vertical()) {
    // An empty range has span 0; the thumb then rests at the start instead of dividing by zero.
    int y = ch.top + (span ? (Height(ch) * (pos_ - lo_)) / span : 0);
    int x = (ch.left + ch.right) / 2;
    return {x - kThumbBreadth / 2, y - kThumbLength / 2, x + kThumbBreadth / 2, y + kThumbLength / 2};
  }
  int x = ch.left + (span ? (Width(ch) * (pos_ - lo_)) / span : 0);
  int y = (ch.top + ch.bottom) / 2;
  return {x - kThumbLength / 2, y - kThumbBreadth / 2, x + kThumbLength / 2, y + kThumbBreadth / 2};
}

// Adding half the length before dividing rounds to the nearest position: with range 0 to 10 and a
// channel of 100, a point 37 along gives (370 + 50) / 100 = 4. Points beyond the ends, as in a
// drag outside the window, clamp to the limits.
int Trackbar::PosAt(POINT p) const {
  RECT ch = GetChannelRect();
  int length = Vertical() ? Height(ch) : Width(ch);
  int along = Vertical() ? p.y - ch.top : p.x - ch.left;
  // A window no longer than the thumb leaves no channel to divide by.
  if (length <= 0) return lo_;
  return std::clamp(lo_ + (along * (hi_ - lo_) + length / 2) / length, lo_, hi_);
}

// pos_ is stored before the parent is called, so its handler can already read the new value with
// GetPos. The message carries just the low 16 bits: 70000 arrives as 4464.
void Trackbar::UserMove(int pos, WORD code) {
  pos_ = std::clamp(pos, lo_, hi_);
  Invalidate();
  if (HWND parent = GetParent(hwnd()))
    SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKELONG(code, WORD(pos_)),
                reinterpret_cast<LPARAM>(hwnd()));
}

LRESULT Trackbar::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      Control::OnMessage(msg, wp, lp);
      dragging_ = true;
      // With the capture, moves and the release still arrive when the mouse leaves the window;
      // otherwise dragging_ could stay set.
      SetCapture(hwnd());
      UserMove(PosAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}), TB_THUMBTRACK);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) UserMove(PosAt({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}), TB_THUMBTRACK);
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) {
        dragging_ = false;
        ReleaseCapture();
        // The release point is not converted: the last dragged position is sent as final, then the
        // end of tracking.
        UserMove(pos_, SB_THUMBPOSITION);
        UserMove(pos_, TB_ENDTRACK);
      }
      return 0;
    case WM_KEYDOWN: {
      // Right and Down keep the initial code. The target may leave the range, since UserMove
      // clamps it: 95 plus a page of 10 becomes 100 in the default range.
      int to = pos_;
      WORD code = SB_LINEDOWN;
      switch (wp) {
        case VK_LEFT:
        case VK_UP:
          to = pos_ - 1;
          code = SB_LINEUP;
          break;
        case VK_RIGHT:
        case VK_DOWN: to = pos_ + 1; break;
        case VK_PRIOR:
          to = pos_ - page_;
          code = SB_PAGEUP;
          break;
        case VK_NEXT:
          to = pos_ + page_;
          code = SB_PAGEDOWN;
          break;
        case VK_HOME:
          to = lo_;
          code = SB_TOP;
          break;
        case VK_END:
          to = hi_;
          code = SB_BOTTOM;
          break;
        default: return 0;
      }
      UserMove(to, code);
      return 0;
    }
    case WM_KEYUP:
      // These key codes are contiguous and cover just the keys handled above: paging, End, Home
      // and the four arrows.
      if (wp >= VK_PRIOR && wp <= VK_DOWN) UserMove(pos_, TB_ENDTRACK);
      return 0;
    default: return Control::OnMessage(msg, wp, lp);
  }
}

LRESULT Trackbar::Stage(DWORD stage, HDC dc, const RECT& r, DWORD_PTR part, UINT* state) {
  NMCUSTOMDRAW cd;
  cd.dwDrawStage = stage;
  cd.hdc = dc;
  cd.rc = r;
  cd.dwItemSpec = part;
  cd.uItemState = (Focused() ? CDIS_FOCUS : 0) | (dragging_ && part == TBCD_THUMB ? CDIS_SELECTED : 0) |
                  (Enabled() ? 0 : CDIS_DISABLED);
  LRESULT answer = Notify(cd.hdr, NM_CUSTOMDRAW);
  // Copied out after Notify, so that changes the owner makes to the state during the notice are
  // seen.
  if (state) *state = cd.uItemState;
  return answer;
}

// Each part: item pre-paint, the default drawing unless skipped, item post-paint when asked.
void Trackbar::PaintPart(HDC dc, const RECT& r, DWORD_PTR part, bool notify, const std::function<void()>& draw) {
  // Without item notices the answer has no bits set, so the part is drawn and no post-paint
  // follows.
  LRESULT answer = notify ? Stage(CDDS_ITEMPREPAINT, dc, r, part) : CDRF_DODEFAULT;
  if (!(answer & CDRF_SKIPDEFAULT)) draw();
  if (answer & CDRF_NOTIFYPOSTPAINT) Stage(CDDS_ITEMPOSTPAINT, dc, r, part);
}

void Trackbar::Paint(HDC dc, const RECT& client) {
  PaintBackground(dc, client, WM_CTLCOLORSTATIC, theme::kFace);
  // The owner may take the focus bit away at pre-paint: then no focus frame is drawn.
  UINT state = 0;
  LRESULT answer = Stage(CDDS_PREPAINT, dc, client, 0, &state);
  // Skipping here leaves out the parts, the focus frame and the post-paint notice; the background
  // is already painted.
  if (answer & CDRF_SKIPDEFAULT) return;
  const bool items = answer & CDRF_NOTIFYITEMDRAW;
  RECT channel = GetChannelRect();
  PaintPart(dc, channel, TBCD_CHANNEL, items, [&] {
    theme::Fill(dc, channel, theme::kField);
    theme::Frame(dc, channel, theme::kBorder);
  });
  RECT thumb = GetThumbRect();
  PaintPart(dc, thumb, TBCD_THUMB, items, [&] {
    theme::Fill(dc, thumb, Enabled() ? theme::kAccent : theme::kGrayText);
    theme::Frame(dc, thumb, theme::kText);
  });
  if (state & CDIS_FOCUS) theme::FocusFrame(dc, client);
  if (answer & CDRF_NOTIFYPOSTPAINT) Stage(CDDS_POSTPAINT, dc, client, 0);
}

// --- spin ------------------------------------------------------------------------------------

void Spin::SetRange(int lo, int hi) {
  lo_ = lo;
  hi_ = hi;
}

int Spin::SetPos(int pos) {
  int old = pos_;
  // The range may run backwards, as the default 100 to 0 does, and std::clamp needs its bounds
  // sorted.
  pos_ = std::clamp(pos, std::min(lo_, hi_), std::max(lo_, hi_));
  ShowInBuddy();
  return old;
}

void Spin::SetBuddy(HWND buddy) {
  buddy_ = buddy;
  ShowInBuddy();
}

void Spin::ShowInBuddy() {
  if (buddy_ && (Style() & UDS_SETBUDDYINT)) SetWindowText(buddy_, std::to_string(pos_).c_str());
}

void Spin::Step(int delta) {
  // The buddy's text is the position when it holds a number.
  if (buddy_ && (Style() & UDS_SETBUDDYINT)) {
    std::string text = GetWindowTextString(buddy_);
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Only text that parses to its end counts: "42" sets 42, while "4x" or an empty buddy leaves
    // pos_ as it was.
    if (!text.empty() && end && !*end) pos_ = int(v);
  }
  // Up means towards `hi_`, whichever way the range runs.
  int dir = hi_ >= lo_ ? delta : -delta;
  NMUPDOWN nm;
  nm.iPos = pos_;
  nm.iDelta = dir;
  if (Notify(nm.hdr, UDN_DELTAPOS)) return;  // the parent refused the step
  int lo = std::min(lo_, hi_), hi = std::max(lo_, hi_);
  int to = pos_ + dir;
  // Stepping up from 10 in a range 0 to 10 gives 11, which becomes 0 with UDS_WRAP and 10 without.
  if (to < lo || to > hi) to = (Style() & UDS_WRAP) ? (to < lo ? hi : lo) : std::clamp(to, lo, hi);
  pos_ = to;
  ShowInBuddy();
  if (HWND parent = GetParent(hwnd())) {
    UINT scroll = (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(parent, scroll, MAKELONG(SB_THUMBPOSITION, WORD(pos_)), reinterpret_cast<LPARAM>(hwnd()));
    SendMessage(parent, scroll, MAKELONG(SB_ENDSCROLL, WORD(pos_)), reinterpret_cast<LPARAM>(hwnd()));
  }
}

LRESULT Spin::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN: {
      RECT r;
      GetClientRect(hwnd(), &r);
      // The split must match the one in Paint: at height 21 rows 0 to 9 step up, the rest down.
      // The sign serves both as the step and as the half drawn pressed.
      pressed_ = GET_Y_LPARAM(lp) < Height(r) / 2 ? 1 : -1;
      Invalidate();
      Step(pressed_);
      return 0;
    }
    case WM_LBUTTONUP:
      pressed_ = 0;
      Invalidate();
      return 0;
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void Spin::Paint(HDC dc, const RECT& client) {
  RECT up{client.left, client.top, client.right, client.top + Height(client) / 2};
  RECT down{client.left, up.bottom, client.right, client.bottom};
  theme::ButtonFace(dc, up, pressed_ > 0, false, Enabled());
  theme::ButtonFace(dc, down, pressed_ < 0, false, Enabled());
  COLORREF c = Enabled() ? theme::kText : theme::kGrayText;
  theme::Arrow(dc, up, 0, c);
  theme::Arrow(dc, down, 1, c);
}

// --- progress --------------------------------------------------------------------------------

void Progress::SetRange(int lo, int hi) {
  lo_ = lo;
  hi_ = std::max(lo, hi);
  pos_ = std::clamp(pos_, lo_, hi_);
  Invalidate();
}

int Progress::SetPos(int pos) {
  int old = pos_;
  pos_ = std::clamp(pos, lo_, hi_);
  Invalidate();
  return old;
}

void Progress::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, theme::kField);
  theme::Frame(dc, client, theme::kBorder);
  RECT inner = Inflated(client, -2, -2);
  int span = hi_ - lo_;
  RECT bar = inner;
  // Multiplying before dividing keeps the fraction: position 20 of 0 to 50 in 100 pixels gives
  // 2000 / 50 = 40. An empty range draws no bar.
  bar.right = inner.left + (span ? Width(inner) * (pos_ - lo_) / span : 0);
  theme::Fill(dc, bar, theme::kAccent);
}

}  // namespace ctl
