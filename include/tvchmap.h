// TVCHMAP: the data service's fixed table of 136 broadcast stations and its lookups.
// Names are CP932 bytes, compared byte for byte.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The type (row 1..136) of the first row whose display name equals `name`; 0 when none.
__attribute__((visibility("default"))) int TVCHMAP_GetChannelType(const char* name);
// Whether `code` belongs to the row `type` (rows 1 and 2 also take their regional codes).
__attribute__((visibility("default"))) int TVCHMAP_GetChannelFromCode(unsigned type, int code);
// Whether `name` equals the station name of the row `type`.
__attribute__((visibility("default"))) int TVCHMAP_GetChannelFromString(unsigned type, const char* name);
// The station code of the first row whose station name equals `name`; 0 when none.
__attribute__((visibility("default"))) int TVCHMAP_GetAdamsCodeFromAdamsName(const char* name);

#ifdef __cplusplus
}
#endif
