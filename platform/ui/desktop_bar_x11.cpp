// A desktop toolbar's strip on an X display: the dock window type and _NET_WM_STRUT_PARTIAL
// (with the older _NET_WM_STRUT), which an EWMH window manager keeps other windows out of.
#include <cstdint>

#include "platform/ui/desktop_bar.h"
// After the layer's headers: Xlib's macros (Bool, Status, None ...) must not reach them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat::ui {

// The strut's twelve numbers for `strip` at `edge` on a screen of sw by sh.
void StrutFor(UINT edge, const RECT& strip, int sw, int sh, long out[12]) {
  for (int i = 0; i < 12; ++i) out[i] = 0;
  switch (edge) {
    case ABE_LEFT: out[0] = strip.right, out[4] = strip.top, out[5] = strip.bottom - 1; break;
    case ABE_RIGHT: out[1] = sw - strip.left, out[6] = strip.top, out[7] = strip.bottom - 1; break;
    case ABE_TOP: out[2] = strip.bottom, out[8] = strip.left, out[9] = strip.right - 1; break;
    case ABE_BOTTOM: out[3] = sh - strip.top, out[10] = strip.left, out[11] = strip.right - 1; break;
  }
}

// Answers whether the window type changed (a mapped window must be mapped again for the
// window manager to see that); false too when the window is not on an X display.
bool SetX11Dock(SDL_Window* win, UINT edge, const RECT* strip, int sw, int sh) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  const ::Window window = info.info.x11.window;
  const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  const Atom want = XInternAtom(d, strip ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
  const Atom partial = XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False);
  const Atom strut = XInternAtom(d, "_NET_WM_STRUT", False);
  Atom had = 0;
  {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, type, 0, 1, False, XA_ATOM, &actual, &format, &count, &after, &data) == Success &&
        data) {
      if (count == 1 && format == 32) had = *reinterpret_cast<Atom*>(data);
      XFree(data);
    }
  }
  if (strip) {
    long values[12];
    StrutFor(edge, *strip, sw, sh, values);
    XChangeProperty(d, window, partial, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(values), 12);
    XChangeProperty(d, window, strut, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(values), 4);
  } else {
    XDeleteProperty(d, window, partial);
    XDeleteProperty(d, window, strut);
  }
  XChangeProperty(d, window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&want), 1);
  XFlush(d);
  return had != want;
}

}  // namespace plat::ui
