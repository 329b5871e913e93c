// The fade cover: a solid colour laid over a rectangle that fades out in four 100 ms steps
// (alpha 255, 215, 95, then gone). One at a time; it deletes itself.
#pragma once

#include <functional>

#include "platform/ui/window.h"

// Alpha of tick n (0, 1, 2 ...): 255 - n*n*40; below 0 ends the fade.
int FadeAlpha(int step);

class CFadeWnd : public plat::ui::WindowObject {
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

  // Called once the object is about to delete itself (the application forgets it).
  std::function<void()> onGone;

  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage() override;

 private:
  bool deleteOnDestroy_;
  COLORREF colour_;
  HBRUSH brush_;
  int step_ = 0;
  int alpha_ = 255;
  bool flagged_ = false;  // this cover holds the one-at-a-time flag
};

// The application's one fade: StartFade ends the running one and lays a new one;
// EndFade closes it. A cover whose window cannot be made is deleted at once.
class CFadeHolder {
 public:
  ~CFadeHolder() { EndFade(); }
  void StartFade(COLORREF colour, HWND owner, const RECT& r);
  void EndFade();
  CFadeWnd* Current() const { return current_; }

 private:
  CFadeWnd* current_ = nullptr;
};
