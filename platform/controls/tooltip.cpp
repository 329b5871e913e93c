/*
 * Decides from relayed mouse messages which tool the mouse is on and drives the popup with three
 * timers. RelayEvent records the tool in current_ and starts the initial and leave timers; the
 * first leads to Show, which starts the auto-pop timer, and the second notices when the mouse has
 * gone. Hide stops all three, so new timers must be started after it. popped_ keeps a dismissed
 * tip down while current_ stays the same, and current_ is an index into tools_ that must follow
 * every removal.
 */
#include "platform/controls/tooltip.h"

#include <algorithm>
#include <cstring>

namespace ctl {

namespace {
constexpr int kPadX = 6, kPadY = 3, kBelowCursor = 20, kLeavePollMs = 100;
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

// The first match in order of registration wins, so of two overlapping rectangles the earlier one
// gets the tip. A TTF_IDISHWND tool covers its whole window and ignores the point.
int ToolTip::ToolAt(HWND hwnd, POINT client) const {
  for (std::size_t n = 0; n < tools_.size(); ++n) {
    const TOOLINFO& t = tools_[n].info;
    if (t.uFlags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.uId) == hwnd) return int(n);
    } else if (t.hwnd == hwnd && Inside(t.rect, client)) {
      return int(n);
    }
  }
  return -1;
}

// Looks up the window now under the cursor instead of a relayed one, so it also notices that
// another window covers the tool.
bool ToolTip::OnTool(int tool, POINT screen) const {
  HWND under = WindowFromPoint(screen);
  if (!under) return false;
  POINT client = screen;
  ScreenToClient(under, &client);
  return ToolAt(under, client) == tool;
}

BOOL ToolTip::AddTool(const TOOLINFO& ti) {
  // A window tool needs its window in uId, a rectangle tool the window that holds it.
  if (ti.uFlags & TTF_IDISHWND ? !ti.uId : !ti.hwnd) return FALSE;
  Tool t{ti, {}};
  if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK) {
    // The text is copied and the caller's pointer dropped, so the caller may free its string. The
    // callback marker stays in lpszText, where Show looks for it.
    t.text = ti.lpszText;
    t.info.lpszText = nullptr;
  }
  tools_.push_back(std::move(t));
  return TRUE;
}

void ToolTip::DelTool(HWND hwnd, UINT_PTR id) {
  for (std::size_t n = 0; n < tools_.size(); ++n) {
    const TOOLINFO& t = tools_[n].info;
    if (t.hwnd == hwnd && t.uId == id) {
      // Later tools move down by one, so current_ moves with them: with tool 3 current, deleting
      // tool 1 makes it 2. Deleting the current tool takes its tip down first.
      if (int(n) == current_) Hide(), current_ = -1;
      else if (int(n) < current_) --current_;
      tools_.erase(tools_.begin() + std::ptrdiff_t(n));
      return;
    }
  }
}

// A negative auto-pop or reshow time is derived from the initial delay in force at that moment, so
// set the initial delay first. An auto-pop time of 0 means that Show starts no timer and the tip
// stays.
void ToolTip::SetDelayTime(int which, int ms) {
  switch (which) {
    case TTDT_AUTOMATIC:
      initial_ = ms < 0 ? kDefaultInitial : ms;
      autoPop_ = initial_ * 10;
      reshow_ = initial_ / 5;
      break;
    case TTDT_INITIAL: initial_ = ms < 0 ? kDefaultInitial : ms; break;
    case TTDT_AUTOPOP: autoPop_ = ms < 0 ? initial_ * 10 : ms; break;
    case TTDT_RESHOW: reshow_ = ms < 0 ? initial_ / 5 : ms; break;
    default: break;
  }
}

int ToolTip::GetDelayTime(int which) const {
  switch (which) {
    case TTDT_INITIAL: return initial_;
    case TTDT_AUTOPOP: return autoPop_;
    case TTDT_RESHOW: return reshow_;
    default: return 0;
  }
}

int ToolTip::SetMaxTipWidth(int width) {
  int was = maxWidth_;
  maxWidth_ = width < 0 ? -1 : width;
  return was;
}

void ToolTip::Activate(bool on) {
  active_ = on;
  if (!on) {
    Hide();
    // Forgetting the tool lets the next mouse move after reactivation start a fresh wait.
    current_ = -1;
  }
}

bool ToolTip::Shown() const { return IsWindowVisible(hwnd()); }

void ToolTip::RelayEvent(const MSG& msg) {
  if (!active_ || (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST)) return;
  POINT screen = msg.pt;
  POINT client = screen;
  ScreenToClient(msg.hwnd, &client);
  int tool = ToolAt(msg.hwnd, client);
  if (msg.message != WM_MOUSEMOVE) {
    // A click hides the tip until the mouse goes to another tool.
    Hide();
    // Recording the tool makes later moves over it return at the comparison below, so the
    // dismissed tip does not come back.
    current_ = tool;
    popped_ = true;
    return;
  }
  if (tool == current_) return;
  // From a tool whose tip is up straight to the next: that one follows sooner.
  bool reshow = Shown();
  // Hides only after Shown was read above, otherwise the shorter reshow delay would never be
  // chosen.
  Hide();
  current_ = tool;
  popped_ = false;
  if (tool < 0) return;
  waiting_ = true;
  SetTimer(hwnd(), kInitialTimer, UINT(reshow ? reshow_ : initial_), nullptr);
  // Polling is needed because no message is relayed once the mouse is over a window whose owner
  // does not pass its messages on.
  SetTimer(hwnd(), kLeaveTimer, kLeavePollMs, nullptr);
}

// Runs when the initial timer fires. It gives up without showing anything when the tool is gone or
// dismissed, its window is not active, or the text is empty.
void ToolTip::Show() {
  if (current_ < 0 || popped_) return;
  Tool& t = tools_[std::size_t(current_)];
  if (!(Style() & TTS_ALWAYSTIP)) {
    HWND toolWnd = (t.info.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.info.uId) : t.info.hwnd;
    if (GetActiveWindow() != GetAncestorTop(toolWnd)) return;
  }
  std::string text = t.text;
  if (t.info.lpszText == LPSTR_TEXTCALLBACK) {
    NMTTDISPINFO di;
    di.hdr.hwndFrom = hwnd();
    di.hdr.idFrom = t.info.uId;
    di.hdr.code = TTN_NEEDTEXTA;
    di.uFlags = t.info.uFlags;
    di.lParam = t.info.lParam;
    di.lpszText = di.szText;
    // Only a window tool can lack hwnd, since AddTool demands it of the others; the parent of its
    // window is asked instead.
    HWND to = t.info.hwnd ? t.info.hwnd : GetParent(reinterpret_cast<HWND>(t.info.uId));
    if (to) SendMessage(to, WM_NOTIFY, WPARAM(t.info.uId), reinterpret_cast<LPARAM>(&di));
    // The handler may have destroyed the tip or removed the tool. It may also have changed tools_,
    // so t must not be used after the call.
    if (!IsWindow(hwnd()) || current_ < 0) return;
    // The buffer may be filled to its last byte without a null, hence strnlen. A pointer to the
    // receiver's own text must be null-terminated.
    text = di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK
               ? std::string(di.lpszText == di.szText ? std::string(di.szText, strnlen(di.szText, sizeof di.szText))
                                                      : std::string(di.lpszText))
               : std::string();
  }
  if (text.empty()) return;
  shownText_ = text;
  SetWindowText(hwnd(), text.c_str());
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, Font());
  // One line when it fits in the maximum width, else wrapped at it.
  UINT prefix = TextFormat() & DT_NOPREFIX;
  RECT box{};
  DrawText(dc, text.c_str(), int(text.size()), &box, DT_CALCRECT | DT_SINGLELINE | prefix);
  if (maxWidth_ >= 0 && box.right > maxWidth_) {
    box = {0, 0, maxWidth_, 0};
    DrawText(dc, text.c_str(), int(text.size()), &box, DT_CALCRECT | DT_WORDBREAK | prefix);
  }
  DeleteDC(dc);
  // The padding is the same that Paint takes off again: a text of 100 by 12 gives a window of 112
  // by 18.
  int w = int(box.right - box.left) + 2 * kPadX, h = int(box.bottom - box.top) + 2 * kPadY;
  POINT p{};
  GetCursorPos(&p);
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // The inner max keeps the upper bound from going below 0 when the tip is wider than the screen,
  // which std::clamp does not allow.
  int x = std::clamp(int(p.x), 0, std::max(0, sw - w));
  // Goes above the cursor when there is no room below. On a screen 768 high, a tip 18 high at
  // cursor y 740 would end at 778, so it is placed at 720.
  int y = p.y + kBelowCursor + h <= sh ? p.y + kBelowCursor : std::max(0, int(p.y) - h - 2);
  // SWP_NOACTIVATE leaves the tool's window active, which the check at the top relies on.
  SetWindowPos(hwnd(), HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  if (autoPop_ > 0) SetTimer(hwnd(), kAutoPopTimer, UINT(autoPop_), nullptr);
}

void ToolTip::Hide() {
  waiting_ = false;
  KillTimer(hwnd(), kInitialTimer);
  KillTimer(hwnd(), kLeaveTimer);
  KillTimer(hwnd(), kAutoPopTimer);
  shownText_.clear();
  if (Shown()) ShowWindow(hwnd(), SW_HIDE);
}

void ToolTip::Pop() {
  Hide();
  popped_ = true;
}

LRESULT ToolTip::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      switch (wp) {
        case kInitialTimer:
          // Window timers repeat until killed, and this one must fire once per wait.
          KillTimer(hwnd(), kInitialTimer);
          waiting_ = false;
          Show();
          return 0;
        case kLeaveTimer: {
          POINT p{};
          GetCursorPos(&p);
          if (current_ >= 0 && !OnTool(current_, p)) {
            Hide();
            current_ = -1;
          }
          return 0;
        }
        case kAutoPopTimer: Pop(); return 0;
        default: return 0;
      }
    // Lets hit tests pass through the tip to the window beneath, so it does not take the mouse
    // from the tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case TTM_ACTIVATE: Activate(wp != 0); return 0;
    // The time is the signed low word, so -1 arrives as negative and selects the default.
    case TTM_SETDELAYTIME: SetDelayTime(int(wp), int(short(LOWORD(lp)))); return 0;
    case TTM_ADDTOOLA: return lp ? AddTool(*reinterpret_cast<const TOOLINFO*>(lp)) : FALSE;
    case TTM_DELTOOLA:
      if (auto* ti = reinterpret_cast<const TOOLINFO*>(lp)) DelTool(ti->hwnd, ti->uId);
      return 0;
    case TTM_RELAYEVENT:
      if (auto* m = reinterpret_cast<const MSG*>(lp)) RelayEvent(*m);
      return 0;
    case TTM_GETTOOLCOUNT: return ToolCount();
    case TTM_SETMAXTIPWIDTH: return SetMaxTipWidth(int(lp));
    case TTM_GETMAXTIPWIDTH: return GetMaxTipWidth();
    case TTM_POP: Pop(); return 0;
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void ToolTip::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, theme::kField);
  theme::Frame(dc, client, theme::kBorder);
  RECT t{client.left + kPadX, client.top + kPadY, client.right - kPadX, client.bottom - kPadY};
  if (Style() & TTS_NOPREFIX) theme::Text(dc, shownText_, t, TextFormat(), theme::kText, Font());
  else theme::PrefixedText(dc, shownText_, t, TextFormat(), theme::kText, Font());
}

// Paint and Show take the prefix rule from here, so "&" is measured the way it is drawn.
UINT ToolTip::TextFormat() const {
  UINT prefix = (Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0;
  return DT_LEFT | prefix | (maxWidth_ < 0 ? DT_SINGLELINE : DT_WORDBREAK);
}

}  // namespace ctl
