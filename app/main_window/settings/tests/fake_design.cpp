// A design library that answers only what the design list asks, in the variants the list must
// tell apart: built once per variant with FAKE_MINOR, FAKE_COLOR and FAKE_COLOR2.
#include "include/tarvores.h"

extern "C" {
#if FAKE_COLOR
COLORREF GetTarvoResourceColor(TarvoWindow) { return RGB(10, 20, 30); }
#endif
#if FAKE_COLOR2
COLORREF GetTarvoResourceColor_2(TarvoWindow) { return RGB(40, 50, 60); }
#endif
void GetTarvoResourceVersion(int* major, int* minor) {
  *major = 1;
  *minor = FAKE_MINOR;
}
}
