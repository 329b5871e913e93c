// The title tip: a small topmost popup that shows the whole text of a list cell whose text is
// cut off, right over the cell. Every mouse action and key on it goes on to the window
// underneath (the list) as if the tip were not there; a second left click within the
// double-click time arrives there as a double click. A click never activates the tip, so
// the list keeps the focus.
//
// Keys go to the focused window, not to the tip: an owner that shows the tip hands its key
// messages to the tip's PreTranslateMessage while the tip is visible.
#pragma once

#include <string>

#include "platform/framework/wnd.h"

class ZTitleTip : public CWnd {
 public:
  static constexpr const char* kClassName = "ZTitleTip";
  // The info-tip background of the class.
  static constexpr COLORREF kBackground = RGB(255, 255, 225);

  // Registers the window class once; a failed registration throws std::runtime_error.
  ZTitleTip();
  ~ZTitleTip() override;

  // The popup for the list `owner` (hidden until Show).
  BOOL Create(CWnd* owner);
  // Shows `text` over `cell` (the owner's client coordinates) when it does not fit there:
  // the text starts `xOffset` pixels into the cell and needs `rightMargin` pixels after it.
  // `below`: the cell's top line belongs to the cell above. Nothing while the tip is up or
  // while no window of the program has the focus.
  void Show(const RECT& cell, const std::string& text, int xOffset = 0, int rightMargin = 0, BOOL below = FALSE);
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnPaint() override;

 private:
  LRESULT OnMouseActivate(WPARAM, LPARAM);
  void Hide();
  // The window under `screen`, the owner in place of the tip.
  HWND WindowUnder(POINT screen) const;

  CWnd* owner_ = nullptr;
  CRect textRect_;
  std::string text_;
  UINT doubleClickTime_;
  DWORD lastClick_ = 0;
  bool clicked_ = false;
};
