// The screen-mode request a second start (or anything else) posts to the frame.
#pragma once

#include <optional>

#include "platform/base/win_types.h"

struct ModeRequest {
  int mode = 1;
  int driveIndex = -1;  // 0 = A: for mode 4 with a drive
  int logon = 0;
  bool operator==(const ModeRequest&) const = default;
};

// wParam 0, 1, 2, 4 or 5; for mode 4, lParam 'A' (0x41) or above is a drive letter, which
// must name a drive A-Z; otherwise lParam is the logon flag. Nothing for anything else.
std::optional<ModeRequest> ParseModeRequest(WPARAM wParam, LPARAM lParam);

// The frame's start mode for a model: 5 with the Fen screen (1 when it has TV but no ring
// window), else 1 with TV, else 2.
int DefaultScreenMode(bool tv, bool fen, bool ring);
// A stored mode the model cannot show becomes the default.
int ValidStoredMode(int stored, int defaultMode, bool tv, bool fen);
