// A start within 30 seconds after the program ejected a finalized DVD at its end is the
// eject's own doing (the disc tray's autoplay) and is ignored. The eject time is the
// per-user value m_FEETime, written as "%m/%d/%Y %H:%M:%S" in local time.
#pragma once

#include <cstdint>
#include <string_view>

namespace shell {

inline constexpr const char* kEjectTimeFormat = "%m/%d/%Y %H:%M:%S";
inline constexpr int kEjectWindowSeconds = 30;

// True when `stored` parses in the exact written form and lies less than 30 seconds
// before `nowUnix` (or after it). Locale plays no part.
bool IsWithinEjectWindow(std::string_view stored, std::int64_t nowUnix);

}  // namespace shell
