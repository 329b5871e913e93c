// Inside the window layer: the host's key codes (SDL keycodes) as the system's virtual
// keys. The remote control's keys come as F17-F24 (0x80-0x87), the media and volume keys
// as 0xAD-0xB3.
#pragma once

#include "platform/base/win_types.h"

namespace plat::ui {

// 0 for a key the system has no virtual key for.
UINT VirtualKeyFromSdl(int sdlKeycode);

}  // namespace plat::ui
