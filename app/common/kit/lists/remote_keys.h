// The keys every kit window that holds the focus passes on unchanged: key-downs of the
// remote control's keys (0x80-0x87, F17-F24) and of the volume and media keys (0xAD-0xB3),
// and system key-downs of the remote control's keys with Alt.
#pragma once

#include "platform/ui/window.h"

namespace kit {

inline bool IsRemoteKey(const MSG& msg) {
  const WPARAM vk = msg.wParam;
  const bool remote = vk >= 0x80 && vk <= 0x87;
  if (msg.message == WM_KEYDOWN) return remote || (vk >= 0xAD && vk <= 0xB3);
  return msg.message == WM_SYSKEYDOWN && remote && (msg.lParam & (1 << 29));
}

}  // namespace kit
