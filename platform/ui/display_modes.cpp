/*
 * Enumerates and switches display modes for either of two kinds of backend. Both public calls test
 * the backend's name first: the headless screen answers from a short list built around its
 * recorded starting size, and any other backend is served by the XRandR functions declared below.
 * A headless switch ends in ChangeScreenSize, which also tells the windows.
 */
#include "platform/ui/display_modes.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ui/screen.h"

namespace {

struct Mode {
  DWORD width, height, bits, rate;
};

std::mutex gMu;
std::optional<Mode> gHeadlessStart;  // the headless screen's size before the first change

bool Headless() { return std::strcmp(plat::ui::BackendName(), "headless") == 0; }

Mode CurrentHeadless() {
  return {DWORD(GetSystemMetrics(SM_CXSCREEN)), DWORD(GetSystemMetrics(SM_CYSCREEN)), 32, 60};
}

// The first call fixes what counts as the starting size, so ChangeDisplaySettingsEx calls this
// before it resizes. The starting size is put first, and the list is therefore never empty.
std::vector<Mode> HeadlessModes() {
  std::lock_guard lock(gMu);
  if (!gHeadlessStart) gHeadlessStart = CurrentHeadless();
  std::vector<Mode> modes{*gHeadlessStart};
  // A listed size equal to the starting one is skipped: a start of 1024x768 gives five modes, not
  // six.
  for (Mode m : {Mode{800, 600, 32, 60}, Mode{1024, 768, 32, 60}, Mode{1280, 768, 32, 60}, Mode{1280, 800, 32, 60},
                 Mode{1280, 1024, 32, 60}})
    if (m.width != gHeadlessStart->width || m.height != gHeadlessStart->height) modes.push_back(m);
  return modes;
}

void Fill(const Mode& m, DEVMODE* out) {
  out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  out->dmPelsWidth = m.width;
  out->dmPelsHeight = m.height;
  out->dmBitsPerPel = m.bits;
  out->dmDisplayFrequency = m.rate;
}

}  // namespace

namespace plat::ui {
// The X display's modes (display_modes_x11.cpp); empty without one.
std::vector<DEVMODE> XrandrModes(DEVMODE* current);
LONG XrandrChange(const DEVMODE* mode);
}  // namespace plat::ui

BOOL EnumDisplaySettings(const char*, DWORD index, DEVMODE* mode) {
  if (!mode) return FALSE;
  DEVMODE current{};
  std::vector<DEVMODE> modes;
  if (Headless()) {
    for (const Mode& m : HeadlessModes()) Fill(m, &modes.emplace_back());
    Fill(CurrentHeadless(), &current);
  } else {
    modes = plat::ui::XrandrModes(&current);
  }
  // ENUM_CURRENT_SETTINGS is 0xFFFFFFFF, so it must be handled before the range check, which would
  // turn it away.
  if (index == ENUM_CURRENT_SETTINGS) {
    if (modes.empty()) return FALSE;
    *mode = current;
    return TRUE;
  }
  if (index >= modes.size()) return FALSE;
  *mode = modes[index];
  return TRUE;
}

LONG ChangeDisplaySettingsEx(const char*, DEVMODE* mode, HWND, DWORD, void*) {
  if (Headless()) {
    std::vector<Mode> modes = HeadlessModes();
    Mode want = modes.front();  // null: the starting size
    if (mode) {
      bool found = false;
      // Only width and height decide the match; the requested depth and rate are ignored here.
      for (const Mode& m : modes)
        if (m.width == mode->dmPelsWidth && m.height == mode->dmPelsHeight) want = m, found = true;
      if (!found) return DISP_CHANGE_BADMODE;
    }
    return plat::ui::ChangeScreenSize(int(want.width), int(want.height)) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
  }
  return plat::ui::XrandrChange(mode);
}
