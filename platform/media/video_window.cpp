#include "platform/media/video_window.h"

#include <string>

namespace media {
namespace {
constexpr UINT kRepaint = WM_USER + 0x3E0;  // posted by SetPicture to the window itself
constexpr const char* kClass = "TarvoMediaVideo";
}  // namespace

VideoWindow::VideoWindow(HWND owner) : owner_(owner) {
  WNDCLASS wc;
  wc.lpszClassName = kClass;
  RegisterClass(&wc);
  RECT r{};
  GetClientRect(owner, &r);
  hwnd_ = CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom, owner, 0, nullptr);
  if (!hwnd_) return;
  SetWindowProc(hwnd_, [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    switch (msg) {
      case kRepaint:
        FitToOwner();
        InvalidateRect(h, nullptr, FALSE);
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
    }
    return DefWindowProc(h, msg, w, l);
  });
}

VideoWindow::~VideoWindow() {
  if (hwnd_) {
    SetWindowProc(hwnd_, nullptr);
    DestroyWindow(hwnd_);
  }
}

void VideoWindow::SetPicture(const gfx::Canvas& picture) {
  {
    std::lock_guard lock(mu_);
    picture_ = picture;
  }
  PostMessage(hwnd_, kRepaint, 0, 0);
}

void VideoWindow::Clear() { SetPicture(gfx::Canvas()); }

gfx::Canvas VideoWindow::picture() const {
  std::lock_guard lock(mu_);
  return picture_;
}

void VideoWindow::FitToOwner() {
  RECT o{}, mine{};
  GetClientRect(owner_, &o);
  GetClientRect(hwnd_, &mine);
  if (o.right != mine.right || o.bottom != mine.bottom) MoveWindow(hwnd_, 0, 0, o.right, o.bottom, TRUE);
}

void VideoWindow::Paint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd_, &ps);
  RECT r{};
  GetClientRect(hwnd_, &r);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(hdc, &r, black);
  DeleteObject(black);
  std::lock_guard lock(mu_);
  if (!picture_.empty() && r.right > 0 && r.bottom > 0) {
    // Fit: the largest size of the picture's shape inside the window, centred.
    int w = r.right, h = int(std::int64_t(r.right) * picture_.height() / picture_.width());
    if (h > r.bottom) {
      h = r.bottom;
      w = int(std::int64_t(r.bottom) * picture_.width() / picture_.height());
    }
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = picture_.width();
    bmi.bmiHeader.biHeight = -picture_.height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    SetStretchBltMode(hdc, HALFTONE);
    StretchDIBits(hdc, (r.right - w) / 2, (r.bottom - h) / 2, w, h, 0, 0, picture_.width(), picture_.height(),
                  picture_.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
  }
  EndPaint(hwnd_, &ps);
}

}  // namespace media
