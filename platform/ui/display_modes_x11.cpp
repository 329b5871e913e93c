// Display modes of an X display through XRandR (screen sizes with their rates).
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ui/display_modes.h"
// After the layer's headers: Xlib's macros (Bool, Status, None ...) must not reach them.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace plat::ui {
namespace {

// One short-lived connection to the default display together with its screen configuration. config
// stays null when the display can't be opened or the query fails, so callers test config alone.
// The destructor frees the configuration before closing the display, and copying is barred because
// two owners would release both twice.
struct XModes {
  Display* display = nullptr;
  XRRScreenConfiguration* config = nullptr;
  XModes() {
    display = XOpenDisplay(nullptr);
    if (display) config = XRRGetScreenInfo(display, DefaultRootWindow(display));
  }
  ~XModes() {
    if (config) XRRFreeScreenConfigInfo(config);
    if (display) XCloseDisplay(display);
  }
  XModes(const XModes&) = delete;
  XModes& operator=(const XModes&) = delete;
};

struct Original {
  SizeID size;
  short rate;
};
std::mutex gMu;
// Filled once and then kept, so a later change can't replace it; XrandrChange(nullptr) returns to
// it.
std::optional<Original> gOriginal;  // the mode before this process first changed it

DEVMODE ModeOf(const XRRScreenSize& size, DWORD depth, DWORD rate) {
  DEVMODE m;
  m.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  m.dmPelsWidth = DWORD(size.width);
  m.dmPelsHeight = DWORD(size.height);
  m.dmBitsPerPel = depth;
  m.dmDisplayFrequency = rate;
  return m;
}

}  // namespace

// Gives one entry for each pair of size and rate. Without a configuration the list is empty and
// *current is left as it was.
std::vector<DEVMODE> XrandrModes(DEVMODE* current) {
  std::vector<DEVMODE> modes;
  XModes x;
  if (!x.config) return modes;
  const DWORD depth = DWORD(DefaultDepth(x.display, DefaultScreen(x.display)));
  int count = 0;
  XRRScreenSize* sizes = XRRConfigSizes(x.config, &count);
  for (int i = 0; i < count; ++i) {
    int rateCount = 0;
    short* rates = XRRConfigRates(x.config, i, &rateCount);
    // A size that reports no rates still gets one entry, with rate 0: sizes with rates {60, 75}
    // and {} make three entries.
    for (int r = 0; r < (rateCount ? rateCount : 1); ++r)
      modes.push_back(ModeOf(sizes[i], depth, rateCount ? DWORD(rates[r]) : 0));
  }
  if (current) {
    Rotation rotation;
    const SizeID now = XRRConfigCurrentConfiguration(x.config, &rotation);
    // The server's current index is used only if it lies within the list just read; otherwise
    // *current keeps its old value.
    if (now < count) *current = ModeOf(sizes[now], depth, DWORD(XRRConfigCurrentRate(x.config)));
  }
  return modes;
}

LONG XrandrChange(const DEVMODE* mode) {
  XModes x;
  if (!x.config) return DISP_CHANGE_FAILED;
  Rotation rotation;
  const SizeID now = XRRConfigCurrentConfiguration(x.config, &rotation);
  std::lock_guard lock(gMu);
  // Recorded before the request is looked up, so even a call that ends in DISP_CHANGE_BADMODE sets
  // it.
  if (!gOriginal) gOriginal = Original{now, XRRConfigCurrentRate(x.config)};
  SizeID size = gOriginal->size;
  short rate = gOriginal->rate;
  if (mode) {
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(x.config, &count);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
      if (DWORD(sizes[i].width) == mode->dmPelsWidth && DWORD(sizes[i].height) == mode->dmPelsHeight) found = i;
    if (found < 0) return DISP_CHANGE_BADMODE;
    size = SizeID(found);
    // A rate of 0, as XrandrModes reports for a size without rates, or a missing
    // DM_DISPLAYFREQUENCY flag means keeping the rate in use.
    rate = (mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency ? short(mode->dmDisplayFrequency)
                                                                              : XRRConfigCurrentRate(x.config);
  }
  // The rotation read above is passed back, so the change leaves the orientation alone.
  const Status s = XRRSetScreenConfigAndRate(x.display, x.config, DefaultRootWindow(x.display), size, rotation, rate,
                                             CurrentTime);
  // Waits until the server has handled the requests, before x's destructor closes the connection.
  XSync(x.display, False);
  return s == Success ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

}  // namespace plat::ui
