// The skin library's exports. A design is a library "TarvoRes??.dll" (lib<Name>.so on this
// system) exporting these C functions by name; the main program binds them by name
// (plat::GetProcAddress) after checking GetTarvoResourceVersion.
//
// The window argument of the colour getters is the caller's desktop window object; the
// colours are read from the design's "COLORDEF" bitmap and do not depend on it. Colours are
// COLORREF values (red in the low byte); a null colour pointer skips that colour.
#pragma once

#include "platform/gfx/gdi_types.h"

using TarvoWindow = void*;

extern "C" {

// Fills the empty bitmap slot *bitmap (it must hold null) with the bitmap `name` (a text, or
// plat::res::MakeIntResource(id)): a file "Res/<name>.bmp" beside the library first, then
// the resource chain. TRUE when a bitmap was attached; the caller deletes it (DeleteObject).
BOOL LoadTarvoResource(HBITMAP* bitmap, const char* name);

// White for each colour; answers 0. Reads no bitmap.
int GetTarvoColorForFenViewBase(TarvoWindow window, COLORREF* c1, COLORREF* c2, COLORREF* c3);
// TRUE with COLORDEF (0, 6); without COLORDEF the colour is white and the answer FALSE.
BOOL GetTarvoColorForFenViewText(TarvoWindow window, COLORREF* c);
// TRUE with the colours of COLORDEF; FALSE and nothing set without it.
BOOL GetTarvoColorForBackground(TarvoWindow window, COLORREF* c1, COLORREF* c2);             // (0,0) (1,0)
BOOL GetTarvoColorForContent(TarvoWindow window, COLORREF* c1, COLORREF* c2, COLORREF* c3);  // row 3
BOOL GetTarvoColorForEPG(TarvoWindow window, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4,
                         COLORREF* c5);  // row 5
BOOL GetTarvoColorForList(TarvoWindow window, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4,
                          COLORREF* c5);  // row 2
BOOL GetTarvoColorForSubContent(TarvoWindow window, COLORREF* c1, COLORREF* c2, COLORREF* c3,
                                COLORREF* c4);                                             // row 4, columns 0-3
BOOL GetTarvoColorForVideo(TarvoWindow window, COLORREF* c1, COLORREF* c2, COLORREF* c3);  // row 1
// One colour of COLORDEF, or 0xFFFFFFFF (-1) without it.
COLORREF GetTarvoMiniTVColor(TarvoWindow window);      // (3, 1)
COLORREF GetTarvoResourceColor(TarvoWindow window);    // (3, 0)
COLORREF GetTarvoResourceColor_2(TarvoWindow window);  // (4, 0)
// 1 and 1.
void GetTarvoResourceVersion(int* major, int* minor);
// TRUE when the pixel is black; FALSE otherwise and without COLORDEF.
BOOL IsFlatScroll(TarvoWindow window);      // (2, 0)
BOOL IsFlatScroll_EPG(TarvoWindow window);  // (3, 3)

}  // extern "C"

// The exports' types, for binding them by name.
using PFN_LoadTarvoResource = decltype(&LoadTarvoResource);
using PFN_GetTarvoColorForFenViewBase = decltype(&GetTarvoColorForFenViewBase);
using PFN_GetTarvoColorForFenViewText = decltype(&GetTarvoColorForFenViewText);
using PFN_GetTarvoColorForBackground = decltype(&GetTarvoColorForBackground);
using PFN_GetTarvoColorForContent = decltype(&GetTarvoColorForContent);
using PFN_GetTarvoColorForEPG = decltype(&GetTarvoColorForEPG);
using PFN_GetTarvoColorForList = decltype(&GetTarvoColorForList);
using PFN_GetTarvoColorForSubContent = decltype(&GetTarvoColorForSubContent);
using PFN_GetTarvoColorForVideo = decltype(&GetTarvoColorForVideo);
using PFN_GetTarvoMiniTVColor = decltype(&GetTarvoMiniTVColor);
using PFN_GetTarvoResourceColor = decltype(&GetTarvoResourceColor);
using PFN_GetTarvoResourceColor_2 = decltype(&GetTarvoResourceColor_2);
using PFN_GetTarvoResourceVersion = decltype(&GetTarvoResourceVersion);
using PFN_IsFlatScroll = decltype(&IsFlatScroll);
using PFN_IsFlatScroll_EPG = decltype(&IsFlatScroll_EPG);
