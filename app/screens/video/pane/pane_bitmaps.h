// Drawing the panes' skin bitmaps: a bitmap's size and a copy of it at a place.
#pragma once

#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

namespace video {

// {0, 0} for an empty bitmap.
SIZE BitmapSize(const CBitmap& b);
// Draws `b` at (x, y) through `mem`, a memory DC compatible with `dc`.
void BlitBitmap(CDC* dc, CDC* mem, const CBitmap& b, int x, int y);

}  // namespace video
