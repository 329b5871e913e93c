/*
 * Puts one tray icon up by trying a session-bus item first and falling back to a small topmost
 * window. Add picks the route and sets shown_, which Modify and Delete require, so both return
 * false before a successful Add. At most one of item_ and window_ is set; on the headless screen
 * both may be null while Add still succeeds.
 */
#include "epg/loader/shell/tray_icon.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace loader {

namespace {

constexpr const char* kTrayClass = "MTEPGVBI_Tray";
constexpr int kTraySize = 32;

bool Headless() { return std::strcmp(plat::ui::BackendName(), "headless") == 0; }

struct TrayData {
  HWND owner;
  UINT id, callback;
  HICON icon;
};

LRESULT TrayProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<TrayData*>(GetWindowLongPtr(w, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT r{0, 0, kTraySize, kTraySize};
      HBRUSH face = CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0));
      FillRect(dc, &r, face);
      DeleteObject(face);
      // Centres the 16-pixel icon in the 32-pixel window: (32 - 16) / 2 = 8. The data is null
      // until Add attaches it after creation.
      if (d) DrawIconEx(dc, 8, 8, d->icon, 16, 16, 0, nullptr, DI_NORMAL);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // The owner gets the id in wParam and the mouse message in lParam, so it can tell left from
      // right.
      if (d) PostMessage(d->owner, d->callback, d->id, msg);
      return 0;
    case WM_NCDESTROY:
      // The window owns its TrayData; clearing the pointer keeps later messages off freed memory.
      delete d;
      SetWindowLongPtr(w, GWLP_USERDATA, 0);
      break;
  }
  return DefWindowProc(w, msg, wp, lp);
}

}  // namespace

void TrayIcon::Record(const std::string& line) const {
  const char* file = std::getenv("TARVO_TRAY_RECORD");
  if (!file || !*file) return;
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

bool TrayIcon::Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, const std::string& tip) {
  if (shown_) return false;
  owner_ = owner;
  id_ = id;
  callback_ = callbackMessage;
  tip_ = tip;
  // A null icon has no pixels to pass, so it skips the bus item.
  if (icon) item_ = SniTray::Start(owner, id, callbackMessage, icon->pixels, tip);
  if (!item_ && !Headless()) {
    static std::once_flag once;
    std::call_once(once, [] {
      WNDCLASS wc;
      wc.lpfnWndProc = TrayProc;
      wc.hCursor = IDC_ARROW;
      wc.lpszClassName = kTrayClass;
      RegisterClass(&wc);
    });
    // Bottom right corner: a 1024x768 screen gives 992, 736.
    const int x = GetSystemMetrics(SM_CXSCREEN) - kTraySize, y = GetSystemMetrics(SM_CYSCREEN) - kTraySize;
    window_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTrayClass, tip.c_str(), WS_POPUP, x, y, kTraySize,
                             kTraySize, nullptr, 0, nullptr);
    if (!window_) return false;
    // Only the icon handle is stored, so it must stay valid while the window can paint.
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TrayData{owner, id, callbackMessage, icon}));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  shown_ = true;
  Record("add " + std::to_string(id) + " " + tip);
  return true;
}

bool TrayIcon::Modify(const std::string& tip) {
  if (!shown_) return false;
  tip_ = tip;
  if (window_) SetWindowText(window_, tip.c_str());
  if (item_) item_->SetTip(tip);
  Record("modify " + std::to_string(id_) + " " + tip);
  return true;
}

bool TrayIcon::Delete() {
  if (!shown_) return false;
  // The window may already have been destroyed elsewhere.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
  item_.reset();
  shown_ = false;
  Record("delete " + std::to_string(id_));
  return true;
}

}  // namespace loader
