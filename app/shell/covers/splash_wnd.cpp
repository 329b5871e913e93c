/*
 * Shows a skin bitmap in a centred popup until a timer tick, a key or a mouse press takes it down.
 * A file-wide pointer is set once the window exists and cleared by the destructor, so showing,
 * filtering messages and hiding all test the same state. Hiding destroys the window, whose final
 * message deletes the object and with it the bitmap.
 */
#include "app/shell/covers/splash_wnd.h"

namespace {

constexpr const char* kClassName = "TarvoFenSplashWnd";
constexpr UINT kHideMs = 750;
bool gEnabled = false;
CSplashBitmapWnd* gSplash = nullptr;

void RegisterSplashClass() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
  done = true;
}

}  // namespace

void CSplashBitmapWnd::EnableSplashScreen(bool enable) { gEnabled = enable; }
CSplashBitmapWnd* CSplashBitmapWnd::Current() { return gSplash; }

bool CSplashBitmapWnd::ShowSplashScreen(HWND parent, PFN_LoadTarvoResource loadResource) {
  // The enable flag starts false, so EnableSplashScreen(true) has to come before this call.
  if (!gEnabled || gSplash || !loadResource) return false;
  HBITMAP bitmap = nullptr;
  if (!loadResource(&bitmap, "QVN-B-SP") || !bitmap) return false;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  // A bitmap 400 wide on a screen 1024 wide starts at (1024 - 400) / 2 = 312.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - info.bmWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - info.bmHeight) / 2;
  RegisterSplashClass();
  auto* splash = new CSplashBitmapWnd;
  // From here the splash owns the bitmap: its destructor frees it, also when Create fails below.
  splash->bitmap_ = bitmap;
  splash->owner_ = parent;
  if (!splash->Create(0, kClassName, "", WS_POPUP | WS_VISIBLE, RECT{x, y, x + info.bmWidth, y + info.bmHeight}, parent, 0)) {
    delete splash;
    return false;
  }
  gSplash = splash;
  SetTimer(splash->hwnd(), 1, kHideMs, nullptr);
  // Paints at once instead of waiting for the message loop, which may not run while the program is
  // still starting.
  UpdateWindow(splash->hwnd());
  return true;
}

BOOL CSplashBitmapWnd::PreTranslateAppMessage(const MSG* msg) {
  if (!gSplash || !msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case 0x00A7 /* WM_NCMBUTTONDOWN */:
      HideSplashScreen();
      return TRUE;
    default:
      return FALSE;
  }
}

void CSplashBitmapWnd::HideSplashScreen() {
  if (!gSplash) return;
  // Copied first, because destroying the window deletes the object that holds owner_.
  HWND owner = gSplash->owner_;
  DestroyWindow(gSplash->hwnd());  // deletes the object
  if (owner && IsWindow(owner)) {
    UpdateWindow(owner);
    SetFocus(owner);
  }
}

LRESULT CSplashBitmapWnd::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, bitmap_);
      RECT r;
      GetClientRect(hwnd(), &r);
      BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
      // Puts the DC's own bitmap back, so that bitmap_ is left selected nowhere and can be freed
      // later.
      SelectObject(mem, old);
      DeleteDC(mem);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_TIMER:
      HideSplashScreen();
      return 0;
    default:
      return Default(msg, wParam, lParam);
  }
}

void CSplashBitmapWnd::OnFinalMessage() { delete this; }

CSplashBitmapWnd::~CSplashBitmapWnd() {
  if (bitmap_) DeleteObject(bitmap_);
  if (gSplash == this) gSplash = nullptr;
}
