/*
 * Measures a cell's text in the owner's font and, when it is too wide, lays a popup over the cell
 * and captures the mouse. From then on OnMouseMove hides the popup once the pointer leaves the
 * cell, while PreTranslateMessage takes keys and clicks before dispatch, hides the popup and posts
 * them on. WindowUnder picks the target for mouse input; keys go straight to the owner. Create
 * must come before Show, and the owner must outlive its use here because only a pointer is kept.
 */
#include "app/common/kit/tips/title_tip.h"

#include <stdexcept>

#include "platform/base/time.h"

namespace {

HBRUSH BackgroundBrush() {
  static CBrush brush(ZTitleTip::kBackground);  // the class holds it for the program's life
  return brush;
}

LPARAM PointParam(POINT p) { return MAKELPARAM(p.x, p.y); }

constexpr LRESULT kNoActivate = 3;  // MA_NOACTIVATE

}  // namespace

ZTitleTip::ZTitleTip() : doubleClickTime_(GetDoubleClickTime()) {
  MapMessage(WM_MOUSEACTIVATE, &ZTitleTip::OnMouseActivate);
  static const bool registered = [] {
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.hCursor = IDC_ARROW;
    wc.hbrBackground = BackgroundBrush();
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) throw std::runtime_error("the ZTitleTip window class cannot be registered");
}

ZTitleTip::~ZTitleTip() {
  if (m_hWnd) DestroyWindow();
}

BOOL ZTitleTip::Create(CWnd* owner) {
  owner_ = owner;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_BORDER, RECT{}, nullptr, 0);
}

void ZTitleTip::Show(const RECT& cell, const std::string& text, int xOffset, int rightMargin, BOOL below) {
  if (!m_hWnd || !owner_ || IsWindowVisible() || !::GetFocus()) return;
  CRect r(cell);
  // The cell in the tip's own client coordinates, for OnMouseMove to test against. The window
  // starts xOffset into the cell and its border takes one more pixel: with xOffset 4 the cell's
  // left edge is at -5.
  textRect_ = CRect(-1 - xOffset, -1, r.Width() - xOffset, r.Height() + 1);
  owner_->ClientToScreen(&r);
  // OnPaint selects this same font, so the width measured here is the width drawn.
  const HFONT font = owner_->GetFont();
  int textWidth;
  {
    CClientDC dc(this);
    CSelectGuard use(dc, font);
    textWidth = dc.GetTextExtent(text).cx;
  }
  if (below) {
    r.top += 1;
  } else {
    r.top -= 1;
    r.bottom += 1;
  }
  // For a text 100 pixels wide, offset 4 and margin 6, the cell must be 113 pixels wide; at 112
  // the tip shows.
  if (r.left + xOffset + textWidth + 3 + rightMargin <= r.right) return;
  text_ = text;
  ::SetWindowPos(m_hWnd, HWND_TOP, r.left + xOffset, r.top, textWidth + 3, r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
  // With the capture, moves outside the tip still reach OnMouseMove, which needs them to notice
  // that the pointer has left.
  SetCapture(m_hWnd);
}

void ZTitleTip::OnPaint() {
  CPaintDC dc(this);
  CSelectGuard use(dc, owner_ ? owner_->GetFont() : nullptr);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(0, 1, text_);
}

LRESULT ZTitleTip::OnMouseActivate(WPARAM, LPARAM) { return kNoActivate; }

void ZTitleTip::Hide() {
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  ShowWindow(SW_HIDE);
}

HWND ZTitleTip::WindowUnder(POINT screen) const {
  HWND under = ::WindowFromPoint(screen);
  // While the tip is still visible the hit may be the tip itself; posting there would send the
  // input back to it.
  return !under || under == m_hWnd ? owner_->m_hWnd : under;
}

void ZTitleTip::OnMouseMove(UINT flags, CPoint p) {
  if (textRect_.PtInRect(p)) return;
  Hide();
  POINT screen = p;
  ::ClientToScreen(m_hWnd, &screen);
  const HWND under = WindowUnder(screen);
  // The hit code decides the message's form: a client move carries the key flags and client
  // coordinates, a non-client move the hit code and screen coordinates.
  const LRESULT hit = ::SendMessage(under, WM_NCHITTEST, 0, PointParam(screen));
  if (hit == HTCLIENT) {
    POINT client = screen;
    ::ScreenToClient(under, &client);
    ::PostMessage(under, WM_MOUSEMOVE, flags, PointParam(client));
  } else {
    ::PostMessage(under, WM_NCMOUSEMOVE, WPARAM(hit), PointParam(screen));
  }
}

BOOL ZTitleTip::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || !owner_) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      ::PostMessage(owner_->m_hWnd, msg->message, msg->wParam, msg->lParam);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      bool doubleClick = false;
      if (msg->message == WM_LBUTTONDOWN) {
        const DWORD now = plat::GetTickCount();
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
        // ms. clicked_ keeps the initial lastClick_ of 0 from counting as a click.
        doubleClick = clicked_ && now - lastClick_ <= doubleClickTime_;
        lastClick_ = now;
        clicked_ = true;
      }
      POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
      ::ClientToScreen(msg->hwnd, &p);
      const HWND under = WindowUnder(p);
      const LRESULT hit = ::SendMessage(under, WM_NCHITTEST, 0, PointParam(p));
      UINT message = doubleClick ? WM_LBUTTONDBLCLK : msg->message;
      WPARAM wp = msg->wParam;
      if (hit == HTCLIENT) {
        ::ScreenToClient(under, &p);
      } else {
        message = msg->message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                  : msg->message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                   : WM_NCMBUTTONDOWN;
        wp = WPARAM(hit);
      }
      Hide();
      ::PostMessage(under, message, wp, PointParam(p));
      return TRUE;
    }
    default:
      if (!::GetFocus()) {
        Hide();
        return TRUE;
      }
      return CWnd::PreTranslateMessage(msg);
  }
}
