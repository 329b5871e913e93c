// Drawing the panes' skin bitmaps: a bitmap's size and a copy of it at a place.
#pragma once

#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

namespace video {

// {0, 0} for an empty bitmap.
SIZE BitmapSize(const CBitmap& b);
// Draws `b` at (x, y) through `mem`, a memory DC compatible with `dc`.
void BlitBitmap(CDC* dc, CDC* mem, const CBitmap& b, int x, int y);

// The skin bitmaps of the video area's corners: top left, top right, bottom left, bottom right.
inline constexpr const char* kVideoCornerNames[4] = {"TVFRM_TOP_LEFT", "TVFRM_TOP_RIGHT", "TVFRM_BOTTOM_LEFT",
                                                     "TVFRM_BOTTOM_RIGHT"};
// Fills `area` black and draws `corners` (in kVideoCornerNames' order) into its corners.
void DrawVideoArea(CDC* dc, CDC* mem, const CBitmap (&corners)[4], const RECT& area);

}  // namespace video
