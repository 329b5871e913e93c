// Inside the window layer: what a desktop backend does for top-level windows. The headless
// backend composites them on a virtual screen; the SDL2 backend gives each a real window.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/messages.h"

namespace plat::ui {

struct Window;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual SIZE ScreenSize() = 0;
  // A top-level window appeared, changed (position, size, visibility, z-order, alpha,
  // shape, title) or went away.
  virtual void Attach(Window* w) = 0;
  virtual void Update(Window* w) = 0;
  virtual void Detach(Window* w) = 0;
  // Its backing store has new pixels within `area` (backing coordinates).
  virtual void Present(Window* w, const RECT& area) = 0;
  virtual void SetCursor(HCURSOR, bool visible) = 0;
  // Hands host events to the injection calls; answers whether there were any. Waits at
  // most `ms` for one (0: do not wait). Only the display thread pumps.
  virtual bool Pump(int ms) = 0;
  // Whether this backend has host events to pump (else a thread simply waits).
  virtual bool HasHostEvents() const = 0;
  // Wakes a Pump that waits (any thread).
  virtual void Wake() = 0;
  // Screenshot of the screen (null) or of one top-level window.
  virtual bool Capture(Window* w, gfx::Canvas& out) = 0;
  // The window reserves `strip` (screen coordinates) at screen edge `edge` (ABE_*) as a dock,
  // or, with null, no longer. The headless screen keeps no more than the window layer does.
  virtual void SetDock(Window*, UINT /*edge*/, const RECT* /*strip*/) {}
};

// The top-level windows composited on a screen of `size`, in z-order, with their
// opacity and shape.
void CompositeScreen(SIZE size, gfx::Canvas& out);

// The backend of this process, chosen by TARVO_UI_BACKEND ("headless" or "sdl"; default
// "sdl" when a display is there, else headless).
Backend& TheBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend();  // null when SDL cannot open video

}  // namespace plat::ui
