/*
 * One table drives VirtualKeyFromSdl: each row pairs an SDL key code with the virtual key it must
 * become, and the last row expects 0 for a key the mapping leaves out.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "platform/ui/messages.h"
#include "platform/ui/sdl_keys.h"

namespace {

TEST(SdlKeys, RemoteAndMediaKeysBecomeTheSystemsVirtualKeys) {
  struct Case {
    int sdl;
    UINT vk;
  } cases[] = {
      {SDLK_F17, VK_F17},
      {SDLK_F24, VK_F24},
      {SDLK_F20, 0x83},
      {SDLK_AUDIOMUTE, 0xAD},
      {SDLK_VOLUMEDOWN, 0xAE},
      {SDLK_VOLUMEUP, 0xAF},
      {SDLK_AUDIONEXT, 0xB0},
      {SDLK_AUDIOPREV, 0xB1},
      {SDLK_AUDIOSTOP, 0xB2},
      {SDLK_AUDIOPLAY, 0xB3},
      {SDLK_RETURN, VK_RETURN},
      {SDLK_ESCAPE, VK_ESCAPE},
      {SDLK_LEFT, VK_LEFT},
      {SDLK_d, 'D'},
      {SDLK_7, '7'},
      {SDLK_F4, VK_F4},
      {SDLK_PAGEDOWN, VK_NEXT},
      {SDLK_RALT, VK_MENU},
      {SDLK_CAPSLOCK, 0},
  };
  // The SDL code is streamed out to show which row failed.
  for (const Case& c : cases) EXPECT_EQ(plat::ui::VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

}  // namespace
