// Moving the focus with the remote control's arrow keys: from the focused window, look in
// the arrow's direction for the nearest enabled window that takes the focus.
#pragma once

#include "platform/base/win_types.h"

// 1 when the focus moved, 0 otherwise (another key, no focus, nothing found before the
// screen's edge). Only this program's windows are ever found: the window under a point is
// looked up among the windows of this process.
int MoveFocusByArrow(UINT vk);
