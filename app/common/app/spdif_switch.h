// The outside DVD player's digital sound output: switched on while the program runs (when
// the DVD engine is the kind that plays through that player) and put back at the end to the
// value it had.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace shell {

inline constexpr const char* kSpdifPlayerKey = "Software\\MGI\\PURE DIVA\\1.5\\Settings\\Audio";
inline constexpr const char* kSpdifPlayerValue = "SPDIFSupport";

// The DVD engine kind at start: no DVD pane, or the engine's decode-engine type.
inline constexpr int kNoDvdPane = -1;

struct SpdifState {
  int known = 0;     // the value below is meaningful
  int switched = 0;  // the player's value was set to "1" and is put back at the end
  int value = 1;
  // The player's value as it was, byte for byte, for the end.
  DWORD originalType = 0;
  std::vector<BYTE> original;
};

// Start: with no DVD pane or engine type 0, a nonzero player value is switched to "1" (a
// string with its terminating zero); with any other engine the machine DWORD
// m_SPDIFSupport, when present, is the value.
SpdifState SwitchSpdifAtStart(int dvdEngineKind);
// End: puts the player's value back as it was when it was switched. False when that fails.
bool RestoreSpdifAtExit(const SpdifState& state);

}  // namespace shell
