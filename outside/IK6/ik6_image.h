// The picture the four imaging stand-ins hand between them: 8-bit RGB rows.
#pragma once

#include <cstdint>
#include <vector>

namespace ik6 {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3
};

}  // namespace ik6
