// Leak reports the test executables and the fuzz targets suppress: outside libraries keep
// some allocations for the life of the process.
#pragma once

namespace plat::testing {

inline constexpr const char* kOutsideLibraryLeaks =
    "leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:FcInit\nleak:libavcodec\nleak:libavformat\n";

}  // namespace plat::testing
