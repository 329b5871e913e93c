// DVD media in the optical drives of the drive table. The medium is the drive's folder; a
// small state file in it says what a recorder has made of it:
//   no file, empty folder    blank
//   no file, other entries   data of some other kind (needs formatting)
//   ".avdeck-medium"         "formatted|recorded|finalized <type>" (type 0 -VR, 1 +VR)
// A drive marked read-only holds a pressed disc (DVD-Video, CD): never written, never formatted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace avdeck {

enum class MediumState { kNone, kBlank, kForeign, kFormatted, kRecorded, kFinalized, kPressed };

inline constexpr DWORD kMediumBlocks = 2295104;  // 4.7 GB in 2048-byte blocks

struct Medium {
  MediumState state = MediumState::kNone;
  int type = 0;
  char letter = 0;
  std::string root;  // host folder
};

// Drive number 0 = A. kNone when the drive is not an optical drive with a medium in it.
Medium ReadMedium(int drive);
bool WriteMedium(const Medium& m, MediumState state, int type);
DWORD FreeBlocks(const Medium& m);
// Takes the medium out of the drive (the drive table then shows the drive empty).
bool EjectMedium(int drive);

}  // namespace avdeck
