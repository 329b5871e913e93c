// The fade cover: a solid colour laid over a rectangle that fades out in four 100 ms steps
// (alpha 255, 215, 95, then gone). One at a time; a cover made to delete itself belongs to
// its window (the framework deletes it after the window's last message).
#pragma once

#include <functional>

#include "platform/framework/wnd.h"

// Alpha of tick n (0, 1, 2 ...): 255 - n*n*40; below 0 ends the fade.
int FadeAlpha(int step);

class CFadeWnd : public CWnd {
 public:
  CFadeWnd(COLORREF colour, bool deleteOnDestroy);
  ~CFadeWnd() override;

  // Creates the cover over `r` (screen coordinates) owned by `owner`; refused while
  // another cover exists.
  bool Create(HWND owner, const RECT& r);
  void Close();
  static bool Exists();
  static void ClearExists();  // the main view clears it when it is made
  int Alpha() const { return alpha_; }

  // Called once the object is about to be deleted (the application forgets it).
  std::function<void()> onGone;

 protected:
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void PostNcDestroy() override;

 private:
  bool deleteOnDestroy_;
  COLORREF colour_;
  CBrush brush_;
  int step_ = 0;
  int alpha_ = 255;
  bool flagged_ = false;  // this cover holds the one-at-a-time flag
};

// The application's one fade: StartFade ends the running one and lays a new one;
// EndFade closes it.
class CFadeHolder {
 public:
  ~CFadeHolder() { EndFade(); }
  void StartFade(COLORREF colour, HWND owner, const RECT& r);
  void EndFade();
  CFadeWnd* Current() const { return current_; }

 private:
  CFadeWnd* current_ = nullptr;
};
