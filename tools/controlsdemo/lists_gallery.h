// The gallery's lists window (report lists with image lists and headers, system icons, a
// drag picture), and its screenshot steps.
#pragma once

#include <string>

#include "platform/ui/window.h"

// Shows the window (made on first use).
HWND ShowListsWindow();
// Step `step` of the screenshot run (lists.png, drag.png, lists_after_drag.png into
// `folder`); false when there are no more steps.
bool ListsGalleryStep(int step, const std::string& folder);
