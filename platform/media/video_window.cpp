#include "platform/media/video_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
        InvalidateChanged();
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      // The picture takes no input of its own: the mouse goes to its owner (whose client
      // area it covers at the same place), as a video renderer's message drain does.
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_RBUTTONDBLCLK: return SendMessage(owner_, msg, w, l);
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

namespace {
// The bounds of the pixels that differ between two pictures of the same size (empty: none).
RECT ChangedArea(const gfx::Canvas& before, const gfx::Canvas& after) {
  const int w = after.width(), h = after.height();
  const std::size_t rowBytes = std::size_t(w) * sizeof(gfx::Pixel);
  int top = 0, bottom = h;
  while (top < h && std::memcmp(before.row(top), after.row(top), rowBytes) == 0) ++top;
  if (top == h) return {};
  while (std::memcmp(before.row(bottom - 1), after.row(bottom - 1), rowBytes) == 0) --bottom;
  int left = w, right = 0;
  for (int y = top; y < bottom; ++y) {
    const gfx::Pixel *a = before.row(y), *b = after.row(y);
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    int end = w;
    while (end > right && a[end - 1] == b[end - 1]) --end;
    right = std::max(right, end);
  }
  return {left, top, right, bottom};
}
}  // namespace

void VideoWindow::SetPicture(const gfx::Canvas& picture) {
  {
    std::lock_guard lock(mu_);
    if (picture.empty() || picture.width() != picture_.width() || picture.height() != picture_.height()) {
      all_ = true;
    } else if (!all_) {
      // The same picture adds nothing to draw; the window still follows its owner's size.
      const RECT c = ChangedArea(picture_, picture);
      if (!c.empty())
        changed_ = changed_.empty() ? c
                                    : RECT{std::min(changed_.left, c.left), std::min(changed_.top, c.top),
                                           std::max(changed_.right, c.right), std::max(changed_.bottom, c.bottom)};
    }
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

namespace {
// Where the picture is shown in a window: the largest size of its shape, centred.
RECT FitRect(const RECT& window, int width, int height) {
  int w = window.right, h = int(std::int64_t(window.right) * height / width);
  if (h > window.bottom) {
    h = window.bottom;
    w = int(std::int64_t(window.bottom) * width / height);
  }
  const int x = (window.right - w) / 2, y = (window.bottom - h) / 2;
  return {x, y, x + w, y + h};
}
}  // namespace

bool VideoWindow::PicturePoint(POINT window, POINT* picture) const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  std::lock_guard lock(mu_);
  if (picture_.empty() || r.right <= 0 || r.bottom <= 0) return false;
  const RECT fit = FitRect(r, picture_.width(), picture_.height());
  if (window.x < fit.left || window.x >= fit.right || window.y < fit.top || window.y >= fit.bottom) return false;
  picture->x = LONG(std::int64_t(window.x - fit.left) * picture_.width() / (fit.right - fit.left));
  picture->y = LONG(std::int64_t(window.y - fit.top) * picture_.height() / (fit.bottom - fit.top));
  return true;
}

// A window pixel of the picture draws on the source pixels beside its own place (bilinear
// when enlarging, a box when reducing): the changed area widened by a source pixel and a
// window pixel on each side holds every window pixel that the change reaches.
void VideoWindow::InvalidateChanged() {
  RECT area{};
  {
    std::lock_guard lock(mu_);
    RECT r{};
    GetClientRect(hwnd_, &r);
    if (!all_ && !changed_.empty() && !picture_.empty() && r.right > 0 && r.bottom > 0) {
      const RECT fit = FitRect(r, picture_.width(), picture_.height());
      const std::int64_t fw = fit.right - fit.left, fh = fit.bottom - fit.top;
      const std::int64_t pw = picture_.width(), ph = picture_.height();
      auto from = [](std::int64_t p, std::int64_t size, std::int64_t scaled) {
        return std::max<std::int64_t>(0, p - 1) * scaled / size - 1;
      };
      auto to = [](std::int64_t p, std::int64_t size, std::int64_t scaled) {
        return ((p + 1) * scaled + size - 1) / size + 1;
      };
      area =
          gfx::Intersect(RECT{LONG(fit.left + from(changed_.left, pw, fw)), LONG(fit.top + from(changed_.top, ph, fh)),
                              LONG(fit.left + to(changed_.right, pw, fw)), LONG(fit.top + to(changed_.bottom, ph, fh))},
                         fit);
    } else if (all_) {
      area = r;
    }
    all_ = false;
    changed_ = {};
  }
  if (!area.empty()) InvalidateRect(hwnd_, &area, FALSE);
}

void VideoWindow::Paint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd_, &ps);
  RECT r{};
  GetClientRect(hwnd_, &r);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  std::lock_guard lock(mu_);
  if (picture_.empty() || r.right <= 0 || r.bottom <= 0) {
    FillRect(hdc, &r, black);
  } else {
    // Black bars beside the picture (the picture itself covers the rest, ten times a second).
    const RECT fit = FitRect(r, picture_.width(), picture_.height());
    for (const RECT& bar : {RECT{0, 0, r.right, fit.top}, RECT{0, fit.bottom, r.right, r.bottom},
                            RECT{0, fit.top, fit.left, fit.bottom}, RECT{fit.right, fit.top, r.right, fit.bottom}})
      if (bar.right > bar.left && bar.bottom > bar.top) FillRect(hdc, &bar, black);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = picture_.width();
    bmi.bmiHeader.biHeight = -picture_.height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    SetStretchBltMode(hdc, HALFTONE);
    StretchDIBits(hdc, fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top, 0, 0, picture_.width(),
                  picture_.height(), picture_.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
  }
  DeleteObject(black);
  EndPaint(hwnd_, &ps);
}

}  // namespace media
