// The drag picture of the image lists: a copy of one picture in a small top-level window
// that stays above everything, lets the mouse through and is shaped by the picture's
// see-through parts, so moving or hiding it never leaves a trace on the windows below.
#include <mutex>
#include <utility>

#include "platform/controls/image_list.h"
#include "platform/ui/window.h"

namespace {

constexpr const char* kDragClass = "TarvoDragImage";

struct Drag {
  bool active = false;
  gfx::Canvas picture;  // straight alpha
  POINT hotspot{};
  HWND lock = nullptr;
  HWND window = nullptr;
  POINT at{};  // the pointer, relative to the lock window's top-left corner
  bool shown = false;
};

Drag& D() {
  static Drag drag;
  return drag;
}

LRESULT DragProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  const gfx::Canvas& pic = D().picture;
  ctl::BlendPixels(dc, 0, 0, pic.width(), pic.height(), pic);
  EndPaint(h, &ps);
  return 0;
}

void Place() {
  Drag& d = D();
  if (!d.window || !d.lock) return;
  RECT lock;
  GetWindowRect(d.lock, &lock);
  SetWindowPos(d.window, HWND_TOPMOST, lock.left + d.at.x - d.hotspot.x, lock.top + d.at.y - d.hotspot.y,
               d.picture.width(), d.picture.height(), SWP_NOACTIVATE | (d.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void MakeWindow() {
  Drag& d = D();
  if (d.window) return;
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.lpszClassName = kDragClass;
    wc.lpfnWndProc = DragProc;
    RegisterClass(&wc);
  });
  d.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, kDragClass, "",
                            WS_POPUP, 0, 0, d.picture.width(), d.picture.height(), nullptr, 0, nullptr);
  const gfx::Canvas& pic = d.picture;
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  shape->region =
      gfx::Region::FromMask(pic.width(), pic.height(), [&](int x, int y) { return (pic.at(x, y) >> 24) >= 128; });
  SetWindowRgn(d.window, shape, FALSE);
}

void DropWindow() {
  Drag& d = D();
  if (HWND w = std::exchange(d.window, nullptr)) DestroyWindow(w);
  d.shown = false;
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot) {
  int cx = 0, cy = 0;
  if (!ImageList_GetIconSize(list, &cx, &cy) || index < 0 || index >= ImageList_GetImageCount(list)) return FALSE;
  ImageList_EndDrag();
  Drag& d = D();
  // The picture is copied by drawing it onto a see-through canvas.
  HBITMAP bmp = CreateBitmap(cx, cy);
  gfx::CanvasOf(bmp)->Fill(RECT{0, 0, cx, cy}, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  SelectObject(dc, old);
  DeleteDC(dc);
  d.picture = *gfx::CanvasOf(bmp);
  DeleteObject(bmp);
  d.hotspot = {dxHotspot, dyHotspot};
  d.active = true;
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  Drag& d = D();
  if (!d.active) return FALSE;
  d.lock = lock ? lock : GetDesktopWindow();
  d.at = {x, y};
  d.shown = true;
  MakeWindow();
  Place();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  Drag& d = D();
  if (!d.active) return FALSE;
  d.at = {x, y};
  Place();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  Drag& d = D();
  if (!d.active || !d.window) return FALSE;
  d.shown = show;
  Place();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  Drag& d = D();
  if (!d.active) return FALSE;
  DropWindow();
  return TRUE;
}

void ImageList_EndDrag() {
  Drag& d = D();
  DropWindow();
  d = Drag{};
}

HWND ImageList_DragWindow() { return D().shown ? D().window : nullptr; }
