// The channel strip's arithmetic, without windows: the shadow colour of a caption, the still
// fitted into a picture part, and where the endless band stands (offsets, tiles, clicks).
// A band without tiles or with a unit of 0 has a total width of 0: every answer then stays
// in place instead of dividing by it.
#pragma once

#include "platform/gfx/gdi_types.h"

namespace strip {

// (a * b) / c rounded half away from zero, as the other platform's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The text's hue at the mean brightness of text and background (BT.601 luma and colour
// differences in 22-bit fixed point).
COLORREF BlendShadowColor(COLORREF text, COLORREF background);

// Where a still of w0 x h0 is drawn in (x, y, w, h): shrunk to the width when wider, then to
// the height when taller, centred; empty without a still.
RECT FitStill(int w0, int h0, int x, int y, int w, int h);

// The band of `count` tiles, each three units wide.
struct Band {
  int count = 0;
  int unit = 0;
  int Cell() const { return unit > 0 ? 3 * unit : 0; }
  int Total() const { return count > 0 ? count * Cell() : 0; }
};

// `offset` brought into [0, total): negatives raised by whole totals; 0 without a total.
int Wrap(const Band& band, int offset);
// The offset after one animation step.
int TickOffset(const Band& band, int offset);
// A grab is due once the band has moved one unit into a new cell.
bool GrabDue(const Band& band, int offset);
// The tile after the one at the left edge: where the next grab's count starts.
int NextGrabBase(const Band& band, int offset);
// The tile under the panel's x = width (the live picture's first place).
int PreviewTileAt(const Band& band, int offset, int width);
// The tile a click at x selects: -1 without tiles or on a tile's left third.
int ClickedTile(const Band& band, int offset, int x);

}  // namespace strip
