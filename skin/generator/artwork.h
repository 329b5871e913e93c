// Draws one bitmap of the catalogue in a design's palette.
#pragma once

#include "platform/gfx/canvas.h"
#include "skin/generator/catalog.h"
#include "skin/generator/design.h"

namespace skingen {

gfx::Canvas DrawItem(const Item& item, const Design& design);

}  // namespace skingen
