/*
 * Turns an SDL keycode into a virtual key code. Runs that are consecutive on both sides are mapped
 * by their offset from the first key, the other keys one by one in the switch. A result of 0 makes
 * the SDL backend inject no key at all.
 */
#include "platform/ui/sdl_keys.h"

#include <SDL_keycode.h>

#include "platform/ui/messages.h"

namespace plat::ui {

UINT VirtualKeyFromSdl(int k) {
  // SDL gives a letter key its lowercase character, a virtual key is the uppercase one: SDLK_c
  // gives 'A' + 2 = 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return UINT('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return UINT('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + UINT(k - SDLK_F1);
  // A run of its own, as SDLK_F13 does not follow SDLK_F12. F17 gives 0x7C + 4 = 0x80.
  if (k >= SDLK_F13 && k <= SDLK_F24) return 0x7C + UINT(k - SDLK_F13);
  // SDL numbers keypad 0 after keypad 9, so that key is left to the switch.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + UINT(k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_AUDIOMUTE:
    case SDLK_MUTE: return VK_VOLUME_MUTE;
    case SDLK_VOLUMEDOWN: return VK_VOLUME_DOWN;
    case SDLK_VOLUMEUP: return VK_VOLUME_UP;
    case SDLK_AUDIONEXT: return VK_MEDIA_NEXT_TRACK;
    case SDLK_AUDIOPREV: return VK_MEDIA_PREV_TRACK;
    case SDLK_AUDIOSTOP: return VK_MEDIA_STOP;
    case SDLK_AUDIOPLAY: return VK_MEDIA_PLAY_PAUSE;
    case SDLK_AC_HOME:
    case SDLK_WWW: return VK_BROWSER_HOME;
    case SDLK_MAIL: return VK_LAUNCH_MAIL;
  }
  return 0;
}

}  // namespace plat::ui
