// The base of every standard control: the object behind a control window, its class
// registration, painting with the parent's colours, and notifications to the parent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/theme.h"

namespace ctl {

class Control {
 public:
  virtual ~Control() = default;
  HWND hwnd() const { return hwnd_; }
  // The control's procedure. The base paints, keeps the font, takes the focus on a click
  // and repaints on focus, enable and text changes; the rest goes to DefWindowProc.
  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

  DWORD Style() const;
  int Id() const;
  bool Enabled() const;
  bool Focused() const;
  std::string Text() const;
  HFONT Font() const { return font_ ? font_ : theme::DialogFont(); }
  void Invalidate() const;

 protected:
  // Draws the whole client area into `dc`.
  virtual void Paint(HDC dc, const RECT& client) = 0;
  virtual bool TakesFocusOnClick() const { return true; }
  // What the control answers WM_GETDLGCODE with.
  virtual LRESULT DialogCode() const { return 0; }
  // The parent's WM_CTLCOLOR* answer: fills `r` with its brush or with `fallback`, and
  // answers the text colour the parent chose (theme::kText by default).
  COLORREF PaintBackground(HDC dc, const RECT& r, UINT ctlColorMessage, COLORREF fallback);
  void Command(WORD code) const;                // WM_COMMAND to the parent
  LRESULT Notify(NMHDR& hdr, UINT code) const;  // WM_NOTIFY to the parent
  // Sends WM_DRAWITEM to the parent (owner-drawn controls).
  void DrawItemByOwner(DRAWITEMSTRUCT& dis) const;
  // The lines a WM_MOUSEWHEEL's wParam scrolls by (positive: towards the start); part of a
  // notch waits for the next.
  int WheelLines(WPARAM wp) { return plat::ui::WheelLines(wheelCarry_, wp); }

 private:
  int wheelCarry_ = 0;
  friend void Bind(HWND, Control*);
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
};

using ControlFactory = std::function<std::unique_ptr<Control>()>;
// Registers a window class whose windows each get an object from `make`, kept until the
// window's last message.
void RegisterControl(const char* className, ControlFactory make);
Control* FindControl(HWND hwnd);
template <class T>
T* ControlOf(HWND hwnd) {
  return dynamic_cast<T*>(FindControl(hwnd));
}

}  // namespace ctl
