// Desktop toolbars: the registered bars and their strips, kept by the window layer for every
// backend; the backend is told of each strip (an X strut on a display).
#include "platform/ui/desktop_bar.h"

#include <algorithm>
#include <mutex>

#include "platform/ui/backend.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {
namespace {

struct Bar {
  DesktopBar bar;
  UINT callback;
};

std::mutex gMu;
std::vector<Bar> gBars;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT ScreenRectNow() {
  const SIZE s = TheBackend().ScreenSize();
  return {0, 0, s.cx, s.cy};
}

// rc's side at the bar's edge moved off the strip the bar holds.
void LeaveStrip(RECT& rc, const DesktopBar& bar) {
  const RECT& o = bar.strip;
  switch (bar.edge) {
    case ABE_LEFT: rc.left = std::max(rc.left, o.right); break;
    case ABE_TOP: rc.top = std::max(rc.top, o.bottom); break;
    case ABE_RIGHT: rc.right = std::min(rc.right, o.left); break;
    case ABE_BOTTOM: rc.bottom = std::min(rc.bottom, o.top); break;
  }
}

// rc with its inner side moved off the strips the other bars hold at `edge`.
RECT LeaveOthers(HWND self, UINT edge, RECT rc) {
  std::lock_guard lock(gMu);
  for (const Bar& b : gBars)
    if (b.bar.hwnd != self && b.bar.reserved && b.bar.edge == edge) LeaveStrip(rc, b.bar);
  return rc;
}

void TellBackend(HWND h, UINT edge, const RECT* strip) {
  std::lock_guard lock(S().mu);
  if (Window* w = Get(h); w && !w->isChild()) TheBackend().SetDock(w, edge, strip);
}

// Every other bar hears that the room changed.
void NotifyOthers(HWND self) {
  std::vector<Bar> others;
  {
    std::lock_guard lock(gMu);
    for (const Bar& b : gBars)
      if (b.bar.hwnd != self && b.callback) others.push_back(b);
  }
  for (const Bar& b : others) PostMessage(b.bar.hwnd, b.callback, ABN_POSCHANGED, 0);
}

bool Remove(HWND h) {
  bool reserved = false;
  {
    std::lock_guard lock(gMu);
    auto it = std::find_if(gBars.begin(), gBars.end(), [h](const Bar& b) { return b.bar.hwnd == h; });
    if (it == gBars.end()) return false;
    reserved = it->bar.reserved;
    gBars.erase(it);
  }
  if (reserved) {
    TellBackend(h, ABE_RIGHT, nullptr);
    NotifyOthers(h);
  }
  return true;
}

}  // namespace

std::vector<DesktopBar> DesktopBars() {
  std::lock_guard lock(gMu);
  std::vector<DesktopBar> out;
  for (const Bar& b : gBars) out.push_back(b.bar);
  return out;
}

RECT WorkArea() {
  RECT work = ScreenRectNow();
  std::lock_guard lock(gMu);
  for (const Bar& b : gBars)
    if (b.bar.reserved) LeaveStrip(work, b.bar);
  return work;
}

// The window is gone: so is its bar (window.cpp).
void ForgetDesktopBar(HWND h) { Remove(h); }

}  // namespace plat::ui

UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data) {
  using namespace plat::ui;
  if (!data || !IsWindow(data->hWnd)) return FALSE;
  const HWND h = data->hWnd;
  switch (message) {
    case ABM_NEW: {
      std::lock_guard lock(gMu);
      if (std::any_of(gBars.begin(), gBars.end(), [h](const Bar& b) { return b.bar.hwnd == h; })) return FALSE;
      gBars.push_back({{h, ABE_RIGHT, RECT{}, false}, data->uCallbackMessage});
      return TRUE;
    }
    case ABM_REMOVE: return Remove(h);
    case ABM_QUERYPOS:
    case ABM_SETPOS: {
      if (data->uEdge > ABE_BOTTOM) return FALSE;
      {
        std::lock_guard lock(gMu);
        if (std::none_of(gBars.begin(), gBars.end(), [h](const Bar& b) { return b.bar.hwnd == h; })) return FALSE;
      }
      data->rc = LeaveOthers(h, data->uEdge, data->rc);
      if (message == ABM_QUERYPOS) return TRUE;
      bool changed = false;
      {
        std::lock_guard lock(gMu);
        for (Bar& b : gBars) {
          if (b.bar.hwnd != h) continue;
          changed = !b.bar.reserved || b.bar.edge != data->uEdge || !SameRect(b.bar.strip, data->rc);
          b.bar = {h, data->uEdge, data->rc, true};
        }
      }
      if (changed) {
        TellBackend(h, data->uEdge, &data->rc);
        NotifyOthers(h);
      }
      return TRUE;
    }
    case ABM_ACTIVATE:
    case ABM_WINDOWPOSCHANGED: return TRUE;  // the window manager keeps the z-order itself
  }
  return FALSE;
}
