// The media clock: milliseconds on a monotonic clock, or a fake one that tests move by hand
// so positions, recordings and progress can be checked without waiting.
#pragma once

#include <cstdint>
#include <optional>

namespace media {

std::int64_t NowMs();
// Fixes the clock for this process (std::nullopt restores the real one).
void SetTestClockMs(std::optional<std::int64_t> ms);
void AdvanceTestClockMs(std::int64_t ms);
bool TestClockSet();

}  // namespace media
