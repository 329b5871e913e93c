// Inside the window layer: the picture of a cursor that came from a resource, for the
// backends. System cursors (IDC_ numbers) have none; each backend shows its own.
#pragma once

#include "platform/gfx/canvas.h"
#include "platform/ui/messages.h"

namespace plat::ui {

struct CursorImage {
  gfx::Canvas pixels;  // 0xAARRGGBB, not premultiplied; alpha 0 is see-through
  POINT hotSpot{};     // the pixel that points
};

// Null for a system cursor or a handle that is no cursor.
const CursorImage* CursorImageOf(HCURSOR cursor);

}  // namespace plat::ui
