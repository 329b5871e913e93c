/*
 * Ties a C++ object to a window: the window procedure made by RegisterControl creates the object
 * at WM_NCCREATE, passes messages to its OnMessage and destroys it after WM_NCDESTROY. A
 * mutex-guarded map from window to object owns the objects, and FindControl looks them up there.
 * The base OnMessage handles painting, font, focus and text changes, and helpers send
 * notifications and drawing requests to the parent.
 */
#include "platform/controls/control.h"

#include <map>
#include <mutex>

namespace ctl {

namespace {

std::mutex gMu;
std::map<HWND, std::unique_ptr<Control>>& Objects() {
  static std::map<HWND, std::unique_ptr<Control>> objects;
  return objects;
}

}  // namespace

void Bind(HWND h, Control* c) { c->hwnd_ = h; }

void RegisterControl(const char* className, ControlFactory make) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.hCursor = IDC_ARROW;
  wc.lpszClassName = className;
  wc.lpfnWndProc = [make](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    Control* c = FindControl(h);
    if (!c && m == WM_NCCREATE) {
      auto obj = make();
      c = obj.get();
      // Bound before the object handles its first message, since the base methods work through
      // hwnd_.
      Bind(h, c);
      // Held for the map insertion alone: OnMessage below can reach FindControl, which takes the
      // same non-recursive mutex.
      std::lock_guard lock(gMu);
      Objects()[h] = std::move(obj);
    }
    if (!c) return DefWindowProc(h, m, wp, lp);
    LRESULT r = c->OnMessage(m, wp, lp);
    if (m == WM_NCDESTROY) {
      // Declared before the lock so that it is destroyed after the lock is released; the control's
      // destructor then runs without holding gMu.
      std::unique_ptr<Control> gone;
      std::lock_guard lock(gMu);
      auto it = Objects().find(h);
      if (it != Objects().end()) {
        gone = std::move(it->second);
        Objects().erase(it);
      }
    }
    return r;
  };
  RegisterClass(&wc);
}

// The pointer is borrowed from the map and is good until the window's WM_NCDESTROY has been
// handled.
Control* FindControl(HWND hwnd) {
  std::lock_guard lock(gMu);
  auto it = Objects().find(hwnd);
  return it == Objects().end() ? nullptr : it->second.get();
}

DWORD Control::Style() const { return DWORD(GetWindowLong(hwnd_, GWL_STYLE)); }
int Control::Id() const { return GetDlgCtrlID(hwnd_); }
bool Control::Enabled() const { return IsWindowEnabled(hwnd_); }
bool Control::Focused() const { return GetFocus() == hwnd_; }
std::string Control::Text() const { return GetWindowTextString(hwnd_); }
void Control::Invalidate() const { InvalidateRect(hwnd_, nullptr, FALSE); }

LRESULT Control::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT client;
      GetClientRect(hwnd_, &client);
      int saved = SaveDC(dc);
      SelectObject(dc, Font());
      Paint(dc, client);
      RestoreDC(dc, saved);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    // Claims the erase as done, because Paint covers the whole client area and erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      if (lp) Invalidate();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE: return DialogCode();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (TakesFocusOnClick() && GetFocus() != hwnd_) SetFocus(hwnd_);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: Invalidate(); return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd_, msg, wp, lp);
      Invalidate();
      return r;
    }
    default: return DefWindowProc(hwnd_, msg, wp, lp);
  }
}

COLORREF Control::PaintBackground(HDC dc, const RECT& r, UINT ctlColorMessage, COLORREF fallback) {
  // The default goes in before the parent is asked, since the parent answers by changing the DC's
  // text colour, which is read back afterwards.
  SetTextColor(dc, theme::kText);
  HWND parent = GetParent(hwnd_);
  auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(hwnd_)))
                      : nullptr;
  COLORREF text = GetTextColor(dc);
  if (brush) FillRect(dc, &r, brush);
  else theme::Fill(dc, r, fallback);
  return text;
}

// SendMessage runs the parent's handler before this returns, so state the parent may read has to
// be up to date first.
void Control::Command(WORD code) const {
  if (HWND parent = GetParent(hwnd_))
    SendMessage(parent, WM_COMMAND, MAKELONG(WORD(Id()), code), reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT Control::Notify(NMHDR& hdr, UINT code) const {
  hdr.hwndFrom = hwnd_;
  hdr.idFrom = UINT_PTR(Id());
  hdr.code = code;
  HWND parent = GetParent(hwnd_);
  return parent ? SendMessage(parent, WM_NOTIFY, WPARAM(Id()), reinterpret_cast<LPARAM>(&hdr)) : 0;
}

void Control::DrawItemByOwner(DRAWITEMSTRUCT& dis) const {
  dis.CtlID = UINT(Id());
  dis.hwndItem = hwnd_;
  if (HWND parent = GetParent(hwnd_)) SendMessage(parent, WM_DRAWITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&dis));
}

}  // namespace ctl
