// The gallery's scroll-bar window, shown after the other screenshots.
#pragma once

#include "platform/controls/controls.h"
#include "platform/ui/screen.h"

// Shows the window (made on first use).
void ShowScrollWindow();
// One step of the screenshot run (from 0): shows the window, takes scroll.png with `shot`
// and closes it; answers false when there are no more steps.
bool ScrollGalleryStep(int step, void (*shot)(const char*));
