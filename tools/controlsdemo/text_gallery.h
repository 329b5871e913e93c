// The gallery's text window (a multi-line edit and a read-only rich text view with a long
// Japanese text) and the file-open dialog, with their screenshot steps.
#pragma once

// Shows the window (made on first use, and again after it was closed).
void ShowTextWindow();
// Step `step` (from 0) of the screenshot run: text.png, and fileopen.png taken with `shot`;
// false when there are no more steps.
bool TextGalleryStep(int step, void (*shot)(const char*));
