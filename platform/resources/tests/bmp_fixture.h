// The ImageMagick-made BMP fixtures (build/fixtures/bmp) and their reference decodings.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace plat::res::testing {

// The fixture file's path; "" (and the test should skip) when the fixtures were not made.
std::string BmpFixture(const std::string& file);
// A binary PPM (P6, maxval 255) as an opaque canvas; false when unreadable.
bool ReadPpm(const std::string& path, gfx::Canvas& out);
// Index of the first differing pixel, or -1 when the canvases are equal in size and pixels
// (alpha ignored).
long FirstDifference(const gfx::Canvas& a, const gfx::Canvas& b);
// The fixtures every BMP reader must decode exactly as ImageMagick does.
const std::vector<std::string>& ReadableFixtures();

}  // namespace plat::res::testing
