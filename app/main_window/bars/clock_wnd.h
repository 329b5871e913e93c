// The clock of the mode control bar: the local time drawn with the design's digit bitmaps,
// "AM"/"PM" first, checked every second and repainted when the text changes.
#pragma once

#include <string>

#include "app/main_window/bars/skin_pieces.h"
#include "platform/framework/wnd.h"

class CClockWnd : public CWnd {
 public:
  // The bar's background behind the window (it is see-through); none: left as it is.
  shell::DrawBehind drawBehind;
  static constexpr UINT_PTR kTimerId = 1025;
  explicit CClockWnd(PFN_LoadTarvoResource loader) : loader_(loader) {}

  BOOL Create(DWORD style, const RECT& r, CWnd* parent);
  const std::string& Text() const { return text_; }
  // The text of the last tick, one for the program: a clock made again after a skin
  // change repaints only when the minute turns.
  static std::string& LastText();

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }  // the bar shows through

 private:
  PFN_LoadTarvoResource loader_;
  shell::SkinPieces pieces_;
  std::string text_;
};
