// The notice memo on the screen: a small topmost window in the design's colours showing the
// memo's text at its position and size for its display time, then closing itself.
#pragma once

#include <string>

#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

class CMemoPopupWnd : public CWnd {
 public:
  static constexpr UINT_PTR kCloseTimer = 1;

  // Text size code 1-4 ("小" ... "特大") as a pixel height.
  static int TextHeight(int sizeCode);
  // The window's place on a screen of `screen` for position code 1-5 (1 top right, 2 bottom
  // right, 3 bottom left, 4 top left, 5 centre; 0 as 4) and a window `size`.
  static RECT Place(int positionCode, SIZE size, SIZE screen);

  CMemoPopupWnd();
  // Shows `text` (UTF-8) for `seconds`; the object deletes itself when its window is gone.
  BOOL Show(const std::string& text, int positionCode, int sizeCode, int seconds);

 protected:
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void PostNcDestroy() override { delete this; }

 private:
  std::string text_;
  CFont font_;
  COLORREF back_ = RGB(255, 255, 255);
  COLORREF line_ = RGB(0, 0, 0);
  COLORREF ink_ = RGB(0, 0, 0);
};
