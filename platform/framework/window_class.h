// Registering a window class of the program's own windows in one call.
#pragma once

#include "platform/ui/window.h"

namespace fw {

// What a class paints before WM_PAINT: nothing (the window paints all of its client area, or
// erases it in its own WM_ERASEBKGND with a brush it owns), or a stock brush. A window's own
// brush is never a class's: the class outlives the window, and a design change frees and
// makes again the window's brushes.
enum class ClassBackground { None, Black };

// Registers (or, for a name registered before, replaces: windows made afterwards get the new
// class, windows made before keep theirs) the class `name` with `style`, `cursor` (0: the
// arrow) and `background`. False for an empty name.
bool RegisterWindowClass(const char* name, UINT style = CS_DBLCLKS, HCURSOR cursor = 0,
                         ClassBackground background = ClassBackground::None);

}  // namespace fw
