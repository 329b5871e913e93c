// The splash window: the skin's "QVN-B-SP" centred on the screen while the program starts,
// gone after 750 ms or at the first key or mouse press, which it swallows. It belongs to its
// window (the framework deletes it after the window's last message).
#pragma once

#include "include/tarvores.h"
#include "platform/framework/wnd.h"

class CSplashBitmapWnd : public CWnd {
 public:
  static void EnableSplashScreen(bool enable);
  // Creates the one splash window when enabled and none exists; false when the bitmap
  // cannot be had (then there is no splash).
  static bool ShowSplashScreen(HWND parent, PFN_LoadTarvoResource loadResource);
  // First in the application's pre-translation: TRUE when it swallowed the message.
  static BOOL PreTranslateAppMessage(const MSG* msg);
  static void HideSplashScreen();
  static CSplashBitmapWnd* Current();

  ~CSplashBitmapWnd() override;

 protected:
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void PostNcDestroy() override;

 private:
  CSplashBitmapWnd() = default;
  CBitmap bitmap_;
  HWND owner_ = nullptr;
};
