// A stand-in design library for the binding tests; its build flags choose the version it
// answers, the background colour and whether one export is left out.
#include "include/tarvores.h"

#ifndef SKINFIX_MINOR
#define SKINFIX_MINOR 1
#endif
#ifndef SKINFIX_BACKGROUND
#define SKINFIX_BACKGROUND 0x654321
#endif

extern "C" {
void GetTarvoResourceVersion(int* major, int* minor) {
  *major = 1;
  *minor = SKINFIX_MINOR;
}
BOOL LoadTarvoResource(HBITMAP*, const char*) { return FALSE; }
BOOL GetTarvoColorForBackground(TarvoWindow, COLORREF* c1, COLORREF* c2) {
  if (c1) *c1 = SKINFIX_BACKGROUND;
  if (c2) *c2 = SKINFIX_BACKGROUND;
  return TRUE;
}
BOOL GetTarvoColorForContent(TarvoWindow, COLORREF*, COLORREF*, COLORREF*) { return TRUE; }
BOOL GetTarvoColorForEPG(TarvoWindow, COLORREF*, COLORREF*, COLORREF*, COLORREF*, COLORREF*) { return TRUE; }
BOOL GetTarvoColorForList(TarvoWindow, COLORREF*, COLORREF*, COLORREF*, COLORREF*, COLORREF*) { return TRUE; }
BOOL GetTarvoColorForSubContent(TarvoWindow, COLORREF*, COLORREF*, COLORREF*, COLORREF*) { return TRUE; }
BOOL GetTarvoColorForVideo(TarvoWindow, COLORREF*, COLORREF*, COLORREF*) { return TRUE; }
BOOL GetTarvoColorForFenViewText(TarvoWindow, COLORREF*) { return TRUE; }
COLORREF GetTarvoMiniTVColor(TarvoWindow) { return 0; }
BOOL IsFlatScroll(TarvoWindow) { return FALSE; }
#ifndef SKINFIX_NO_FLAT_EPG
BOOL IsFlatScroll_EPG(TarvoWindow) { return FALSE; }
#endif
}
