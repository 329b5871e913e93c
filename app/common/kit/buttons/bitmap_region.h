// The shape of a skin picture: its pixels without the colour of its top-left corner, for
// windows shaped like their picture (the ring window, the video pane's shaped buttons).
#pragma once

#include "platform/gfx/gdi_types.h"

// The region of a bitmap without every pixel of the colour of pixel (0, 0); null for an
// empty bitmap.
HRGN RegionWithoutCornerColour(HBITMAP bitmap);
