// The picture of an icon or a cursor resource as pixels with see-through parts.
#pragma once

#include <cstddef>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi_types.h"

namespace plat::res {

// Colours from a packed DIB; with a mask (a packed DIB of the same size) its white or any
// non-black pixel is see-through, else 32-bit colours keep their alpha (all opaque when the
// DIB left the alpha zero). Pixels are 0xAARRGGBB, not premultiplied. Empty when a DIB is
// unreadable or the sizes differ.
gfx::Canvas MaskedPixels(const BYTE* dib, std::size_t size, const BYTE* mask, std::size_t maskSize);

}  // namespace plat::res
