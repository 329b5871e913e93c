// The symbols of the buttons and tiles, drawn from simple shapes so that they stay crisp at
// every size.
#pragma once

#include "skin/generator/catalog.h"
#include "skin/generator/paint.h"

namespace skingen {

// Draws `glyph` centred at (cx, cy) within a square of side `size`, in `ink`; `record` is the
// colour of the recording dot.
void DrawGlyph(Painter& p, Glyph glyph, float cx, float cy, float size, Color ink, Color record);

}  // namespace skingen
