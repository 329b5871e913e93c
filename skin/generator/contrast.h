// Relative luminance of an sRGB colour (channels 0 to 1) and the contrast ratio of two
// luminances, 1 (the same) to 21 (black on white), as WCAG defines them. The generator works
// in float, the tests in double.
#pragma once

#include <algorithm>
#include <cmath>

namespace skingen {

template <class F>
F WcagLuminance(F r, F g, F b) {
  auto lin = [](F v) { return v <= F(0.03928) ? v / F(12.92) : std::pow((v + F(0.055)) / F(1.055), F(2.4)); };
  return F(0.2126) * lin(r) + F(0.7152) * lin(g) + F(0.0722) * lin(b);
}

template <class F>
F WcagContrast(F la, F lb) {
  return (std::max(la, lb) + F(0.05)) / (std::min(la, lb) + F(0.05));
}

}  // namespace skingen
