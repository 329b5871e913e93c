// The gallery's menus window (a genre tree that refuses some selections, a menu and an
// accelerator table from a resource table, a tooltip whose long text wraps), and its
// screenshot steps.
#pragma once

#include <string>

#include "platform/ui/window.h"

// Shows the window (made on first use).
HWND ShowMenusWindow();
// Step `step` of the screenshot run (menus.png, menu_resource.png, tooltip_wrapped.png into
// `folder`); false when there are no more steps.
bool MenusGalleryStep(int step, const std::string& folder);
