// A design's description: its palette and the colours of its COLORDEF bitmap, read from a
// small "key = value" file (skin/designs/*.design).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "skin/generator/paint.h"

namespace skingen {

struct Design {
  std::string module;  // "TarvoRes00"
  std::string title;   // shown on the splash picture
  Color base, panelTop, panelBottom, edge, accent, accentLight, text, record;
  std::array<std::array<unsigned, 5>, 7> colordef{};  // rows of 0xRRGGBB
};

// Every key is required; the error names what is missing or malformed.
std::optional<Design> ReadDesign(const std::string& text, std::string& error);

}  // namespace skingen
