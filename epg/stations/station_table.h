// The constant station table behind TVCHMAP (also read by tools that write sample data).
#pragma once

#include <cstdint>

namespace epg {

inline constexpr unsigned kStationCount = 136;
inline constexpr unsigned kRegionalCodes = 45;

struct StationRow {
  const char* displayName;  // CP932
  const char* stationName;  // CP932, the service's spelling (full-width Latin as a rule)
  std::uint16_t code;
};

// Row `type` (1..136); nullptr outside the table.
const StationRow* StationAt(unsigned type);
// The 45 regional codes of rows 1 and 2; nullptr for every other row.
const std::uint16_t* RegionalCodes(unsigned type);

}  // namespace epg
