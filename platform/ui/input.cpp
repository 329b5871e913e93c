// Input routing: focus and activation, capture, the mouse and keyboard messages made from
// host input, cursors and key state.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/backend.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

void ForgetWindow(HWND h) {
  State& s = S();
  if (s.focus == h) s.focus = nullptr;
  if (s.active == h) s.active = nullptr;
  if (s.capture == h) s.capture = nullptr;
  if (s.tracked == h) s.tracked = nullptr;
  if (s.lastUnderMouse == h) s.lastUnderMouse = nullptr;
  if (s.dragging == h) s.dragging = nullptr;
  if (s.lockedUpdate == h) s.lockedUpdate = nullptr;
  if (s.lastClickHwnd == h) s.lastClickHwnd = nullptr;
  ForgetScrollTrack(h);
  ForgetCaret(h);
}

namespace {

WPARAM MouseKeys() {
  const BYTE* k = S().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[0x04] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// The window a mouse event goes to, and the hit code there.
Window* MouseTarget(POINT screen, LRESULT& hit) {
  Window* w = Get(S().capture);
  if (w) {
    hit = HTCLIENT;
    return w;
  }
  w = Get(WindowFromPoint(screen));
  if (!w) return nullptr;
  hit = SendMessage(w->handle, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  return Get(w->handle);
}

LPARAM ClientPoint(Window* w, POINT screen) {
  RECT s = ScreenRect(w);
  return MAKELPARAM(screen.x - s.left, screen.y - s.top);
}

bool Enabled(Window* w) {
  for (Window* a = w; a; a = a->parent)
    if (a->style & WS_DISABLED) return false;
  return true;
}

// A move or resize of a top-level window by its caption or an edge, started by
// WM_NCLBUTTONDOWN.
void Drag(POINT screen) {
  Window* w = Get(S().dragging);
  if (!w) return;
  int dx = screen.x - S().dragStart.x, dy = screen.y - S().dragStart.y;
  RECT r = S().dragRect;
  LRESULT hit = S().dragHit;
  if (hit == HTCAPTION) {
    SetWindowPos(w->handle, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left += dx;
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.right += dx;
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top += dy;
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.bottom += dy;
  // WM_SIZING edge codes are the hit codes less 9 (1 = left ... 8 = bottom right).
  SendMessage(w->handle, WM_SIZING, WPARAM(hit - 9), reinterpret_cast<LPARAM>(&r));
  SetWindowPos(w->handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void ActivateAfter(HWND gone, HWND owner) {
  if (S().active && S().active != gone) return;
  auto usable = [gone](Window* w) {
    return w && w->handle != gone && !w->parent && !w->destroying && w->visible() && !w->minimized &&
           !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE);
  };
  Window* next = Get(owner);
  if (!usable(next)) {
    next = nullptr;
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels)
      if (usable(w) && w->threadId == ThisThreadId()) {
        next = w;
        break;
      }
  }
  if (next) SetActiveWindow(next->handle);
}

void RestoreFocus(Window* top) {
  Window* last = Get(top->lastFocus);
  bool inside = last && TopOf(last) == top && !last->destroying && IsVisibleDeep(last) && Enabled(last);
  SetFocus(inside ? last->handle : top->handle);
}

void InjectMouseMove(POINT screen) {
  S().cursorPos = screen;
  if (S().dragging) {
    Drag(screen);
    return;
  }
  if (ScrollTracking()) {
    MoveScrollTrack(screen);
    return;
  }
  LRESULT hit = HTNOWHERE;
  Window* w = MouseTarget(screen, hit);
  HWND h = w ? w->handle : nullptr;
  if (S().tracked && S().tracked != h) {
    PostMessage(S().tracked, WM_MOUSELEAVE, 0, 0);
    S().tracked = nullptr;
  }
  S().lastUnderMouse = h;
  if (!w) return;
  SendMessage(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(int(hit), WM_MOUSEMOVE));
  if (!(w = Get(h))) return;
  if (hit == HTCLIENT) PostInput(w, WM_MOUSEMOVE, MouseKeys(), ClientPoint(w, screen));
  else PostInput(w, WM_NCMOUSEMOVE, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
}

void InjectMouseButton(UINT downMessage, POINT screen, bool down) {
  S().cursorPos = screen;
  int vk = downMessage == WM_LBUTTONDOWN ? VK_LBUTTON : downMessage == WM_RBUTTONDOWN ? VK_RBUTTON : 0x04;
  S().keys[vk] = down ? 0x80 : 0;
  if (!down && S().dragging) {
    const HWND dragged = S().dragging;
    S().dragging = nullptr;
    ReleaseCapture();
    SendMessage(dragged, WM_EXITSIZEMOVE, 0, 0);
    return;
  }
  if (!down && vk == VK_LBUTTON && ScrollTracking()) {
    EndScrollTrack();
    return;
  }
  LRESULT hit = HTNOWHERE;
  Window* w = MouseTarget(screen, hit);
  if (!w || !Enabled(w)) return;
  HWND h = w->handle;
  if (down) {
    // A click activates the top-level window it lands in.
    Window* top = TopOf(w);
    if (S().active != top->handle && !(top->exStyle & WS_EX_NOACTIVATE) &&
        SendMessage(h, WM_MOUSEACTIVATE, WPARAM(top->handle), MAKELPARAM(int(hit), int(downMessage))) != 3)
      SetActiveWindow(top->handle);
    if (!(w = Get(h))) return;
  }
  UINT msg = down ? downMessage : downMessage + 1;
  if (down) {
    // A second press of the same button soon and near enough is a double click, for
    // classes that ask for them.
    auto now = Clock::now();
    bool dbl = S().lastClickMsg == downMessage && S().lastClickHwnd == h &&
               now - S().lastClickTime <= std::chrono::milliseconds(GetDoubleClickTime()) &&
               std::abs(screen.x - S().lastClickPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(screen.y - S().lastClickPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl && (w->cls->wc.style & CS_DBLCLKS)) {
      msg = downMessage + 2;
      S().lastClickMsg = 0;
    } else {
      S().lastClickMsg = downMessage;
      S().lastClickHwnd = h;
      S().lastClickPt = screen;
      S().lastClickTime = now;
    }
  }
  if (hit == HTCLIENT) {
    PostInput(w, msg, MouseKeys(), ClientPoint(w, screen));
  } else if (hit != HTNOWHERE && hit != HTTRANSPARENT && hit != HTERROR) {
    // WM_NCLBUTTONDOWN ... are the client numbers less 0x160.
    PostInput(w, msg - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN), WPARAM(hit), MAKELPARAM(screen.x, screen.y));
  }
}

HWND WheelWindowAt(POINT screen) {
  Window* w = Get(WindowFromPoint(screen));
  return w && Enabled(w) ? w->handle : nullptr;
}

void InjectWheel(POINT screen, int delta) {
  // The wheel goes to the window under the pointer, as today's desktops do: the list or grid
  // the user points at scrolls, wherever the focus is. One that does not scroll hands it up to
  // its parents, and past the top one on to the focus window (DefWindowProc). With nothing
  // enabled under the pointer it goes to the focus window at once.
  Window* w = Get(WheelWindowAt(screen));
  if (!w) w = Get(S().focus);
  if (!w) return;
  PostInput(w, WM_MOUSEWHEEL, MAKELONG(WORD(MouseKeys()), WORD(SHORT(delta))), MAKELPARAM(screen.x, screen.y));
}

void InjectKey(UINT vk, bool down, bool repeat) {
  vk &= 0xFF;
  bool wasDown = S().keys[vk] & 0x80;
  if (down) S().keys[vk] = BYTE(0x80 | ((S().keys[vk] & 1) ^ (wasDown ? 0 : 1)));
  else S().keys[vk] &= 1;
  Window* w = Get(S().focus);
  if (!w) w = Get(S().active);
  if (!w) return;
  bool alt = S().keys[VK_MENU] & 0x80;
  bool sys = alt || vk == VK_F10 || vk == VK_MENU;
  if (S().keys[VK_CONTROL] & 0x80) sys = false;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;
  if (alt) lp |= KF_ALTDOWN_BIT;
  if (!down || repeat || wasDown) lp |= KF_REPEAT_BIT;
  if (!down) lp |= KF_UP_BIT;
  PostInput(w, msg, vk, lp);
}

void InjectText(const std::string& utf8) {
  Window* w = Get(S().focus);
  if (!w) return;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    PostInput(w, WM_CHAR, cp, 1);
    i += n;
  }
}

}  // namespace plat::ui

using namespace plat::ui;

HWND SetFocus(HWND hwnd) {
  HWND old = S().focus;
  if (hwnd == old) return old;
  Window* w = hwnd ? Get(hwnd) : nullptr;
  if (hwnd && (!w || !Enabled(w))) return nullptr;
  if (w) {
    HWND top = TopOf(w)->handle;
    if (S().active != top) SetActiveWindow(top);
    if (S().focus == hwnd) return old;  // activation moved it here already
  }
  old = S().focus;
  S().focus = hwnd;
  if (w) TopOf(w)->lastFocus = hwnd;
  if (old && Get(old)) SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
  if (hwnd && Get(hwnd) && S().focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND GetFocus() { return S().focus; }

HWND SetActiveWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  w = TopOf(w);
  HWND old = S().active;
  if (old == w->handle) return old;
  S().active = w->handle;
  {
    std::lock_guard lock(S().mu);
    RaiseTopLevel(w);
  }
  TheBackend().Update(w);
  if (old && Get(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(w->handle));
  if (Get(w->handle) && S().active == w->handle)
    SendMessage(w->handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

HWND GetActiveWindow() { return S().active; }
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || S().active == hwnd; }
HWND GetForegroundWindow() { return S().active; }

HWND SetCapture(HWND hwnd) {
  HWND old = S().capture;
  S().capture = Get(hwnd) ? hwnd : nullptr;
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
  return old;
}

HWND GetCapture() { return S().capture; }

BOOL ReleaseCapture() {
  HWND old = S().capture;
  S().capture = nullptr;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  if (!tme) return FALSE;
  if (tme->dwFlags & TME_CANCEL) {
    if (S().tracked == tme->hwndTrack) S().tracked = nullptr;
    return TRUE;
  }
  if (!(tme->dwFlags & TME_LEAVE)) return TRUE;
  if (S().lastUnderMouse != tme->hwndTrack) {
    PostMessage(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);  // the mouse is not over it now
    return TRUE;
  }
  S().tracked = tme->hwndTrack;
  return TRUE;
}

// The tab stop after (before) `control` among the shown, enabled windows under `root`, in
// depth-first order; `descend(w)` says whether a window that is no stop holds more of them.
static HWND NextTabStop(Window* root, HWND control, bool previous, bool (*descend)(const Window*)) {
  std::vector<Window*> stops;
  auto collect = [&stops, descend](auto& self, Window* w) -> void {
    for (Window* c : w->children) {
      if (!c->visible() || (c->style & WS_DISABLED)) continue;
      if (descend(c)) self(self, c);
      else if (c->style & WS_TABSTOP) stops.push_back(c);
    }
  };
  collect(collect, root);
  if (stops.empty()) return nullptr;
  // From a window inside a tab stop (a combo box's field), the stop that holds it.
  auto holds = [control](Window* c) { return control && (c->handle == control || IsChild(c->handle, control)); };
  auto it = std::find_if(stops.begin(), stops.end(), holds);
  if (it == stops.end()) return (previous ? stops.back() : stops.front())->handle;
  std::ptrdiff_t i = it - stops.begin();
  std::ptrdiff_t n = std::ptrdiff_t(stops.size());
  return stops[std::size_t(((previous ? i - 1 : i + 1) % n + n) % n)]->handle;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = Get(dialog);
  if (!d) return nullptr;
  // A child dialog (WS_EX_CONTROLPARENT) lends its tab stops to the dialog around it.
  return NextTabStop(d, control, previous, [](const Window* c) { return (c->exStyle & WS_EX_CONTROLPARENT) != 0; });
}

HWND GetNextTabStopInTree(HWND root, HWND control, BOOL previous) {
  Window* r = Get(root);
  if (!r) return nullptr;
  return NextTabStop(r, control, previous, [](const Window* c) { return !(c->style & WS_TABSTOP); });
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = std::exchange(S().cursor, cursor);
  if (old != cursor) TheBackend().SetCursor(cursor, S().cursorShowCount >= 0);
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

int ShowCursor(BOOL show) {
  int n = S().cursorShowCount += show ? 1 : -1;
  TheBackend().SetCursor(S().cursor, n >= 0);
  return n;
}

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = S().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  InjectMouseMove({x, y});
  return TRUE;
}

SHORT GetKeyState(int vk) {
  BYTE k = S().keys[vk & 0xFF];
  return SHORT((k & 0x80 ? 0x8000 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk) { return SHORT(S().keys[vk & 0xFF] & 0x80 ? 0x8000 : 0); }

UINT GetDoubleClickTime() { return 500; }
