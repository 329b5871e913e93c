// The screen: screenshots, the backend in use and the headless virtual screen.
//
// The backend is chosen once per process by TARVO_UI_BACKEND: "headless" (a virtual
// screen, TARVO_UI_SCREEN="WxH", 1024x768 by default) or "sdl" (real desktop windows).
// Without the variable, SDL2 is used when a display is there, else the headless screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace plat::ui {

const char* BackendName();

// The screen as composited (null) or one top-level window's own pixels.
bool CaptureScreen(gfx::Canvas& out);
bool CaptureWindow(HWND top, gfx::Canvas& out);
// Paints what is pending first, then writes the PNG.
bool SaveScreenshot(const std::string& path, HWND top = nullptr);

// The cursor the headless screen shows and whether it is visible, as the window layer last
// told it; false on another backend.
bool ScreenCursor(HCURSOR* cursor, bool* visible = nullptr);

// Changes the virtual screen's size (a display mode switch; nothing is stored) and sends
// WM_DISPLAYCHANGE (wParam 32 bits per pixel, lParam MAKELPARAM(width, height)) to every
// top-level window. Only the headless backend changes its size; answers whether it did.
bool ChangeScreenSize(int width, int height);

// Whether a message box may wait for its answer. The headless screen has nobody at it
// unless a script drives it (TARVO_UI_SCRIPT) or the process drives it itself (tests say so
// with SetScreenDriven); there a message box answers its default button at once.
bool ScreenUnattended();
void SetScreenDriven(bool driven);

// The state the script driver's window tree shows of a control: its check (buttons) and its
// selected item (lists, combo boxes, tabs). The controls layer answers it.
struct ControlState {
  std::optional<int> checked, selected;
};
void SetControlStateProbe(std::function<ControlState(HWND)> probe);

}  // namespace plat::ui
