// The disc dialogs' warning box: the warning icon, an OK button, the program's name as title.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace discs {
void ShowWarning(HWND owner, const std::string& text);
}  // namespace discs
