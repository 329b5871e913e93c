// The loader's small rules, kept apart from its windows: the command line, the window's
// place on the screen, the progress bars' values and the notice to the main program.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/ui/messages.h"

namespace loader {

inline constexpr const char* kInstanceMutexName = "MTEPGVBI_EPG_MUTEX";
inline constexpr const char* kWindowClass = "MTEPGVBI";
inline constexpr UINT kPageLoadedMessage = WM_APP + 1;  // also the tray icon's callback
inline constexpr UINT kNewEpgDataMessage = WM_APP + 215;

// Whether an argument (after the program's name) is "auto" after "/" or "-", in any case.
bool HasAutoFlag(const std::vector<std::string>& args);

// The frame's rectangle from the stored position and size: negative coordinates become 0,
// the width at most `screenCx`, the height at most `screenCy` + `captionCy`, then moved left
// and up as far as needed to lie within that area.
RECT ClampWindowRect(int x, int y, int cx, int cy, int screenCx, int screenCy, int captionCy);

// One bar's value 0-100 from its counters.
int ProgressValue(unsigned estimate, unsigned announced, unsigned done);

// Posts kNewEpgDataMessage (0, 0) to the main program's window ("TarvoFenView", else
// "TarvoWendlemarch", each by class and title); false when neither is there.
bool NotifyMainProgram();

}  // namespace loader
