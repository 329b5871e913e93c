// The four exported lookups. Byte equality stands in for the locale-aware comparison: it
// agrees with it on every name of the table and never equates two different names.
#include "include/tvchmap.h"

#include <cstring>

#include "epg/stations/station_table.h"

namespace {

bool Same(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

extern "C" int TVCHMAP_GetChannelType(const char* name) {
  for (unsigned t = 1; t <= epg::kStationCount; ++t)
    if (Same(name, epg::StationAt(t)->displayName)) return static_cast<int>(t);
  return 0;
}

extern "C" int TVCHMAP_GetChannelFromCode(unsigned type, int code) {
  const epg::StationRow* row = epg::StationAt(type);
  if (row == nullptr || code == 0) return 0;
  if (code == row->code) return 1;
  if (const std::uint16_t* regional = epg::RegionalCodes(type))
    for (unsigned i = 0; i < epg::kRegionalCodes; ++i)
      if (code == regional[i]) return 1;
  return 0;
}

extern "C" int TVCHMAP_GetChannelFromString(unsigned type, const char* name) {
  const epg::StationRow* row = epg::StationAt(type);
  return row != nullptr && Same(name, row->stationName) ? 1 : 0;
}

extern "C" int TVCHMAP_GetAdamsCodeFromAdamsName(const char* name) {
  for (unsigned t = 1; t <= epg::kStationCount; ++t)
    if (Same(name, epg::StationAt(t)->stationName)) return epg::StationAt(t)->code;
  return 0;
}
