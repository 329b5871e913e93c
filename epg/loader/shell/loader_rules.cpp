/*
 * Computes the loader's small decisions from plain arguments; only the notice to the main program
 * touches the system.
 */
#include "epg/loader/shell/loader_rules.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/window.h"

namespace loader {

bool HasAutoFlag(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() == 5 && (a[0] == '/' || a[0] == '-') && plat::EqualsNoCase(a.substr(1), "auto")) return true;
  }
  return false;
}

RECT ClampWindowRect(int x, int y, int cx, int cy, int screenCx, int screenCy, int captionCy) {
  x = std::max(x, 0);
  y = std::max(y, 0);
  const int areaCx = screenCx, areaCy = screenCy + captionCy;
  cx = std::clamp(cx, 0, areaCx);
  cy = std::clamp(cy, 0, areaCy);
  // Comes after the size is cut, so x cannot fall below 0: a width of 540 on a screen 1000 wide
  // holds x to 460.
  x = std::min(x, areaCx - cx);
  y = std::min(y, areaCy - cy);
  return RECT{x, y, x + cx, y + cy};
}

int ProgressValue(unsigned estimate, unsigned announced, unsigned done) {
  unsigned long long v = 0;
  // The larger counter divides: estimate 200, announced 50 and done 100 give 50. With both at 0
  // nothing is divided and the bar stays at 0.
  if (announced < estimate) v = 100ull * done / estimate;
  else if (announced != 0) v = 100ull * done / announced;
  return static_cast<int>(std::min<unsigned long long>(v, 100));
}

bool NotifyMainProgram() {
  for (const char* name : {"TarvoFenView", "TarvoWendlemarch"}) {
    if (HWND w = FindWindow(name, name)) return PostMessage(w, kNewEpgDataMessage, 0, 0) != FALSE;
  }
  return false;
}

}  // namespace loader
