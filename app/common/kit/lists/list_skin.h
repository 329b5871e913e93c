// The bound design as the list windows use it: colours read once at construction, bitmaps
// through the application's skin loader. Without a program (or a design) the colours keep
// the caller's defaults and no bitmap loads.
#pragma once

#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

namespace kit {

// The first to fifth list colours, the first two background colours, the first to fifth
// guide colours: each answers whether the design gave them (else `c` is left as it was).
bool GetListColors(COLORREF (&c)[5]);
bool GetBackgroundColors(COLORREF (&c)[2]);
bool GetEpgColors(COLORREF (&c)[5]);
// The design's flat-scroll flag; FALSE without a design.
bool IsFlatScroll();
// The skin bitmap `name` into `bitmap` (which frees what it held); false when it is missing.
bool LoadSkinBitmap(CBitmap& bitmap, const char* name);
// A loaded bitmap's size; {0, 0} for none.
SIZE BitmapSize(const CBitmap& bitmap);
// A list window's heading: the skin image `name` at (12, 5) and a 2-pixel line in `line`
// under it across a client area `width` wide.
void DrawListHeading(CDC& dc, const char* name, COLORREF line, int width);

}  // namespace kit
