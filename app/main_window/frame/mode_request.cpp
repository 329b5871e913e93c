/*
 * Checks a posted screen-mode message before use and settles which mode a model starts in, as
 * plain functions that share no state.
 */
#include "app/main_window/frame/mode_request.h"

std::optional<ModeRequest> ParseModeRequest(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0 && wParam != 1 && wParam != 2 && wParam != 4 && wParam != 5) return std::nullopt;
  ModeRequest r;
  r.mode = static_cast<int>(wParam);
  // With mode 4, 0x43 gives drive index 2; 0 and 1 fall through to the logon flag.
  if (wParam == 4 && lParam >= 0x41) {
    if (lParam > 'Z') return std::nullopt;
    r.driveIndex = static_cast<int>(lParam - 0x41);
    return r;
  }
  if (lParam != 0 && lParam != 1) return std::nullopt;
  r.logon = static_cast<int>(lParam);
  return r;
}

int DefaultScreenMode(bool tv, bool fen, bool ring) {
  int mode = fen ? 5 : tv ? 1 : 2;
  if (mode == 5 && tv && !ring) mode = 1;
  return mode;
}

int ValidStoredMode(int stored, int defaultMode, bool tv, bool fen) {
  if ((stored == 5 && !fen) || (stored == 1 && !tv)) return defaultMode;
  return stored;
}
