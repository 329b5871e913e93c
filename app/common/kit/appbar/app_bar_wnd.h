// CAppBarWnd: a window that can stand as a desktop toolbar docked at a screen edge (the
// right edge, as the mini player uses it). While docked it reserves its strip through the
// window layer, gives way when another bar changes the room left, and can be sized only by
// its inner (left) edge. Undocked it is an ordinary window.
#pragma once

#include "platform/framework/wnd.h"
#include "platform/ui/desktop_bar.h"

class CAppBarWnd : public CWnd {
 public:
  // The window layer's notice that the room changed (wParam ABN_POSCHANGED).
  static constexpr UINT kCallbackMessage = WM_APP + 1;
  // The style a docked bar is made with; the caller's style is used undocked.
  static constexpr DWORD kDockedStyle = WS_POPUP | WS_CLIPCHILDREN | WS_THICKFRAME;

  // The docked flag comes from the user's setting m_bAppBar (default 0).
  CAppBarWnd();
  ~CAppBarWnd() override;

  // Registers (TRUE) or removes (FALSE) the window as a desktop toolbar.
  BOOL Register(BOOL reg);
  // Docks at `edge` (ABE_*) with the given size: the strip is the whole screen side, as wide
  // (left, right) or as high (top, bottom) as the size says; at the right edge never wider
  // than half the screen. The room other bars hold is left to them.
  void DockAt(UINT edge, SIZE size);
  // Docks at the right edge with the window's current size.
  void Redock();

  BOOL m_bAppBar = FALSE;  // docked
  UINT m_uEdge = ABE_RIGHT;

 protected:
  // Creates the window with the docked style when docked, registering it.
  BOOL CreateBar(const char* className, DWORD style, DWORD exStyle, const RECT& r, CWnd* owner);
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  // Docked: the sizing answers of the right, top and bottom edges and corners become client.
  LRESULT OnBarNcHitTest(WPARAM wp, LPARAM lp);
  LRESULT OnBarActivate(WPARAM wp, LPARAM lp);
  LRESULT OnBarWindowPosChanged(WPARAM wp, LPARAM lp);
  LRESULT OnBarCallback(WPARAM wp, LPARAM lp);
  LRESULT OnBarExitSizeMove(WPARAM wp, LPARAM lp);

 private:
  // The default handling, then the toolbar message while docked.
  LRESULT DefaultThenTell(DWORD message);
  BOOL registered_ = FALSE;
};
