// The window of the start and end message programs: the text of "timemsgbox.tmp" in the
// current folder, shown until a key or a click, or for kTimeoutMs.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/gdi_types.h"

namespace timemsgbox {

inline constexpr unsigned kTimeoutMs = 30000;

// The lines of the CP932 message: '&' separates them.
std::vector<std::string> MessageLines(const std::string& cp932);

// Logs "<program> <text>" to <machine root>/outside/timemsgbox.log and shows the window
// headed by `caption`. With --screenshot FILE the window is written to FILE once drawn
// and the program ends. Answers the exit code.
int Run(const char* program, const char* caption, COLORREF accent, int argc, char** argv);

}  // namespace timemsgbox
