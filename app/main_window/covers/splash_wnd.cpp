/*
 * Shows one centred picture at start-up and takes it down on a timer tick or on the first key or
 * button press. Showing needs EnableSplashScreen(true) beforehand and a loader that supplies the
 * picture. Both ways out meet in HideSplashScreen, which destroys the window; the framework then
 * releases the object, and its destructor clears the shared pointer that the static methods test.
 */
#include "app/main_window/covers/splash_wnd.h"

#include <memory>
#include <utility>

#include "app/common/app/skin_bitmap.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/window_class.h"

namespace {

constexpr const char* kClassName = "TarvoFenSplashWnd";
constexpr UINT kHideMs = 750;
bool gEnabled = false;
CSplashBitmapWnd* gSplash = nullptr;

}  // namespace

void CSplashBitmapWnd::EnableSplashScreen(bool enable) { gEnabled = enable; }
CSplashBitmapWnd* CSplashBitmapWnd::Current() { return gSplash; }

bool CSplashBitmapWnd::ShowSplashScreen(HWND parent, PFN_LoadTarvoResource loadResource) {
  if (!gEnabled || gSplash || !loadResource) return false;
  CBitmap bitmap;
  if (!shell::LoadSkinBitmap(loadResource, bitmap, "QVN-B-SP")) return false;
  BITMAP info{};
  bitmap.GetBitmap(&info);
  // A 504 by 310 picture on a 1920 by 1080 screen lands at 708, 385.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - info.bmWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - info.bmHeight) / 2;
  fw::RegisterWindowClass(kClassName, 0);
  std::unique_ptr<CSplashBitmapWnd> splash(new CSplashBitmapWnd);
  splash->bitmap_ = std::move(bitmap);
  splash->owner_ = parent;
  if (!splash->CreateEx(0, kClassName, "", WS_POPUP | WS_VISIBLE, RECT{x, y, x + info.bmWidth, y + info.bmHeight},
                        CWnd::FromHandle(parent), 0))
    return false;
  // Until here the unique_ptr frees the object on failure; from here PostNcDestroy releases it.
  gSplash = fw::Adopt(std::move(splash));
  gSplash->SetTimer(1, kHideMs);
  // Paints at once instead of waiting for the message loop to deliver WM_PAINT.
  gSplash->UpdateWindow();
  return true;
}

BOOL CSplashBitmapWnd::PreTranslateAppMessage(const MSG* msg) {
  if (!gSplash || !msg) return FALSE;
  // Only presses end the splash; mouse moves, key releases and timer messages go on to their
  // windows.
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case 0x00A7 /* WM_NCMBUTTONDOWN */: HideSplashScreen(); return TRUE;
    default: return FALSE;
  }
}

void CSplashBitmapWnd::HideSplashScreen() {
  if (!gSplash) return;
  // Copied first, because the object may be deleted during DestroyWindow.
  HWND owner = gSplash->owner_;
  gSplash->DestroyWindow();  // the object goes with its window
  if (owner && IsWindow(owner)) {
    ::UpdateWindow(owner);
    ::SetFocus(owner);
  }
}

void CSplashBitmapWnd::OnPaint() {
  CPaintDC dc(this);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CSelectGuard use(mem, bitmap_);
  CRect r;
  GetClientRect(&r);
  dc.BitBlt(0, 0, r.right, r.bottom, &mem, 0, 0, SRCCOPY);
}

void CSplashBitmapWnd::OnTimer(UINT_PTR) { HideSplashScreen(); }

void CSplashBitmapWnd::PostNcDestroy() { fw::ReleaseAdopted(this); }

CSplashBitmapWnd::~CSplashBitmapWnd() {
  // An object whose window could not be created was never the current one and leaves the pointer
  // as it is.
  if (gSplash == this) gSplash = nullptr;
}
