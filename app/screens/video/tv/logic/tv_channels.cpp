/*
 * Resolves channel codes, channel steps and input steps without calling the engine; the caller
 * acts on the result. `SkipUp` and `SkipDown` return channel numbers, which still need
 * `SelectChannel` to become keys. The high 16 bits tell inputs from channels, so each of these
 * functions tests for an input code before it looks at the table.
 */
#include "app/screens/video/tv/logic/tv_channels.h"

#include <cstddef>
#include <vector>

namespace video::tv {

namespace {

constexpr int kLow16 = 0xFFFF;

// The index of the entry with the number's low 16 bits and a known key, searched from the
// head or from the tail; -1 when none.
long FindShown(int shown, const std::vector<chtable::ChannelTableEntry>& entries, bool fromTail) {
  // Signed, so that an index can be compared with the -1 of a failed search.
  const long n = static_cast<long>(entries.size());
  for (long k = 0; k < n; ++k) {
    const long i = fromTail ? n - 1 - k : k;
    const auto& e = entries[static_cast<std::size_t>(i)];
    // Entries without a key are passed over, so a later entry with the same number and a key can
    // still match.
    if ((e.number & kLow16) == (shown & kLow16) && e.key != -1) return i;
  }
  return -1;
}

}  // namespace

bool IsCompositeCode(int code) { return (code >> 16) == 4; }
bool IsSVideoCode(int code) { return (code >> 16) == 5; }
bool IsInputCode(int code) { return IsCompositeCode(code) || IsSVideoCode(code); }

std::optional<int> SelectChannel(int code, const chtable::CChannelTable& channels) {
  // This must come first: the low 16 bits of 0x40003 are 3 and would otherwise match channel 3.
  if (IsInputCode(code)) return code;
  const int key = channels.KeyFromNumber(code);
  if (key == -1) return std::nullopt;
  return key;
}

std::optional<int> SkipUp(int shown, const chtable::CChannelTable& channels) {
  if (IsInputCode(shown)) return std::nullopt;
  const auto& entries = channels.Entries();
  const long i = FindShown(shown, entries, true);
  // An empty table also ends here, before the wrap below could compute an index from a size of 0.
  if (i < 0) return std::nullopt;
  const long prev = i == 0 ? static_cast<long>(entries.size()) - 1 : i - 1;
  return entries[static_cast<std::size_t>(prev)].number;
}

std::optional<int> SkipDown(int shown, const chtable::CChannelTable& channels) {
  if (IsInputCode(shown)) return std::nullopt;
  const auto& entries = channels.Entries();
  const long i = FindShown(shown, entries, false);
  if (i < 0) return std::nullopt;
  // Only the shown entry had to have a key; the neighbour is returned whatever its key is.
  const long next = i + 1 == static_cast<long>(entries.size()) ? 0 : i + 1;
  return entries[static_cast<std::size_t>(next)].number;
}

InputStep NextInput(int source, int composite, int svideo, bool svideoUnsupported, int lastTunerChannel) {
  // With the count at 0, the S-video branches below need no check of the model.
  if (svideoUnsupported) svideo = 0;
  const InputStep toTuner =
      lastTunerChannel != 0 ? InputStep{InputStep::kSelect, lastTunerChannel} : InputStep{InputStep::kNextChannel, 0};
  const int n = source & kLow16;
  if (IsCompositeCode(source)) {
    // From 0x40001 with two composite inputs, n + 1 is 2 and the result 0x40002; from 0x40002 it
    // is 3, and the cycle moves on.
    if (n + 1 <= composite) return {InputStep::kSelect, kCompositeCode | (n + 1)};
    if (svideo > 0) return {InputStep::kSelect, kSVideoCode | 1};
    return toTuner;
  }
  if (IsSVideoCode(source)) {
    if (n + 1 <= svideo) return {InputStep::kSelect, kSVideoCode | (n + 1)};
    return toTuner;
  }
  if (composite > 0) return {InputStep::kSelect, kCompositeCode | 1};
  if (svideo > 0) return {InputStep::kSelect, kSVideoCode | 1};
  return {};
}

}  // namespace video::tv
