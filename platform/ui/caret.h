// The caret: one per thread, owned by a window, drawn by the layer over the window's painted
// client area as an inverted rectangle (or a grey one, or a bitmap's shape) and blinking.
// It is taken off while the window paints and put back afterwards. The headless screen
// shows it steadily, so that screenshots do not depend on the time.
#pragma once

#include "platform/gfx/dc.h"
#include "platform/ui/messages.h"

// `bitmap`: null for a solid caret, (HBITMAP)1 for a grey one, else its shape (the bitmap's
// size). A width or height of 0 means one pixel. The new caret is hidden.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Counted: each HideCaret needs a ShowCaret. A null window means the caret's own.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);  // client coordinates of the caret's window
BOOL GetCaretPos(POINT* p);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);
