/*
 * Puts a shaped, pulsing picture on the screen in place of the hidden frame. Create loads the
 * picture, makes the window, starts the timer and only then hides the frame. Each tick advances
 * the phase and sets a new opacity. A click or the menu's first entry leads to RestoreFrame, which
 * undoes Create, while the second entry and the system close command pass the close on to the
 * frame.
 */
#include "app/main_window/covers/ring_wnd.h"

#include <cmath>

#include "platform/controls/menu.h"
#include "platform/framework/window_class.h"
#include "platform/gfx/canvas.h"
#include "platform/power/power.h"
#include "platform/resources/bmp_file.h"
#include "platform/resources/resources.h"

// The cast drops the fraction towards zero, and the result stays within 100 to 200, so it fits the
// byte that OnTimer passes on.
int RingAlpha(double phase) { return 150 + static_cast<int>(50 * std::sin(phase)); }

CRingWnd::CRingWnd() {
  MapMessage(WM_ACTIVATE, &CRingWnd::OnActivate);
  MapMessage(WM_CONTEXTMENU, &CRingWnd::OnContextMenu);
  MapMessage(WM_SYSCOMMAND, &CRingWnd::OnSysCommand);
  MapCommand(kRestoreCommand, &CRingWnd::RestoreFrame);
  MapCommand(kCloseCommand, &CRingWnd::CloseProgram);
}

CRingWnd::~CRingWnd() {
  // The object is not adopted by the framework and may outlive its window or go before it, so a
  // window still open is destroyed here.
  if (m_hWnd) DestroyWindow();
}

bool CRingWnd::Create(HWND frame) {
  // A second call while the ring stands succeeds and changes nothing, not even the stored frame.
  if (m_hWnd) return true;
  // From the resource search only: the skin library's picture, never a "Res" file.
  bitmap_.DeleteObject();
  const auto block = plat::res::FindBitmap("RING_VIEW");
  if (!block) return false;
  bitmap_.Attach(plat::res::BitmapFromPackedDib(block->data, block->size));
  BITMAP info{};
  // Also catches a resource that gave no usable bitmap, before any window exists.
  if (!bitmap_.GetBitmap(&info)) return false;
  width_ = info.bmWidth;
  height_ = info.bmHeight;
  static int programModule;  // any module but none: the program's table is searched first
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS, LoadCursor(&programModule, HCURSOR(kCursorId)));
  // Leaves 100 pixels to the right and bottom edges: a 200 wide picture on a 1920 wide screen
  // starts at 1620.
  const int x = GetSystemMetrics(SM_CXSCREEN) - width_ - 100;
  const int y = GetSystemMetrics(SM_CYSCREEN) - height_ - 100;
  frame_ = frame;
  // Owned by the frame, not its child: a child would hide with the frame it stands in for.
  if (!CreateEx(WS_EX_LAYERED, kClassName, "", WS_POPUP | WS_VISIBLE, RECT{x, y, x + width_, y + height_},
                CWnd::FromHandle(frame), kControlId))
    return false;
  // After a successful call the system owns the region, so it is not deleted here.
  SetWindowRgn(m_hWnd, RegionWithoutCornerColour(bitmap_), TRUE);
  phase_ = 0;
  // At 0.1 a tick one full pulse takes about 63 ticks, some 12.6 seconds.
  SetTimer(1, 200);
  // Hidden last, so a failed Create leaves the frame on the screen.
  if (frame_) ::ShowWindow(frame_, SW_HIDE);
  active_ = true;
  if (setFenPanelActive) setFenPanelActive(0, 1);
  return true;
}

void CRingWnd::RestoreFrame() {
  if (frame_ && IsWindow(frame_)) {
    ::ShowWindow(frame_, SW_RESTORE);
    ::ShowWindow(frame_, SW_SHOW);
  }
  if (m_hWnd) DestroyWindow();
  active_ = false;
  // The user is back: a key press ends a screen saver, and the display is asked for.
  plat::ui::InjectKey(VK_SHIFT, true);
  // The release pairs with the press above; without it Shift would stay down.
  plat::ui::InjectKey(VK_SHIFT, false);
  plat::power::RequestDisplay();
  if (setFenPanelActive) setFenPanelActive(1, 0);
}

void CRingWnd::CloseProgram() {
  // Posted, not sent, so the ring's own handler returns before the frame starts to close and takes
  // its owned windows along.
  if (frame_) ::PostMessage(frame_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CRingWnd::OnTimer(UINT_PTR) {
  phase_ += 0.1;
  alpha_ = RingAlpha(phase_);
  SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(alpha_), LWA_ALPHA);
  Default();
}

void CRingWnd::OnPaint() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  CPaintDC dc(this);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CSelectGuard use(mem, bitmap_);
  dc.BitBlt(0, 0, width_, height_, &mem, 0, 0, SRCCOPY);
}

LRESULT CRingWnd::OnActivate(WPARAM, LPARAM) {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  return Default();
}

void CRingWnd::OnLButtonUp(UINT, CPoint) { RestoreFrame(); }

LRESULT CRingWnd::OnContextMenu(WPARAM, LPARAM) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, kRestoreCommand, "元に戻す");
  AppendMenu(menu, MF_STRING, kCloseCommand, "終了\tAlt+F4");
  POINT at{};
  GetCursorPos(&at);
  // Returns once the menu is closed, so it can be destroyed next; the choice arrives as a
  // WM_COMMAND for the handlers mapped in the constructor.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
  return 0;
}

LRESULT CRingWnd::OnSysCommand(WPARAM wParam, LPARAM) {
  // The system uses the low four bits itself, so they are masked off: 0xF063 still counts as
  // SC_CLOSE, 0xF060.
  if ((wParam & 0xFFF0) == SC_CLOSE) CloseProgram();
  return Default();
}
