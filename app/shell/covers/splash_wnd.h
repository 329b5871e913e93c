// The splash window: the skin's "QVN-B-SP" centred on the screen while the program starts,
// gone after 750 ms or at the first key or mouse press, which it swallows.
#pragma once

#include "include/tarvores.h"
#include "platform/ui/window.h"

class CSplashBitmapWnd : public plat::ui::WindowObject {
 public:
  static void EnableSplashScreen(bool enable);
  // Creates the one splash window when enabled and none exists; false when the bitmap
  // cannot be had (then there is no splash).
  static bool ShowSplashScreen(HWND parent, PFN_LoadTarvoResource loadResource);
  // First in the application's pre-translation: TRUE when it swallowed the message.
  static BOOL PreTranslateAppMessage(const MSG* msg);
  static void HideSplashScreen();
  static CSplashBitmapWnd* Current();

  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage() override;

 private:
  CSplashBitmapWnd() = default;
  ~CSplashBitmapWnd() override;
  HBITMAP bitmap_ = nullptr;
  HWND owner_ = nullptr;
};
